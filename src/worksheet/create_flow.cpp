/*
 * Runs the Create pull-down over the five problem types held in the menu texts, opening
 * ProblemScreen for the one chosen. The shared pull-down loop handles keys and hotkeys, and calls
 * draw with the lit item whenever the highlight moves. How the loop was left comes back to the
 * caller through moveRightFlag.
 */
#include "worksheet/create_flow.h"

#include <cstddef>
#include <string>

#include "records/machine.h"
#include "screen/draw.h"
#include "screen/pull_down_loop.h"
#include "screen/text.h"
#include "screen/text_screen.h"
#include "worksheet/problem_screen.h"

namespace {
constexpr int kItemCount = 5;

// The problem types stand in cells (1,3) to (1,7) of the menu texts.
const std::string& Item(const MenuItems& menuItems, int item) {
  // Items 1..5 map to indices 3..7 of the second row.
  return menuItems[1][static_cast<std::size_t>(2 + item)];
}
}  // namespace

void CreatePullDown(Machine& m, const MenuItems& menuItems, std::int16_t& moveRightFlag) {
  TextScreen& screen = m.screen;
  DrawBox(screen, 8, 4, 18, 6, pc_color::kBlue, pc_color::kCyan);
  PullDownMenu menu;
  menu.itemCount = kItemCount;
  menu.arrowsLeave = true;
  menu.blankFooterOnChoice = true;
  // All five are redrawn plain before the lit one, so the previous highlight is always cleared.
  menu.draw = [&](int lit) {
    for (int item = 1; item <= kItemCount; ++item) {
      DrawPullDownItem(screen, 8 + item, 6, Item(menuItems, item), false);
    }
    DrawPullDownItem(screen, 8 + lit, 6, Item(menuItems, lit), true);
  };
  menu.hotkeyText = [&](int item) { return Item(menuItems, item); };
  const PullDownExit exit = RunPullDownLoop(m, menu, [&](int item) {
    ProblemScreen(m, Item(menuItems, item));
    return true;
  });
  moveRightFlag = exit == PullDownExit::kRight ? 1 : 0;
  screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
  // Clears the menu area in light grey once the pull-down is left.
  ClearArea(screen, 8, 4, 7, 24);
}
