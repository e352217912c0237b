#include <memory>
#include <vector>

#include "errors/error_dialogs.h"
#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text_screen.h"

namespace {

bool SortStep(Machine& m, const std::function<void()>& step) {
  return GuardedStep(m, DialogSet::kFormats, step);
}

// The sort reads the file once and keeps each record's line (with its line
// end) and its key: writing the new copy from memory spares the scan of the
// whole file for every place that re-reading record by record would cost.
bool ReadLines(Machine& m, SortKey key, std::vector<std::string>& lines,
               std::vector<std::string>& keys) {
  std::unique_ptr<DiskFile> file;
  if (!SortStep(m, [&] { file = m.disk.Open(kFormatFileName, FileMode::kRead); })) return false;
  for (;;) {
    bool got = false;
    FormatRecord record;
    if (!SortStep(m, [&] {
          got = !file->AtEnd();
          if (got) record = ReadFormatRecord(*file);
        })) {
      return false;
    }
    if (!got) break;
    keys.push_back(key == SortKey::kName ? std::move(record.format.name)
                                         : std::move(record.format.problemType));
    record.line += LineEndOf(record);
    lines.push_back(std::move(record.line));
  }
  return SortStep(m, [&] { file->Close(); });
}

}  // namespace

void SortFormatFile(Machine& m, SortKey key) {
  std::vector<std::string> lines;
  std::vector<std::string> keys;
  if (!ReadLines(m, key, lines, keys)) return;
  if (lines.size() == 1) return;
  WriteAt(m.screen, 22, 31, 0, 7, "Sorting in progress");

  const std::vector<std::size_t> order = SortedOrder(keys, key);
  if (key == SortKey::kName) {
    bool swapped = false;
    for (std::size_t i = 0; i < order.size(); ++i) swapped = swapped || order[i] != i;
    if (!swapped) {
      WriteAt(m.screen, 22, 1, 0, 7, Blanks(50));
      return;
    }
  }

  std::unique_ptr<DiskFile> output;
  std::unique_ptr<DiskFile> input;
  if (!SortStep(m, [&] { output = m.disk.Open(kScratchFileName, FileMode::kWrite); })) return;
  if (!SortStep(m, [&] { input = m.disk.Open(kFormatFileName, FileMode::kRead); })) return;
  for (std::size_t index : order) {
    if (!SortStep(m, [&] { output->Write(lines[index]); })) return;
  }
  // The copy is whole on the disk before it takes the data file's name, so
  // the data file is always either the old or the new one.
  if (!SortStep(m, [&] { output->Sync(); })) return;
  if (!SortStep(m, [&] { input->Close(); })) return;
  if (!SortStep(m, [&] { output->Close(); })) return;
  if (!SortStep(m, [&] { m.disk.Rename(kScratchFileName, kFormatFileName); })) return;
  WriteAt(m.screen, 22, 1, 0, 7, Blanks(50));
}

void SortFormats(Machine& m, std::int16_t& flag) {
  flag = 0;
  DrawBox(m.screen, 15, 67, 9, 4, 1, 3);
  WriteAt(m.screen, 16, 68, 0, 3, "Sort by");
  WriteAt(m.screen, 17, 69, 4, 3, "N");
  WriteAt(m.screen, 17, 70, 0, 3, "ame");
  WriteAt(m.screen, 18, 69, 4, 3, "T");
  WriteAt(m.screen, 18, 70, 0, 3, "ype");
  m.screen.MoveCursor(25, 1, false);
  WriteAt(m.screen, 25, 1, 3, 1, Blanks(28) + "<N> or <T> to select sort" + Blanks(12) + "<Esc> to exit");
  std::string k;
  do {
    k = key::Upper(m.keyboard.ReadKey());
  } while (k != "N" && k != "T" && k != key::kEsc);
  WriteAt(m.screen, 25, 1, 0, 1, Blanks(80));
  if (k == key::kEsc) {
    flag = 1;
  } else {
    const std::string word = k == "N" ? "Name" : "Type";
    WriteAt(m.screen, k == "N" ? 17 : 18, 69, 7, 4, word);
    std::string answer;
    do {
      WriteAt(m.screen, 22, 22, 0, 7, "List will be sorted by <" + word + "> Y/N ?");
      answer = key::Upper(m.keyboard.ReadKey());
    } while (answer != "Y" && answer != "N");
    WriteAt(m.screen, 22, 1, 0, 7, Blanks(80));
    if (answer == "Y") SortFormatFile(m, k == "N" ? SortKey::kName : SortKey::kType);
  }
  ClearArea(m.screen, 15, 67, 5, 11);
  m.AbortFlag = 0;
}
