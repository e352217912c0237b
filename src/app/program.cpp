/*
 * Runs the desktop of the screen program: draws the frame and a four-title menu bar, then waits on
 * keys while the date and clock keep refreshing. Right lights the next title, Enter or Down opens
 * the lit one, and Esc ends with a farewell screen. Each title's pull-down or help page shares the
 * item table, which is built once, and a flag that says whether Right closed it.
 */
#include "app/program.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/clock_row.h"
#include "app/help.h"
#include "app/pull_down.h"
#include "errors/error_dialogs.h"
#include "records/machine.h"
#include "records/menu_items.h"
#include "records/problem_type.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
constexpr int kTitleCount = 4;
// Start column of each title on row 2. DrawMenuBar writes every title after seven blanks from
// column 1, so Worksheets starts at 8, Files at 8+10+7 = 25, Utilitys at 25+5+7 = 37 and Help at
// 37+8+7 = 52.
constexpr std::array<int, kTitleCount> kTitleColumns = {8, 25, 37, 52};

MenuItems FillMenuItems() {
  MenuItems items;  // every text empty
  // Row 1 is the Worksheets pull-down, whose own items are 1 and 2. The rest of the row is carried
  // with the whole table into the screens those two items open.
  items[1][1] = "Create";
  items[1][2] = "Recall";
  // The Create pull-down offers the problem types by their stored words.
  for (std::size_t i = 0; i < kProblemTypeWords.size(); ++i) {
    items[1][3 + i] = std::string(kProblemTypeWords[i]);
  }
  items[1][8] = "View List";
  items[1][9] = "Print List";
  items[2][1] = "Load data file";
  items[2][2] = "Backup data file";
  items[3][1] = "Calendar";
  items[3][2] = "1Printer";
  items[3][3] = "2Printer";
  return items;
}

void DrawFrame(TextScreen& screen) {
  screen.SetColors(pc_color::kBlue, pc_color::kLightGrey);
  screen.ClearScreen();
  screen.MoveCursor(1, 1, false);
  WriteAt(screen, 1, 1, pc_color::kCyan, pc_color::kBlue, Blanks(31));
  screen.MoveCursor(1, 47);
  screen.WriteText(Blanks(34));
  screen.MoveCursor(1, 32);
  // The title covers columns 32 to 49, which overlaps the blank run begun at column 47. It is
  // written after that run so that it stays whole.
  screen.WriteText(" KALVORINE 2 v1.1 ");
  DrawFooterHint(screen);
  WriteAt(screen, 2, 1, pc_color::kBlack, pc_color::kCyan, Blanks(TextScreen::kColumns));
}

void DrawMenuBar(TextScreen& screen, const std::array<std::string, kTitleCount>& titles,
                 int current) {
  screen.SetColors(pc_color::kBlack, pc_color::kCyan);
  screen.MoveCursor(2, 1);
  for (const std::string& title : titles) screen.WriteText(Blanks(7) + title);
  WriteAt(screen, 2, kTitleColumns[static_cast<std::size_t>(current)], pc_color::kLightGrey,
          pc_color::kRed, titles[static_cast<std::size_t>(current)]);
}

// Opens the current title and gives its area back to the desktop afterwards.
void OpenTitle(Machine& m, int title, const MenuDate& date, const MenuItems& menuItems,
               std::int16_t& moveRightFlag) {
  switch (title) {
    case 0:
      PullDown(m, 3, 8, 10, 3, 1, menuItems, moveRightFlag);
      // Each box is cleared once it returns, so the desktop shows again before the loop redraws
      // the bar.
      ClearArea(m.screen, 3, 2, 12, 22);
      break;
    case 1:
      PullDown(m, 3, 17, 21, 3, 2, menuItems, moveRightFlag);
      ClearArea(m.screen, 3, 15, 14, 25);
      break;
    case 2:
      // The calendar gets the date from the last refresh before the key that opened this title.
      // The month goes as text and is read back as a number in UtilityPullDown.
      UtilityPullDown(m, 3, 35, 12, 4, date.yearText, NumberText(date.monthNumber), date.dayText,
                      menuItems, moveRightFlag);
      ClearArea(m.screen, 3, 31, 7, 20);
      break;
    default:
      HelpWindow(m, moveRightFlag);
      ClearArea(m.screen, 3, 4, 20, 75);
      break;
  }
}

void SayGoodBye(Machine& m) {
  TextScreen& screen = m.screen;
  screen.SetColors(pc_color::kBlue, pc_color::kCyan);
  screen.ClearScreen();
  screen.MoveCursor(11, 35);
  screen.WriteText("GOOD BYE");
  m.Pause(1.0);
  screen.SetColors(pc_color::kLightGrey, pc_color::kBlack);
  screen.ClearScreen();
}

void RunMenuBar(Machine& m) {
  const std::array<std::string, kTitleCount> titles = {"Worksheets", "Files", "Utilitys", "Help"};
  MenuItems menuItems = FillMenuItems();
  std::int16_t moveRightFlag = 0;
  DrawFrame(m.screen);

  int current = 0;
  for (;;) {
    DrawMenuBar(m.screen, titles, current);
    MenuDate date;
    std::string pressed;
    do {
      // Refreshing between keys keeps the clock running while the bar waits. Any key other than
      // the four below is read and dropped.
      date = RefreshDateAndClock(m);
      pressed = m.keyboard.ReadKey();
    } while (pressed != key::kRight && pressed != key::kEnter && pressed != key::kDown &&
             pressed != key::kEsc);

    if (pressed == key::kEsc) {
      SayGoodBye(m);
      return;
    }
    if (pressed == key::kRight) {
      current = (current + 1) % kTitleCount;
      continue;
    }
    OpenTitle(m, current, date, menuItems, moveRightFlag);
    // A box left with Right only lights the next title; that title opens when Enter or Down comes
    // next.
    if (moveRightFlag == 1) current = (current + 1) % kTitleCount;
  }
}
}  // namespace

void RunProgram(Machine& m) {
  // The menu's own steps touch no file and no printer; whatever fails in
  // them is unexpected, and the menu set answers it with its fallback.
  Guarded(m, DialogSet::kMenu, [&] { RunMenuBar(m); });
}
