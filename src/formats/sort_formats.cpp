#include <string>
#include <vector>

#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {

// The sort reads the file once and keeps each record's line (with its line
// end) and its key: writing the new copy from memory spares the scan of the
// whole file for every place that re-reading record by record would cost.
bool ReadLines(Machine& m, SortKey key, std::vector<std::string>& lines,
               std::vector<std::string>& keys, std::string& mark) {
  FormatReader reader(m, DialogSet::kFormats);
  if (!reader.Open()) return false;
  FormatRecord record;
  while (reader.Next(record)) {
    keys.push_back(key == SortKey::kName ? std::move(record.format.name)
                                         : std::move(record.format.problemType));
    record.line += LineEndOf(record);
    lines.push_back(std::move(record.line));
  }
  mark = reader.Mark();
  return !reader.Abandoned() && reader.Close();
}

}  // namespace

void SortFormatFile(Machine& m, SortKey key) {
  // The file is read and its new version written under one exclusive lock,
  // so that nothing another program adds in between is lost.
  DataFileLock lock(m, DialogSet::kFormats, kFormatFileName, LockMode::kExclusive);
  if (!lock.Take()) return;
  std::vector<std::string> lines;
  std::vector<std::string> keys;
  std::string mark;
  if (!ReadLines(m, key, lines, keys, mark)) return;
  if (lines.size() == 1) return;
  WriteAt(m.screen, 22, 31, pc_color::kBlack, pc_color::kLightGrey, "Sorting in progress");

  const std::vector<std::size_t> order = SortedOrder(keys, key);
  if (key == SortKey::kName) {
    bool swapped = false;
    for (std::size_t i = 0; i < order.size(); ++i) swapped = swapped || order[i] != i;
    if (!swapped) {
      WriteAt(m.screen, 22, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(50));
      return;
    }
  }

  FileReplacement output(m, DialogSet::kFormats, kFormatFileName, kScratchFileName);
  // The data file is held open while its new version is written, as a
  // rewrite holds it, so that one gone since it was read is reported rather
  // than made anew.
  FormatReader input(m, DialogSet::kFormats);
  if (!output.Begin() || !input.Open()) return;
  if (!mark.empty() && !output.Write(mark)) return;
  for (std::size_t index : order) {
    if (!output.Write(lines[index])) return;
  }
  if (!input.Close() || !output.Commit()) return;
  WriteAt(m.screen, 22, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(50));
}

void SortFormats(Machine& m, std::int16_t& flag) {
  flag = 0;
  DrawBox(m.screen, 15, 67, 9, 4, pc_color::kBlue, pc_color::kCyan);
  WriteAt(m.screen, 16, 68, pc_color::kBlack, pc_color::kCyan, "Sort by");
  WriteAt(m.screen, 17, 69, pc_color::kRed, pc_color::kCyan, "N");
  WriteAt(m.screen, 17, 70, pc_color::kBlack, pc_color::kCyan, "ame");
  WriteAt(m.screen, 18, 69, pc_color::kRed, pc_color::kCyan, "T");
  WriteAt(m.screen, 18, 70, pc_color::kBlack, pc_color::kCyan, "ype");
  m.screen.MoveCursor(25, 1, false);
  WriteAt(m.screen, 25, 1, pc_color::kCyan, pc_color::kBlue,
          Blanks(28) + "<N> or <T> to select sort" + Blanks(12) + "<Esc> to exit");
  std::string k;
  do {
    k = key::Upper(m.keyboard.ReadKey());
  } while (k != "N" && k != "T" && k != key::kEsc);
  FooterLine(m.screen, pc_color::kBlack, pc_color::kBlue);
  if (k == key::kEsc) {
    flag = 1;
  } else {
    const std::string word = k == "N" ? "Name" : "Type";
    WriteAt(m.screen, k == "N" ? 17 : 18, 69, pc_color::kLightGrey, pc_color::kRed, word);
    std::string answer;
    do {
      WriteAt(m.screen, 22, 22, pc_color::kBlack, pc_color::kLightGrey,
              "List will be sorted by <" + word + "> Y/N ?");
      answer = key::Upper(m.keyboard.ReadKey());
    } while (answer != "Y" && answer != "N");
    WriteAt(m.screen, 22, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
    if (answer == "Y") SortFormatFile(m, k == "N" ? SortKey::kName : SortKey::kType);
  }
  ClearArea(m.screen, 15, 67, 5, 11);
  m.AbortFlag = AbortState::kNone;
}
