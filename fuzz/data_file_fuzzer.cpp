// The data-file operations over arbitrary file bytes, on the test kit's disk
// in a temporary folder: counting, reading, finding, sorting, appending and
// the rename and delete rewrites. None may fail or ask for a key on a sound
// disk, and a file they rewrote holds complete records: every line ended,
// none lost but the one deleted, none changed but the one renamed. A
// byte-order mark at the head of the file belongs to no line, and a
// rewritten file keeps it at its head; a file without one has its lines
// alone, even when a line that comes to its head begins with those bytes (a
// line of a marked file that was joined to it).
//
// Input: one byte choosing the operation, one byte choosing a record, then
// the bytes of KALVOR2.DAT.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "records/machine.h"
#include "screen/text.h"
#include "testkit/test_machine.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The lines as the reader takes them (split at LF, a last line without one
// counted when it has bytes), each without the CR of a line end, so that
// files that differ only in the line end a rewrite supplies compare equal.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, (end == std::string::npos ? bytes.size() : end) - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The first line as the reader gives it: without its CR LF or LF, but a CR
// that no LF follows (a file cut after it) is part of the line.
std::string FirstLineAsRead(const std::string& bytes) {
  const std::size_t end = bytes.find('\n');
  if (end == std::string::npos) return bytes;
  return bytes.substr(0, end > 0 && bytes[end - 1] == '\r' ? end - 1 : end);
}

bool Complete(const std::string& bytes) { return bytes.empty() || bytes.back() == '\n'; }

bool StartsWithMark(const std::string& bytes) {
  return bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
}

// The file's bytes behind its byte-order mark: where its lines are.
std::string Body(const std::string& bytes) {
  return StartsWithMark(bytes) ? bytes.substr(kByteOrderMark.size()) : bytes;
}

// Where the lines of a rewrite of a file are: behind the mark when the file
// had one at its head, which the rewrite keeps there; else all its bytes.
std::string RewrittenBody(const std::string& after, bool marked) {
  if (!marked) return after;
  Require(StartsWithMark(after));
  return Body(after);
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int operation = data[0] % 8;
  const int pick = data[1];
  const std::string before(reinterpret_cast<const char*>(data) + 2, size - 2);
  const bool marked = StartsWithMark(before);
  const std::vector<std::string> lines = LinesOf(Body(before));
  const auto count = static_cast<std::int32_t>(lines.size());

  TestMachine t;
  Machine& m = t.m;
  t.disk.WriteAll(kFormatFileName, before);
  try {
    switch (operation) {
      case 0: {
        std::int32_t counted = -1;
        Require(CountFormatRecords(m, DialogSet::kFormats, counted));
        Require(counted == count);
        break;
      }
      case 1: {
        FormatReader reader(m, DialogSet::kFormats);
        Require(reader.Open());
        std::int32_t read = 0;
        FormatRecord record;
        while (reader.Next(record)) ++read;
        Require(!reader.Abandoned() && reader.Close());
        Require(read == count);
        break;
      }
      case 2:
      case 3: {
        SortFormatFile(m, operation == 2 ? SortKey::kName : SortKey::kType);
        Require(m.AbortFlag == AbortState::kNone);
        const std::string after = t.disk.ReadAll(kFormatFileName);
        if (after != before) Require(Complete(RewrittenBody(after, marked)));
        Require(Sorted(LinesOf(RewrittenBody(after, marked))) == Sorted(lines));
        break;
      }
      case 4:
      case 5: {
        RewriteRule rule;
        rule.kind = operation == 4 ? RewriteRule::Kind::kRename : RewriteRule::Kind::kDelete;
        rule.recordIndex = count == 0 ? 0 : pick % count;
        rule.newName = "FUZZ";
        RewriteFormatFile(m, rule);
        Require(m.AbortFlag == AbortState::kNone);
        const std::string after = t.disk.ReadAll(kFormatFileName);
        const std::string body = RewrittenBody(after, marked);
        Require(Complete(body));
        const std::vector<std::string> now = LinesOf(body);
        if (operation == 4) {
          Require(now.size() == lines.size());
          if (count > 0)
            Require(NameOfLine(now[static_cast<std::size_t>(rule.recordIndex)]) == "FUZZ");
        } else {
          std::vector<std::string> kept = lines;
          if (count > 0) kept.erase(kept.begin() + rule.recordIndex);
          Require(now == kept);
        }
        break;
      }
      case 6: {
        if (count == 0) break;
        const std::string name = TrimBlanks(NameOfLine(FirstLineAsRead(Body(before))));
        Require(FindFormat(m, name));
        break;
      }
      case 7: {
        WorksheetFormat format;
        format.name = "APPENDED";
        format.problemType = "Addition";
        AppendFormat(m, format);
        Require(m.AbortFlag == AbortState::kNone);
        const std::string after = t.disk.ReadAll(kFormatFileName);
        Require(Complete(after));
        Require(after.compare(0, before.size(), before) == 0);
        const std::vector<std::string> now = LinesOf(Body(after));
        Require(!now.empty() && now.back() == EncodeFormatLine(format));
        Require(now.size() == lines.size() + 1);
        break;
      }
    }
  } catch (const ScriptExhausted&) {
    std::abort();  // an operation met a failure on a sound disk and asked for a key
  }
  return 0;
}
