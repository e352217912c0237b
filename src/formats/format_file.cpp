#include "formats/format_file.h"

#include <array>
#include <optional>
#include <utility>

#include "records/failure.h"
#include "records/machine.h"
#include "screen/text.h"
#include "screen/text_screen.h"

// ---- The lock of a data file ----

std::unique_ptr<FileLock> WaitForFileLock(Disk& disk, Clock& clock, const std::string& name,
                                          LockMode mode,
                                          const std::function<void(const std::string&)>& waiting,
                                          bool& refused) {
  constexpr double kPause = 0.1;
  refused = false;
  bool told = false;
  // The wait is counted in the pauses the clock gave, so that it is the same
  // on a clock that only pretends to sleep.
  for (double waited = 0.0;; waited += kPause) {
    std::unique_ptr<FileLock> lock;
    const LockTry tried = disk.TryLock(name, mode, lock);
    if (tried == LockTry::kRefused) refused = true;
    if (tried != LockTry::kBusy) return lock;
    if (waited >= kLockWaitSeconds) throw Failure{failure_code::kFileInUse};
    if (!told) {
      waiting("Waiting: another program is using " + name);
      told = true;
    }
    clock.Sleep(kPause);
  }
}

namespace {

// Row 25 as it was, to be put back after a line shown there for a while.
struct SavedRow {
  explicit SavedRow(const TextScreen& screen) {
    for (int c = 1; c <= TextScreen::kColumns; ++c)
      cells[static_cast<std::size_t>(c - 1)] = screen.At(25, c);
  }
  void Restore(TextScreen& screen) const {
    const int row = screen.CursorRow();
    const int column = screen.CursorColumn();
    const bool visible = screen.CursorVisible();
    const int start = screen.CursorStart();
    const int stop = screen.CursorStop();
    const int foreground = screen.Foreground();
    const int background = screen.Background();
    for (int c = 1; c <= TextScreen::kColumns; ++c) {
      const Cell& cell = cells[static_cast<std::size_t>(c - 1)];
      WriteAt(screen, 25, c, cell.foreground, cell.background,
              std::string(1, static_cast<char>(cell.character)));
    }
    screen.MoveCursor(row, column, visible, start, stop);
    screen.SetColors(foreground, background);
  }
  std::array<Cell, TextScreen::kColumns> cells{};
};

void ShowOnFooter(Machine& m, const std::string& line) {
  std::string text = line.substr(0, 78);
  const int column = 1 + (80 - static_cast<int>(text.size())) / 2;
  WriteAt(m.screen, 25, 1, 7, 4, Blanks(80));
  WriteAt(m.screen, 25, column, 7, 4, text);
  m.display.Notice(line);
  m.display.Present();
}

}  // namespace

DataFileLock::DataFileLock(Machine& m, DialogSet set, std::string name, LockMode mode)
    : m_(m), set_(set), name_(std::move(name)), mode_(mode) {}

DataFileLock::~DataFileLock() = default;

bool DataFileLock::Take() {
  if (held_) return true;
  std::optional<SavedRow> saved;
  bool refused = false;
  held_ = GuardedStep(m_, set_, [&] {
    lock_ = WaitForFileLock(
        m_.disk, m_.clock, name_, mode_,
        [&](const std::string& line) {
          if (!saved) saved.emplace(m_.screen);
          ShowOnFooter(m_, line);
        },
        refused);
  });
  if (saved) saved->Restore(m_.screen);
  if (refused) {
    // Said once; the screen that runs next draws its own footer again.
    ShowOnFooter(m_, "No file locks here: another program may change " + name_ + " meanwhile");
    if (!m_.unattended) m_.Pause(2.0);
  }
  return held_;
}

void DataFileLock::Release() {
  lock_.reset();
  held_ = false;
}

FormatRecord ReadFormatRecord(DiskFile& file) {
  const std::int64_t start = file.Position();
  std::string line = file.ReadLine();
  std::string mark;
  if (start == 0 && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
    mark = kByteOrderMark;
    line.erase(0, kByteOrderMark.size());
  }
  const std::int64_t taken = file.Position() - start - static_cast<std::int64_t>(mark.size());
  // A CR with no LF behind it ends a file whose last line end was cut short;
  // it belongs to no item, and the line counts as one without its end.
  const bool cutEnd =
      !line.empty() && line.back() == '\r' && taken == static_cast<std::int64_t>(line.size());
  if (cutEnd) line.pop_back();
  FormatRecord record = DecodeFormatLine(line);
  // The bytes taken beyond the line tell how it ended.
  const std::int64_t ending = taken - static_cast<std::int64_t>(record.line.size());
  record.lineEnd = cutEnd ? "" : (ending >= 2 ? "\r\n" : (ending == 1 ? "\n" : ""));
  record.mark = std::move(mark);
  return record;
}

bool ReadNextRecord(DiskFile& file, FormatRecord& record) {
  if (file.AtEnd()) return false;
  record = ReadFormatRecord(file);
  return !(record.line.empty() && !record.mark.empty() && record.lineEnd.empty());
}

void WriteFormatRecord(DiskFile& file, const WorksheetFormat& format) {
  file.Write(EncodeFormatLine(format) + "\r\n");
}

void WriteFormatRecord(DiskFile& file, const FormatRecord& record) {
  file.Write(record.line + std::string(LineEndOf(record)));
}

// ---- FormatReader ----

FormatReader::FormatReader(Machine& m, DialogSet set, std::string name)
    : m_(m), set_(set), name_(name), lock_(m, set, std::move(name), LockMode::kShared) {}

FormatReader::~FormatReader() = default;

bool FormatReader::Open() {
  if (!lock_.Take()) return false;
  if (GuardedStep(m_, set_, [&] { file_ = m_.disk.Open(name_, FileMode::kRead); })) return true;
  lock_.Release();
  return false;
}

bool FormatReader::Next(FormatRecord& record) {
  bool got = false;
  return Step([&](DiskFile& file) {
           got = ReadNextRecord(file, record);
           if (!record.mark.empty()) mark_ = record.mark;
         }) &&
         got;
}

bool FormatReader::NextLine(std::string& line) {
  bool got = false;
  return Step([&](DiskFile& file) {
           got = !file.AtEnd();
           if (!got) return;
           const bool first = file.Position() == 0;
           line = file.ReadLine();
           if (first && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
             mark_ = kByteOrderMark;
             line.erase(0, kByteOrderMark.size());
             // A file of the mark alone holds no line.
             got = !(line.empty() &&
                     file.Position() == static_cast<std::int64_t>(kByteOrderMark.size()));
           }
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
  const bool closed = Step([&](DiskFile& file) { file.Close(); });
  if (closed) lock_.Release();
  return closed;
}

bool FormatReader::Step(const std::function<void(DiskFile&)>& step) {
  return GuardedStep(m_, set_, [&] { step(*file_); });
}

bool FormatReader::Abandoned() const { return m_.AbortFlag != AbortState::kNone; }

// ---- FileReplacement ----

FileReplacement::FileReplacement(Machine& m, DialogSet set, std::string target, std::string scratch)
    : m_(m),
      set_(set),
      target_(target),
      scratch_(std::move(scratch)),
      lock_(m, set, std::move(target), LockMode::kExclusive) {}

FileReplacement::~FileReplacement() {
  // Whatever ended the replacement before its rename (a step given up, a
  // failure thrown on, the program unwinding), its scratch file goes.
  if (!committed_) Discard();
}

bool FileReplacement::Begin() {
  written_ = 0;
  if (!lock_.Take()) return false;
  return GuardedStep(m_, set_, [&] {
    const ReplacePlace place = m_.disk.PlaceForReplacing(target_, scratch_);
    placedTarget_ = place.target;
    placedScratch_ = place.scratch;
    file_ = m_.disk.Open(placedScratch_, FileMode::kWrite);
  });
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
  committed_ = GuardedStep(m_, set_, [&] { file_->Sync(); }) &&
               GuardedStep(m_, set_, [&] { file_->Close(); }) &&
               GuardedStep(m_, set_, [&] { m_.disk.Rename(placedScratch_, placedTarget_); });
  return committed_;
}

void FileReplacement::Discard() {
  file_.reset();
  if (placedScratch_.empty()) return;
  const std::string scratch = std::move(placedScratch_);
  placedScratch_.clear();
  try {
    m_.disk.Remove(scratch);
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
          // empty line when it is the line end. A file of a byte-order mark
          // alone has no line to end.
          const std::int64_t size = file.Position();
          if (size == static_cast<std::int64_t>(kByteOrderMark.size())) {
            file.Seek(0);
            if (file.ReadLine() == kByteOrderMark) return;
          }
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
  DataFileLock lock(m, set, kFormatFileName, LockMode::kExclusive);
  if (!lock.Take()) return;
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

bool AppendNewFormat(Machine& m, const WorksheetFormat& format, DialogSet set) {
  DataFileLock lock(m, set, kFormatFileName, LockMode::kExclusive);
  if (!lock.Take()) return false;
  const bool taken = FindFormat(m, format.name, set);
  if (m.AbortFlag != AbortState::kNone || taken) return false;
  AppendFormat(m, format, set);
  return m.AbortFlag == AbortState::kNone;
}

void RewriteFormatFile(Machine& m, const RewriteRule& rule, DialogSet set) {
  // The exclusive lock first, then the reading under it.
  DataFileLock lock(m, set, kFormatFileName, LockMode::kExclusive);
  if (!lock.Take()) return;
  FormatReader input(m, set);
  FileReplacement output(m, set, kFormatFileName, kScratchFileName);
  if (!input.Open() || !output.Begin()) return;
  FormatRecord record;
  std::int32_t index = 0;
  std::string line;
  bool started = false;
  bool targetSeen = false;
  while (input.Next(record)) {
    const std::int32_t at = index++;
    const bool target = IsRewriteTarget(rule, record, at);
    const bool kept = target && rule.firstOnly && targetSeen;
    targetSeen = targetSeen || target;
    if (kept) {
      line = record.line;
    } else if (!ApplyRewriteRule(rule, record, at, line)) {
      continue;
    }
    // A record the rule rewrote is this program's own line; any other keeps
    // the line end it came with. The file's byte-order mark stays its start.
    const bool own = rule.kind == RewriteRule::Kind::kOverwrite && line != record.line;
    const std::string mark = started ? "" : input.Mark();
    if (!output.Write(mark + line + std::string(own ? "\r\n" : LineEndOf(record)))) return;
    started = true;
  }
  if (input.Abandoned() || !input.Close()) return;
  if (!started && !input.Mark().empty() && !output.Write(input.Mark())) return;
  output.Commit();
}
