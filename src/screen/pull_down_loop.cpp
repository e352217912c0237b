/*
 * Runs any pull-down menu from its PullDownMenu description: it redraws with the current item lit,
 * waits for a deciding key, then moves the current item, leaves, or hands the chosen item to the
 * action. Keys are upper-cased before matching, so hotkeys work in either case; the caller's draw
 * and action callbacks do all item drawing and the work of a choice.
 */
#include "screen/pull_down_loop.h"

#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
int HotkeyItem(const PullDownMenu& menu, const std::string& pressed) {
  // Extended keys are two characters and never match; items are tried from 1, so the first
  // matching letter wins.
  if (!menu.hotkeyText || pressed.size() != 1) return 0;
  for (int item = 1; item <= menu.itemCount; ++item) {
    const std::string text = menu.hotkeyText(item);
    if (!text.empty() && key::Upper(text.substr(0, 1)) == pressed) return item;
  }
  return 0;
}

bool Leaves(const PullDownMenu& menu, const std::string& pressed) {
  return pressed == key::kEsc ||
         (menu.arrowsLeave && (pressed == key::kUp || pressed == key::kRight));
}
}  // namespace

PullDownExit RunPullDownLoop(Machine& m, const PullDownMenu& menu,
                             const std::function<bool(int item)>& action) {
  int current = 1;
  for (;;) {
    menu.draw(current);
    std::string pressed;
    int hotkeyItem = 0;
    // Keys that neither choose, move nor leave are read past without a redraw.
    for (;;) {
      pressed = key::Upper(m.keyboard.ReadKey());
      if (pressed == key::kEnter || pressed == key::kDown || Leaves(menu, pressed)) break;
      hotkeyItem = HotkeyItem(menu, pressed);
      if (hotkeyItem != 0) break;
    }
    if (pressed == key::kEsc) return PullDownExit::kEsc;
    if (Leaves(menu, pressed))
      return pressed == key::kUp ? PullDownExit::kUp : PullDownExit::kRight;
    if (pressed == key::kDown) {
      // Down wraps round: with 4 items, current 4 becomes 4 % 4 + 1 = 1.
      current = current % menu.itemCount + 1;
      continue;
    }
    if (menu.blankFooterOnChoice) BlankFooter(m.screen);
    int chosen = current;
    if (hotkeyItem != 0) {
      // The hotkey's item lights up for as long as its screen runs; unless
      // the menu says otherwise, the current item stays what it was.
      menu.draw(hotkeyItem);
      chosen = hotkeyItem;
      if (menu.hotkeyBecomesCurrent) current = hotkeyItem;
    }
    // A true result goes round again, redrawing with current lit.
    if (!action(chosen)) return PullDownExit::kChoice;
  }
}

void DrawPullDownItem(TextScreen& screen, int row, int column, const std::string& text, bool lit) {
  if (text.empty()) return;
  if (lit) {
    WriteAt(screen, row, column, pc_color::kLightGrey, pc_color::kRed, text);
    return;
  }
  // The hotkey letter in red and the rest in black, both on cyan.
  WriteAt(screen, row, column, pc_color::kRed, pc_color::kCyan, text.substr(0, 1));
  WriteAt(screen, row, column + 1, pc_color::kBlack, pc_color::kCyan, text.substr(1));
}
