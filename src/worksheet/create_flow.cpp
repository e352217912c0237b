#include "worksheet/create_flow.h"

#include <cstddef>
#include <string>

#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "worksheet/problem_screen.h"

namespace {
constexpr std::size_t kItemCount = 5;

// The problem types stand in cells (1,3) to (1,7) of the menu texts.
const std::string& Item(const MenuItems& menuItems, std::size_t index) {
  return menuItems[1][3 + index];
}

void DrawItems(TextScreen& screen, const MenuItems& menuItems) {
  for (std::size_t index = 0; index < kItemCount; ++index) {
    const std::string& word = Item(menuItems, index);
    if (word.empty()) continue;
    const int row = 9 + static_cast<int>(index);
    screen.SetColors(4, 3);
    screen.MoveCursor(row, 6);
    screen.WriteText(word.substr(0, 1));
    screen.SetColors(0, 3);
    screen.WriteText(word.substr(1));
  }
}

void Highlight(TextScreen& screen, const MenuItems& menuItems, std::size_t index) {
  screen.SetColors(7, 4);
  screen.MoveCursor(9 + static_cast<int>(index), 6);
  screen.WriteText(Item(menuItems, index));
}

// The item whose first letter is the key, or kItemCount when none.
std::size_t HotkeyItem(const MenuItems& menuItems, const std::string& k) {
  if (k.size() != 1) return kItemCount;
  for (std::size_t index = 0; index < kItemCount; ++index) {
    const std::string& word = Item(menuItems, index);
    if (!word.empty() && key::Upper(word.substr(0, 1)) == k) return index;
  }
  return kItemCount;
}
}  // namespace

void CreatePullDown(Machine& m, const MenuItems& menuItems, std::int16_t& moveRightFlag) {
  TextScreen& screen = m.screen;
  DrawBox(screen, 8, 4, 18, 6, 1, 3);
  std::size_t current = 0;
  for (;;) {
    DrawItems(screen, menuItems);
    Highlight(screen, menuItems, current);
    std::string k;
    std::size_t hotkey = kItemCount;
    for (;;) {
      k = key::Upper(m.keyboard.ReadKey());
      hotkey = HotkeyItem(menuItems, k);
      if (k == key::kEnter || k == key::kEsc || k == key::kDown || k == key::kUp ||
          k == key::kRight || hotkey < kItemCount) {
        break;
      }
    }
    if (k == key::kEsc || k == key::kUp) {
      moveRightFlag = 0;
      break;
    }
    if (k == key::kRight) {
      moveRightFlag = 1;
      break;
    }
    if (k == key::kDown) {
      current = (current + 1) % kItemCount;
      continue;
    }
    BlankFooter(screen);
    if (k == key::kEnter) {
      ProblemScreen(m, Item(menuItems, current));
    } else {
      // The hotkey's item lights up while its screen runs; the highlight then
      // goes back to the item that was current before.
      DrawItems(screen, menuItems);
      Highlight(screen, menuItems, hotkey);
      ProblemScreen(m, Item(menuItems, hotkey));
    }
  }
  screen.SetColors(0, 7);
  ClearArea(screen, 8, 4, 7, 24);
}
