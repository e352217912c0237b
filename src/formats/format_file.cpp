#include "formats/format_file.h"

#include <utility>

#include "records/machine.h"
#include "screen/text.h"

FormatRecord ReadFormatRecord(DiskFile& file) {
  const std::int64_t start = file.Position();
  std::string line = file.ReadLine();
  const std::int64_t taken = file.Position() - start;
  // A CR with no LF behind it ends a file whose last line end was cut short;
  // it belongs to no item, and the line counts as one without its end.
  const bool cutEnd =
      !line.empty() && line.back() == '\r' && taken == static_cast<std::int64_t>(line.size());
  if (cutEnd) line.pop_back();
  FormatRecord record = DecodeFormatLine(line);
  // The bytes taken beyond the line tell how it ended.
  const std::int64_t ending = taken - static_cast<std::int64_t>(record.line.size());
  record.lineEnd = cutEnd ? "" : (ending >= 2 ? "\r\n" : (ending == 1 ? "\n" : ""));
  return record;
}

void WriteFormatRecord(DiskFile& file, const WorksheetFormat& format) {
  file.Write(EncodeFormatLine(format) + "\r\n");
}

void WriteFormatRecord(DiskFile& file, const FormatRecord& record) {
  file.Write(record.line + std::string(LineEndOf(record)));
}

// ---- FormatReader ----

FormatReader::FormatReader(Machine& m, DialogSet set, std::string name)
    : m_(m), set_(set), name_(std::move(name)) {}

FormatReader::~FormatReader() = default;

bool FormatReader::Open() {
  return GuardedStep(m_, set_, [&] { file_ = m_.disk.Open(name_, FileMode::kRead); });
}

bool FormatReader::Next(FormatRecord& record) {
  bool got = false;
  return Step([&](DiskFile& file) {
           got = !file.AtEnd();
           if (got) record = ReadFormatRecord(file);
         }) &&
         got;
}

bool FormatReader::NextLine(std::string& line) {
  bool got = false;
  return Step([&](DiskFile& file) {
           got = !file.AtEnd();
           if (got) line = file.ReadLine();
         }) &&
         got;
}

bool FormatReader::AtEnd(bool& atEnd) {
  return Step([&](DiskFile& file) { atEnd = file.AtEnd(); });
}

bool FormatReader::Position(std::int64_t& position) {
  return Step([&](DiskFile& file) { position = file.Position(); });
}

bool FormatReader::Seek(std::int64_t position) {
  return Step([&](DiskFile& file) { file.Seek(position); });
}

bool FormatReader::Close() {
  return Step([&](DiskFile& file) { file.Close(); });
}

bool FormatReader::Step(const std::function<void(DiskFile&)>& step) {
  return GuardedStep(m_, set_, [&] { step(*file_); });
}

bool FormatReader::Abandoned() const { return m_.AbortFlag != AbortState::kNone; }

// ---- FileReplacement ----

FileReplacement::FileReplacement(Machine& m, DialogSet set, std::string target, std::string scratch)
    : m_(m), set_(set), target_(std::move(target)), scratch_(std::move(scratch)) {}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::Begin() {
  written_ = 0;
  return GuardedStep(m_, set_, [&] { file_ = m_.disk.Open(scratch_, FileMode::kWrite); });
}

bool FileReplacement::Write(std::string_view bytes) {
  bool repeated = false;
  if (!GuardedStep(m_, set_, [&] {
        if (repeated) file_->Truncate(written_);
        repeated = true;
        file_->Write(bytes);
      })) {
    return false;
  }
  written_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

bool FileReplacement::Commit() {
  return GuardedStep(m_, set_, [&] { file_->Sync(); }) &&
         GuardedStep(m_, set_, [&] { file_->Close(); }) &&
         GuardedStep(m_, set_, [&] { m_.disk.Rename(scratch_, target_); });
}

void FileReplacement::Discard() {
  file_.reset();
  try {
    m_.disk.Remove(scratch_);
  } catch (const Failure&) {
    // Nothing was made, or the drive is gone: the target is intact either
    // way, and a stale scratch file is made afresh by the next replacement.
  }
}

// ---- Operations on KALVOR2.DAT ----

void EnsureFormatFile(Machine& m, DialogSet set) {
  std::unique_ptr<DiskFile> file;
  if (!GuardedStep(m, set, [&] { file = m.disk.Open(kFormatFileName, FileMode::kAppend); })) {
    return;
  }
  GuardedStep(m, set, [&] { file->Close(); });
}

bool CountFormatRecords(Machine& m, DialogSet set, std::int32_t& count) {
  FormatReader reader(m, set);
  if (!reader.Open()) return false;
  count = 0;
  std::string line;
  while (reader.NextLine(line)) ++count;
  return !reader.Abandoned() && reader.Close();
}

bool AnswersToName(std::string_view storedName, std::string_view name) {
  return TrimBlanks(storedName) == name;
}

bool FindFormat(Machine& m, const std::string& name, DialogSet set) {
  FormatReader reader(m, set);
  if (!reader.Open()) return false;
  bool found = false;
  std::string line;
  // Only the name is needed: the other items are not decoded.
  while (!found && reader.NextLine(line)) found = AnswersToName(NameOfLine(line), name);
  if (reader.Abandoned()) return false;
  return reader.Close() && found;
}

bool ReadFormatRecords(Machine& m, DialogSet set, std::vector<FormatRecord>& records) {
  records.clear();
  FormatReader reader(m, set);
  if (!reader.Open()) return false;
  FormatRecord record;
  while (reader.Next(record)) records.push_back(std::move(record));
  return !reader.Abandoned() && reader.Close();
}

namespace {

// How the data file ends, learned by reading it through: a file written
// elsewhere may stop without a line end, or after the CR of a CR LF, and the
// new record must start a line of its own. False when a step was abandoned.
bool ReadLastLineEnd(Machine& m, DialogSet set, bool& lineOpen, bool& lineEndCut) {
  FormatReader reader(m, set);
  if (!reader.Open()) return false;
  bool more = true;
  while (more) {
    if (!reader.Step([&](DiskFile& file) {
          more = !file.AtEnd();
          if (!more) return;
          file.ReadLine();
          if (!file.AtEnd()) return;
          // At the last line: read its last byte alone, which gives back an
          // empty line when it is the line end.
          const std::int64_t size = file.Position();
          file.Seek(size - 1);
          const std::string last = file.ReadLine();
          lineOpen = !last.empty();
          lineEndCut = last == "\r";
        })) {
      return false;
    }
  }
  return reader.Close();
}

}  // namespace

void AppendFormat(Machine& m, const WorksheetFormat& format, DialogSet set) {
  bool lineOpen = false;
  bool lineEndCut = false;  // the file stops after the CR of a CR LF
  m.AbortFlag = AbortState::kNone;
  if (m.disk.Exists(kFormatFileName) && !ReadLastLineEnd(m, set, lineOpen, lineEndCut)) return;

  std::unique_ptr<DiskFile> file;
  if (!GuardedStep(m, set, [&] { file = m.disk.Open(kFormatFileName, FileMode::kAppend); })) {
    return;
  }
  const std::string bytes =
      (lineOpen ? (lineEndCut ? "\n" : "\r\n") : "") + EncodeFormatLine(format) + "\r\n";
  std::int64_t before = -1;  // the file's length before the append
  if (!GuardedStep(m, set, [&] {
        if (before < 0) {
          before = file->Size();
        } else {
          file->Truncate(before);
        }
        try {
          file->Write(bytes);
        } catch (const Failure&) {
          // Cut the part the disk took at once, so that while the dialog
          // waits (or if the program dies there) the file ends with its last
          // whole record.
          try {
            file->Truncate(before);
          } catch (const Failure&) {
            // Tried again on retry and when given up.
          }
          throw;
        }
      })) {
    // Given up: whatever part of the record the disk took goes again, so
    // the file ends with its last whole record.
    if (before >= 0) {
      try {
        file->Truncate(before);
      } catch (const Failure&) {
        // The drive is gone; nothing more can be done from here.
      }
    }
    return;
  }
  GuardedStep(m, set, [&] { file->Close(); });
}

void RewriteFormatFile(Machine& m, const RewriteRule& rule, DialogSet set) {
  FormatReader input(m, set);
  FileReplacement output(m, set, kFormatFileName, kScratchFileName);
  if (!input.Open() || !output.Begin()) return;
  FormatRecord record;
  std::int32_t index = 0;
  std::string line;
  while (input.Next(record)) {
    if (!ApplyRewriteRule(rule, record, index++, line)) continue;
    // A record the rule rewrote is this program's own line; any other keeps
    // the line end it came with.
    const bool own = rule.kind == RewriteRule::Kind::kOverwrite && line != record.line;
    if (!output.Write(line + std::string(own ? "\r\n" : LineEndOf(record)))) return;
  }
  if (input.Abandoned() || !input.Close()) return;
  output.Commit();
}
