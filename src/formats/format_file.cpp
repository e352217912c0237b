#include "formats/format_file.h"

#include <algorithm>
#include <memory>

#include "records/machine.h"

namespace {

// Items 1, 2 and 9 to 16 are quoted texts; items 3 to 8 are integers.
bool IsTextItem(int item) { return item < 2 || item >= 8; }

std::string TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// A decimal 16-bit signed integer, written plainly; anything else is refused.
bool ParseInt16(std::string_view text, std::int16_t& value) {
  if (text.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-') {
    negative = true;
    i = 1;
  }
  if (i == text.size() || text.size() - i > 5) return false;
  long result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
  }
  if (negative) result = -result;
  if (result < -32768 || result > 32767) return false;
  value = static_cast<std::int16_t>(result);
  return true;
}

std::string& TextItem(WorksheetFormat& format, int item) {
  if (item == 0) return format.name;
  if (item == 1) return format.problemType;
  const int number = (item - 8) / 2 + 1;
  auto& range = format.ranges[static_cast<std::size_t>(number)];
  return (item - 8) % 2 == 0 ? range.min : range.max;
}

std::int16_t& IntegerItem(WorksheetFormat& format, int item) {
  if (item == 2) return format.acrossCount;
  if (item == 3) return format.downCount;
  return format.digits[static_cast<std::size_t>(item - 3)];
}

void Open(Machine& m, DialogSet set, std::unique_ptr<DiskFile>& file, const char* name,
          FileMode mode) {
  m.AbortFlag = 0;
  Guarded(m, set, [&] { file = m.disk.Open(name, mode); });
}

void Close(Machine& m, DialogSet set, std::unique_ptr<DiskFile>& file) {
  m.AbortFlag = 0;
  Guarded(m, set, [&] { file->Close(); });
}

// One read step: the end test and the read of the next record. False at the
// end of the file or when the step was abandoned (AbortFlag tells which).
bool ReadStep(Machine& m, DialogSet set, DiskFile& file, FormatRecord& record) {
  bool got = false;
  m.AbortFlag = 0;
  Guarded(m, set, [&] {
    got = !file.AtEnd();
    if (got) record = ReadFormatRecord(file);
  });
  return got && m.AbortFlag == 0;
}

}  // namespace

std::string EncodeFormatLine(const WorksheetFormat& format) {
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  std::string line = quoted(format.name) + "," + quoted(format.problemType) + "," +
                     std::to_string(format.acrossCount) + "," + std::to_string(format.downCount);
  for (int k = 1; k <= 4; ++k)
    line += "," + std::to_string(format.digits[static_cast<std::size_t>(k)]);
  for (int k = 1; k <= 4; ++k) {
    const auto& range = format.ranges[static_cast<std::size_t>(k)];
    line += "," + quoted(range.min) + "," + quoted(range.max);
  }
  return line;
}

std::size_t NameItemEnd(std::string_view line) {
  if (!line.empty() && line[0] == '"') {
    std::size_t close = line.find('"', 1);
    return close == std::string_view::npos ? line.size() : close + 1;
  }
  std::size_t comma = line.find(',');
  return comma == std::string_view::npos ? line.size() : comma;
}

std::string_view NameOfLine(std::string_view line) {
  const std::size_t end = NameItemEnd(line);
  if (line.empty() || line[0] != '"') return line.substr(0, end);
  const bool closed = end >= 2 && line[end - 1] == '"';
  return line.substr(1, closed ? end - 2 : end - 1);
}

FormatRecord DecodeFormatLine(std::string_view line) {
  FormatRecord record;
  record.line = std::string(line);
  bool ok = true;
  std::size_t i = 0;
  int item = 0;
  for (; item < 16; ++item) {
    if (item > 0) {
      if (i >= line.size() || line[i] != ',') {
        ok = false;
        break;
      }
      ++i;
    }
    std::string_view text;
    bool quoted = false;
    if (i < line.size() && line[i] == '"') {
      quoted = true;
      std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        // An unclosed quote: the rest of the line is this item, and the line
        // is malformed.
        text = line.substr(i + 1);
        i = line.size();
        ok = false;
      } else {
        text = line.substr(i + 1, close - i - 1);
        i = close + 1;
      }
      if (i < line.size() && line[i] != ',') {
        // Something after the closing quote: skip to the separator.
        ok = false;
        std::size_t comma = line.find(',', i);
        i = comma == std::string_view::npos ? line.size() : comma;
      }
    } else {
      std::size_t comma = line.find(',', i);
      std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      text = line.substr(i, end - i);
      i = end;
    }
    if (IsTextItem(item)) {
      if (!quoted) ok = false;
      TextItem(record.format, item) = std::string(text);
    } else {
      std::int16_t value = 0;
      if (quoted || !ParseInt16(text, value)) ok = false;
      IntegerItem(record.format, item) = value;
    }
  }
  record.itemsRead = item;
  if (item < 16 || i != line.size()) ok = false;
  // Strictly written integers only ("007" or "-0" decode but are not ours).
  record.wellFormed = ok && EncodeFormatLine(record.format) == line;
  return record;
}

FormatRecord ReadFormatRecord(DiskFile& file) {
  const std::int64_t start = file.Position();
  std::string line = file.ReadLine();
  const std::int64_t taken = file.Position() - start;
  // A CR with no LF behind it ends a file whose last line end was cut short;
  // it belongs to no item, and the line counts as one without its end.
  const bool cutEnd = !line.empty() && line.back() == '\r' &&
                      taken == static_cast<std::int64_t>(line.size());
  if (cutEnd) line.pop_back();
  FormatRecord record = DecodeFormatLine(line);
  // The bytes taken beyond the line tell how it ended.
  const std::int64_t ending = taken - static_cast<std::int64_t>(record.line.size());
  record.lineEnd = cutEnd ? "" : (ending >= 2 ? "\r\n" : (ending == 1 ? "\n" : ""));
  return record;
}

std::string_view LineEndOf(const FormatRecord& record) {
  return record.lineEnd.empty() ? std::string_view("\r\n") : std::string_view(record.lineEnd);
}

void WriteFormatRecord(DiskFile& file, const WorksheetFormat& format) {
  file.Write(EncodeFormatLine(format) + "\r\n");
}

void WriteFormatRecord(DiskFile& file, const FormatRecord& record) {
  file.Write(record.line + std::string(LineEndOf(record)));
}

void EnsureFormatFile(Machine& m, DialogSet set) {
  std::unique_ptr<DiskFile> file;
  Open(m, set, file, kFormatFileName, FileMode::kAppend);
  if (m.AbortFlag != 0) return;
  Close(m, set, file);
}

bool FindFormat(Machine& m, const std::string& name, DialogSet set) {
  std::unique_ptr<DiskFile> file;
  Open(m, set, file, kFormatFileName, FileMode::kRead);
  if (m.AbortFlag != 0) return false;
  bool found = false;
  for (;;) {
    bool got = false;
    m.AbortFlag = 0;
    // Only the name is needed: the other items are not decoded.
    Guarded(m, set, [&] {
      got = !file->AtEnd();
      if (got) found = TrimBlanks(NameOfLine(file->ReadLine())) == name;
    });
    if (m.AbortFlag != 0) return false;
    if (!got || found) break;
  }
  Close(m, set, file);
  return found && m.AbortFlag == 0;
}

void AppendFormat(Machine& m, const WorksheetFormat& format, DialogSet set) {
  // Learn whether the last line has its line end: a file written elsewhere
  // may stop without one, and the new record must start a line of its own.
  std::unique_ptr<DiskFile> file;
  bool lineOpen = false;
  bool lineEndCut = false;  // the file stops after the CR of a CR LF
  const bool exists = m.disk.Exists(kFormatFileName);
  m.AbortFlag = 0;
  if (exists) Open(m, set, file, kFormatFileName, FileMode::kRead);
  if (m.AbortFlag != 0) return;
  while (exists) {
    bool got = false;
    m.AbortFlag = 0;
    Guarded(m, set, [&] {
      got = !file->AtEnd();
      if (!got) return;
      file->ReadLine();
      if (!file->AtEnd()) return;
      // At the last line: read its last byte alone, which gives back an
      // empty line when it is the line end.
      const std::int64_t size = file->Position();
      file->Seek(size - 1);
      const std::string last = file->ReadLine();
      lineOpen = !last.empty();
      lineEndCut = last == "\r";
    });
    if (m.AbortFlag != 0) return;
    if (!got) break;
  }
  if (exists) Close(m, set, file);
  if (m.AbortFlag != 0) return;

  Open(m, set, file, kFormatFileName, FileMode::kAppend);
  if (m.AbortFlag != 0) return;
  m.AbortFlag = 0;
  Guarded(m, set, [&] {
    if (lineOpen) {
      file->Write((lineEndCut ? "\n" : "\r\n") + EncodeFormatLine(format) + "\r\n");
    } else {
      WriteFormatRecord(*file, format);
    }
  });
  if (m.AbortFlag != 0) return;
  Close(m, set, file);
}

bool ApplyRewriteRule(const RewriteRule& rule, const FormatRecord& record, std::int32_t index,
                      std::string& line) {
  const bool target =
      rule.recordIndex >= 0 ? index == rule.recordIndex : record.format.name == rule.name;
  if (!target) {
    line = record.line;
    return true;
  }
  switch (rule.kind) {
    case RewriteRule::Kind::kDelete: return false;
    case RewriteRule::Kind::kRename:
      // Only the name item changes; the rest of the line stays as it was.
      line = "\"" + rule.newName + "\"" + record.line.substr(NameItemEnd(record.line));
      return true;
    case RewriteRule::Kind::kOverwrite: {
      WorksheetFormat replaced = rule.format;
      replaced.name = record.format.name;
      line = EncodeFormatLine(replaced);
      return true;
    }
  }
  return true;
}

void RewriteFormatFile(Machine& m, const RewriteRule& rule, DialogSet set) {
  std::unique_ptr<DiskFile> input;
  std::unique_ptr<DiskFile> output;
  Open(m, set, input, kFormatFileName, FileMode::kRead);
  if (m.AbortFlag != 0) return;
  Open(m, set, output, kScratchFileName, FileMode::kWrite);
  if (m.AbortFlag != 0) return;
  FormatRecord record;
  std::int32_t index = 0;
  std::string line;
  while (ReadStep(m, set, *input, record)) {
    if (ApplyRewriteRule(rule, record, index++, line)) {
      m.AbortFlag = 0;
      // A record the rule rewrote is this program's own line; any other
      // keeps the line end it came with.
      const bool own = rule.kind == RewriteRule::Kind::kOverwrite && line != record.line;
      Guarded(m, set, [&] { output->Write(line + std::string(own ? "\r\n" : LineEndOf(record))); });
      if (m.AbortFlag != 0) return;
    }
  }
  if (m.AbortFlag != 0) return;
  // TEMP.DAT must be whole on the disk before it takes the data file's name.
  m.AbortFlag = 0;
  Guarded(m, set, [&] { output->Sync(); });
  if (m.AbortFlag != 0) return;
  Close(m, set, input);
  if (m.AbortFlag != 0) return;
  Close(m, set, output);
  if (m.AbortFlag != 0) return;
  m.AbortFlag = 0;
  Guarded(m, set, [&] { m.disk.Rename(kScratchFileName, kFormatFileName); });
}

std::vector<std::size_t> SortedOrder(const std::vector<std::string>& keys, SortKey key) {
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (key == SortKey::kName) {
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
  }
  auto group = [&](std::size_t i) {
    static constexpr std::string_view kTypeOrder = "ACDMS";
    std::size_t place = keys[i].empty() ? kTypeOrder.size() : kTypeOrder.find(keys[i][0]);
    return place == std::string_view::npos ? kTypeOrder.size() : place;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return group(a) < group(b); });
  return order;
}

bool CountFormatRecords(Machine& m, DialogSet set, std::int32_t& count) {
  std::unique_ptr<DiskFile> file;
  if (!GuardedStep(m, set, [&] { file = m.disk.Open(kFormatFileName, FileMode::kRead); })) {
    return false;
  }
  count = 0;
  for (;;) {
    bool got = false;
    if (!GuardedStep(m, set, [&] {
          got = !file->AtEnd();
          if (got) file->ReadLine();
        })) {
      return false;
    }
    if (!got) break;
    ++count;
  }
  return GuardedStep(m, set, [&] { file->Close(); });
}
