#include "formats/recall.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/pull_down_loop.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {

void WaitForEsc(Machine& m) {
  while (m.keyboard.ReadKey() != key::kEsc) {
  }
}

// The text in the middle of a field of the width.
std::string Centred(const std::string& text, int width) {
  const std::string cut = text.substr(0, static_cast<std::size_t>(width));
  const int left = (width - static_cast<int>(cut.size())) / 2;
  return Blanks(left) + cut + Blanks(width - left - static_cast<int>(cut.size()));
}

void ShowEscHint(Machine& m) {
  m.screen.MoveCursor(25, 1, false);
  DrawEscHint(m.screen);
}

enum class ListEnd { kDone, kAction, kAbandoned };

// The list on show: the file's records as read when it was drawn (read whole
// under the shared lock, so that the lock is never held while the list waits
// for a key), and the page and line chosen.
struct ListPage {
  std::vector<FormatRecord> records;
  std::int32_t number = 1;
  std::int32_t total = 1;
  int lineCount = 10;
  int selected = 0;
};

// Shows the page's number and the lines it holds; a page turned past the
// last starts again at the first.
void ShowPage(Machine& m, ListPage& page) {
  const auto count = static_cast<std::int32_t>(page.records.size());
  if ((page.number - 1) * 10 >= count) page.number = 1;
  page.lineCount = static_cast<int>(std::min<std::int32_t>(10, count - (page.number - 1) * 10));
  WriteAt(m.screen, 15, 55, pc_color::kBlue, pc_color::kCyan,
          NumberItem(page.number) + "of" + NumberItem(page.total));
  for (int n = 1; n <= 10; ++n)
    WriteAt(m.screen, 4 + n, 39, pc_color::kBlack, pc_color::kCyan, Blanks(24));
}

// Draws the page's names and types with the bar on the selected one, and
// tells which record the bar stands for.
void DrawPage(Machine& m, const ListPage& page, SelectedFormat& selection) {
  const std::size_t first = static_cast<std::size_t>(page.number - 1) * 10;
  for (int n = 0; n < page.lineCount; ++n) {
    const WorksheetFormat& format = page.records[first + static_cast<std::size_t>(n)].format;
    std::string shown = DisplayedName(format);
    shown.resize(20, ' ');
    WriteAt(m.screen, 5 + n, 39, pc_color::kBlack, pc_color::kCyan, shown);
    WriteAt(m.screen, 5 + n, 61, pc_color::kBlack, pc_color::kCyan,
            format.problemType.substr(0, 1));
  }
  const FormatRecord& chosen = page.records[first + static_cast<std::size_t>(page.selected)];
  selection.name = DisplayedName(chosen.format);
  selection.recordIndex = (page.number - 1) * 10 + page.selected;
  selection.line = chosen.line;
  std::string bar = selection.name;
  bar.resize(20, ' ');
  WriteAt(m.screen, 5 + page.selected, 39, pc_color::kLightGrey, pc_color::kRed, bar);
}

// The list's keys, page by page, until Esc or Enter. A word on row 25 (the
// list was read anew after a change) gives way to the hint at the first key.
ListEnd RunPages(Machine& m, ListPage& page, SelectedFormat& selection, bool noticeShown) {
  for (;;) {
    ShowPage(m, page);
    for (;;) {
      DrawPage(m, page, selection);
      std::string k;
      do {
        k = m.keyboard.ReadKey();
        if (noticeShown && !k.empty()) {
          DrawRecallHint(m);
          noticeShown = false;
        }
      } while (k != key::kEnter && k != key::kEsc && k != key::kDown && k != key::kPgDn);
      if (k == key::kDown) {
        // Only the bar moves: the old line goes back to its plain colours.
        page.selected = (page.selected + 1) % page.lineCount;
        continue;
      }
      if (k == key::kPgDn) {
        page.selected = 0;
        ++page.number;
        break;
      }
      if (k == key::kEsc) {
        ClearArea(m.screen, 4, 37, 15, 30);
        return ListEnd::kDone;
      }
      WriteAt(m.screen, 15, 40, pc_color::kBlue, pc_color::kCyan,
              Repeat(glyph::kBoxHorizontal, 23));
      return ListEnd::kAction;
    }
  }
}

// The list over the data file as it stands now, until the user leaves it.
ListEnd ShowList(Machine& m, SelectedFormat& selection, const std::string& notice) {
  EnsureFormatFile(m);
  ListPage page;
  if (m.AbortFlag != AbortState::kNone || !ReadFormatRecords(m, DialogSet::kFormats, page.records))
    return ListEnd::kAbandoned;
  if (!notice.empty()) WriteAt(m.screen, 25, 1, pc_color::kLightGrey, pc_color::kRed, notice);
  const auto count = static_cast<std::int32_t>(page.records.size());
  if (count == 0) {
    WriteAt(m.screen, 5, 39, pc_color::kLightGrey, pc_color::kRed, "No saved formats");
    ShowEscHint(m);
    WaitForEsc(m);
    ClearArea(m.screen, 4, 37, 15, 30);
    return ListEnd::kDone;
  }
  page.total = count / 10 + (count % 10 != 0 ? 1 : 0);
  return RunPages(m, page, selection, !notice.empty());
}

}  // namespace

void RecallList(Machine& m) {
  std::string notice;
  for (;;) {
    DrawRecallHint(m);
    DrawBox(m.screen, 4, 37, 27, 11, pc_color::kBlue, pc_color::kCyan);
    WriteAt(m.screen, 15, 40, pc_color::kBlue, pc_color::kCyan, "<PgDn>");
    WriteAt(m.screen, 4, 39, pc_color::kBlue, pc_color::kCyan, "(Name)");
    WriteAt(m.screen, 4, 57, pc_color::kBlue, pc_color::kCyan, "(Type)");
    SelectedFormat selection;
    const ListEnd end = ShowList(m, selection, notice);
    notice.clear();
    if (end == ListEnd::kAction) {
      FormatActionMenu(m, selection);
      if (selection.gone) {
        notice = Centred("<" + selection.name + "> was changed or deleted by another program", 80);
      }
      continue;
    }
    if (end == ListEnd::kAbandoned) {
      ClearArea(m.screen, 4, 37, 13, 29);
      m.AbortFlag = AbortState::kNone;
      DrawFooterHint(m.screen);
      return;
    }
    DrawFooterHint(m.screen);
    WriteAt(m.screen, 25, 80, pc_color::kCyan, pc_color::kBlue, " ");
    return;
  }
}

void FormatActionMenu(Machine& m, SelectedFormat& selected) {
  static constexpr std::array<const char*, 4> kItems = {"View", "Rename", "Delete", "Sort"};
  static constexpr std::array<int, 4> kRows = {6, 7, 8, 11};
  static constexpr std::array<int, 4> kColumns = {69, 69, 69, 70};
  DrawBox(m.screen, 5, 67, 10, 7, pc_color::kBlue, pc_color::kCyan);
  WriteAt(m.screen, 5, 69, pc_color::kBlue, pc_color::kCyan, "Format");
  PullDownMenu menu;
  menu.itemCount = static_cast<int>(kItems.size());
  menu.blankFooterOnChoice = true;
  menu.draw = [&](int lit) {
    DrawRecallHint(m);
    for (std::size_t i = 0; i < kItems.size(); ++i)
      WriteAt(m.screen, kRows[i], kColumns[i], pc_color::kBlack, pc_color::kCyan, kItems[i]);
    const std::string divider = glyph::kBoxVerticalRight + Repeat(glyph::kBoxHorizontal, 2) +
                                "List" + Repeat(glyph::kBoxHorizontal, 2) + glyph::kBoxVerticalLeft;
    WriteAt(m.screen, 10, 67, pc_color::kBlue, pc_color::kCyan, divider);
    const auto current = static_cast<std::size_t>(lit - 1);
    WriteAt(m.screen, kRows[current], kColumns[current], pc_color::kLightGrey, pc_color::kRed,
            kItems[current]);
  };
  RunPullDownLoop(m, menu, [&](int item) {
    m.screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
    switch (item) {
      // The menu stays for another action on the same format, unless that
      // format is gone.
      case 1: ViewFormat(m, selected); return !selected.gone;
      case 2: RenameFormat(m, selected); return false;
      case 3: DeleteFormat(m, selected); return false;
      default: {
        // Esc in the sort box comes back to this menu.
        std::int16_t leftWithEsc = 0;
        SortFormats(m, leftWithEsc);
        return leftWithEsc == 1;
      }
    }
  });
  ClearArea(m.screen, 5, 67, 8, 12);
}

void RecallMenu(Machine& m, const MenuItems& menuItems, std::int16_t& moveRightFlag) {
  DrawBox(m.screen, 4, 21, 14, 3, pc_color::kBlue, pc_color::kCyan);
  WriteAt(m.screen, 4, 24, pc_color::kBlue, pc_color::kCyan, "Formats");
  auto item = [&](int number) -> const std::string& {
    return menuItems[1][static_cast<std::size_t>(7 + number)];
  };
  PullDownMenu menu;
  menu.itemCount = 2;
  menu.arrowsLeave = true;
  menu.blankFooterOnChoice = true;
  menu.hotkeyBecomesCurrent = true;
  menu.draw = [&](int lit) {
    for (int number = 1; number <= 2; ++number)
      DrawPullDownItem(m.screen, 4 + number, 23, item(number), false);
    DrawPullDownItem(m.screen, 4 + lit, 23, item(lit), true);
  };
  menu.hotkeyText = [&](int number) { return item(number); };
  const PullDownExit exit = RunPullDownLoop(m, menu, [&](int number) {
    if (number == 1) {
      RecallList(m);
    } else {
      PrintFormatList(m);
    }
    return true;
  });
  moveRightFlag = exit == PullDownExit::kRight ? 1 : 0;
  ClearArea(m.screen, 4, 21, 4, 37);
  ClearArea(m.screen, 10, 15, 4, 22);
}
