// The key loop that every pull-down menu shares: a current item lit, Down
// moving it round, Enter or an item's hotkey choosing, Esc (and in the menu
// bar's pull-downs Up and Right) leaving.
#pragma once

#include <functional>
#include <string>

struct Machine;
class TextScreen;

// How a pull-down was left.
enum class PullDownExit {
  kEsc,
  kUp,      // only when arrowsLeave
  kRight,   // only when arrowsLeave: the menu bar moves on to the next title
  kChoice,  // the choice's action asked to close the menu
};

struct PullDownMenu {
  int itemCount = 0;  // items 1 .. itemCount
  // Up and Right leave the menu too (the pull-downs of the menu bar).
  bool arrowsLeave = false;
  // Row 25 is blanked (BlankFooter) before a chosen item's screen runs.
  bool blankFooterOnChoice = false;
  // A hotkey makes its item the current one, instead of lighting it only
  // while its screen runs.
  bool hotkeyBecomesCurrent = false;
  // Draws the items with the given one lit; called before every key wait.
  std::function<void(int lit)> draw;
  // The text of an item, whose first letter (in either case) is its hotkey;
  // the first item with the letter wins. Empty: the menu has no hotkeys.
  std::function<std::string(int item)> hotkeyText;
};

// Runs the menu: action(item) is called for each choice and returns whether
// the menu stays open. Returns how the menu was left.
PullDownExit RunPullDownLoop(Machine& m, const PullDownMenu& menu,
                             const std::function<bool(int item)>& action);

// The usual look of an item: its first letter red and the rest black on cyan,
// or the whole text white on red when lit. An empty text draws nothing.
void DrawPullDownItem(TextScreen& screen, int row, int column, const std::string& text, bool lit);
