#include "formats/recall.h"

#include <array>
#include <memory>

#include "errors/error_dialogs.h"
#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"

namespace {

bool ListStep(Machine& m, const std::function<void()>& step) {
  return GuardedStep(m, DialogSet::kFormats, step);
}

void WaitForEsc(Machine& m) {
  while (m.keyboard.ReadKey() != key::kEsc) {
  }
}

void ShowEscHint(Machine& m) {
  m.screen.MoveCursor(25, 1, false);
  WriteAt(m.screen, 25, 1, 3, 1, Blanks(33) + "<Esc> to exit " + Blanks(33));
}

enum class ListEnd { kDone, kAction, kAbandoned };

}  // namespace

void RecallList(Machine& m) {
  for (;;) {
    DrawRecallHint(m);
    DrawBox(m.screen, 4, 37, 27, 11, 1, 3);
    WriteAt(m.screen, 15, 40, 1, 3, "<PgDn>");
    WriteAt(m.screen, 4, 39, 1, 3, "(Name)");
    WriteAt(m.screen, 4, 57, 1, 3, "(Type)");
    std::int32_t page = 1;
    std::int64_t pageStart = 0;
    int lineCount = 10;
    int selected = 0;

    ListEnd end = ListEnd::kAbandoned;
    SelectedFormat selection;
    std::int32_t count = 0;
    std::unique_ptr<DiskFile> file;
    EnsureFormatFile(m);
    if (m.AbortFlag == 0 && CountFormatRecords(m, DialogSet::kFormats, count)) {
      if (count == 0) {
        WriteAt(m.screen, 5, 39, 7, 4, "No saved formats");
        ShowEscHint(m);
        WaitForEsc(m);
        ClearArea(m.screen, 4, 37, 15, 30);
        end = ListEnd::kDone;
      } else if (ListStep(m, [&] { file = m.disk.Open(kFormatFileName, FileMode::kRead); })) {
        const std::int32_t pageTotal = count / 10 + (count % 10 != 0 ? 1 : 0);
        std::array<FormatRecord, 10> lines;
        bool readPage = true;
        bool newPage = true;
        for (;;) {
          if (readPage) {
            bool atEnd = false;
            if (newPage && !ListStep(m, [&] { atEnd = file->AtEnd(); })) break;
            if (atEnd) {
              page = 1;
              pageStart = 0;
            }
            newPage = false;
            WriteAt(m.screen, 15, 55, 1, 3, NumberItem(page) + "of" + NumberItem(pageTotal));
            for (int n = 1; n <= 10; ++n) WriteAt(m.screen, 4 + n, 39, 0, 3, Blanks(24));
            if (!ListStep(m, [&] { file->Seek(pageStart); })) break;
            int got = 0;
            bool ok = true;
            while (got < lineCount) {
              bool more = false;
              ok = ListStep(m, [&] {
                more = !file->AtEnd();
                if (more) lines[static_cast<std::size_t>(got)] = ReadFormatRecord(*file);
              });
              if (!ok || !more) break;
              ++got;
            }
            if (!ok) break;
            if (got == 0) {
              // The file was emptied behind the list's back.
              if (!ListStep(m, [&] { file->Close(); })) break;
              ClearArea(m.screen, 4, 37, 15, 30);
              end = ListEnd::kDone;
              break;
            }
            if (got < lineCount) {
              // The last page is short: draw it again with the lines it has.
              lineCount = got;
              selected = 0;
              continue;
            }
            readPage = false;
          }
          for (int n = 0; n < lineCount; ++n) {
            const WorksheetFormat& format = lines[static_cast<std::size_t>(n)].format;
            std::string shown = DisplayedName(format);
            shown.resize(20, ' ');
            WriteAt(m.screen, 5 + n, 39, 0, 3, shown);
            WriteAt(m.screen, 5 + n, 61, 0, 3, format.problemType.substr(0, 1));
          }
          const FormatRecord& chosen = lines[static_cast<std::size_t>(selected)];
          selection.name = DisplayedName(chosen.format);
          selection.recordIndex = (page - 1) * 10 + selected;
          // A record the list cannot name as it is stored (no name, outer
          // blanks, a name cut to the box) is found again by its place.
          selection.byIndex = chosen.format.name.empty() || chosen.format.name != selection.name;
          std::string bar = selection.name;
          bar.resize(20, ' ');
          WriteAt(m.screen, 5 + selected, 39, 7, 4, bar);

          std::string k;
          do {
            k = m.keyboard.ReadKey();
          } while (k != key::kEnter && k != key::kEsc && k != key::kDown && k != key::kPgDn);
          if (k == key::kDown) {
            // Only the bar moves: the old line goes back to its plain colours.
            selected = (selected + 1) % lineCount;
          } else if (k == key::kPgDn) {
            selected = 0;
            ++page;
            if (!ListStep(m, [&] { pageStart = file->Position(); })) break;
            lineCount = 10;
            readPage = true;
            newPage = true;
          } else if (k == key::kEsc) {
            if (!ListStep(m, [&] { file->Close(); })) break;
            ClearArea(m.screen, 4, 37, 15, 30);
            end = ListEnd::kDone;
            break;
          } else {
            if (!ListStep(m, [&] { file->Close(); })) break;
            WriteAt(m.screen, 15, 40, 1, 3, std::string(23, static_cast<char>(196)));
            end = ListEnd::kAction;
            break;
          }
        }
      }
    }
    file.reset();
    if (end == ListEnd::kAction) {
      FormatActionMenu(m, selection);
      continue;
    }
    if (end == ListEnd::kAbandoned) {
      ClearArea(m.screen, 4, 37, 13, 29);
      m.AbortFlag = 0;
      DrawFooterHint(m.screen);
      return;
    }
    DrawFooterHint(m.screen);
    WriteAt(m.screen, 25, 80, 3, 1, " ");
    return;
  }
}

void FormatActionMenu(Machine& m, const SelectedFormat& selected) {
  static constexpr std::array<const char*, 4> kItems = {"View", "Rename", "Delete", "Sort"};
  static constexpr std::array<int, 4> kRows = {6, 7, 8, 11};
  static constexpr std::array<int, 4> kColumns = {69, 69, 69, 70};
  DrawBox(m.screen, 5, 67, 10, 7, 1, 3);
  WriteAt(m.screen, 5, 69, 1, 3, "Format");
  std::size_t current = 0;
  for (;;) {
    DrawRecallHint(m);
    for (std::size_t i = 0; i < kItems.size(); ++i)
      WriteAt(m.screen, kRows[i], kColumns[i], 0, 3, kItems[i]);
    const std::string divider = std::string(1, static_cast<char>(195)) +
                                std::string(2, static_cast<char>(196)) + "List" +
                                std::string(2, static_cast<char>(196)) + static_cast<char>(180);
    WriteAt(m.screen, 10, 67, 1, 3, divider);
    WriteAt(m.screen, kRows[current], kColumns[current], 7, 4, kItems[current]);
    std::string k;
    do {
      k = m.keyboard.ReadKey();
    } while (k != key::kEnter && k != key::kEsc && k != key::kDown);
    if (k == key::kDown) {
      current = (current + 1) % kItems.size();
      continue;
    }
    if (k == key::kEsc) break;
    BlankFooter(m.screen);
    m.screen.SetColors(0, 7);
    if (current == 0) {
      ViewFormat(m, selected);
      continue;
    }
    if (current == 1) {
      RenameFormat(m, selected);
      break;
    }
    if (current == 2) {
      DeleteFormat(m, selected);
      break;
    }
    std::int16_t leftWithEsc = 0;
    SortFormats(m, leftWithEsc);
    if (leftWithEsc == 1) continue;
    break;
  }
  ClearArea(m.screen, 5, 67, 8, 12);
}

void RecallMenu(Machine& m, const MenuItems& menuItems, std::int16_t& moveRightFlag) {
  DrawBox(m.screen, 4, 21, 14, 3, 1, 3);
  WriteAt(m.screen, 4, 24, 1, 3, "Formats");
  int current = 0;
  auto drawItems = [&] {
    for (int i = 0; i < 2; ++i) {
      const std::string& text = menuItems[1][static_cast<std::size_t>(8 + i)];
      WriteAt(m.screen, 5 + i, 23, 4, 3, text.substr(0, 1));
      if (text.size() > 1) WriteAt(m.screen, 5 + i, 24, 0, 3, text.substr(1));
    }
    WriteAt(m.screen, 5 + current, 23, 7, 4, menuItems[1][static_cast<std::size_t>(8 + current)]);
  };
  for (;;) {
    drawItems();
    std::string k;
    do {
      k = key::Upper(m.keyboard.ReadKey());
    } while (k != key::kEnter && k != key::kEsc && k != key::kDown && k != key::kUp &&
             k != key::kRight && k != "V" && k != "P");
    if (k == key::kEsc || k == key::kUp || k == key::kRight) {
      moveRightFlag = k == key::kRight ? 1 : 0;
      ClearArea(m.screen, 4, 21, 4, 37);
      ClearArea(m.screen, 10, 15, 4, 22);
      return;
    }
    if (k == key::kDown) {
      current = 1 - current;
      continue;
    }
    BlankFooter(m.screen);
    if (k == "V" || k == "P") {
      current = k == "V" ? 0 : 1;
      drawItems();
    }
    if (current == 0) {
      RecallList(m);
    } else {
      PrintFormatList(m);
    }
  }
}
