// The pull-down menus that hang from the titles of the menu bar.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "records/menu_items.h"

struct Machine;

// One pull-down box: where it stands, the two columns of its top border where
// it hangs from its title, and how it treats the footer line.
struct PullDownShape {
  int top;
  int left;
  int width;
  int height;  // one more than the number of items
  int leftJoint;
  int rightJoint;
  bool blankFooterFirst;  // the item's screen writes its own footer
  bool footerOnClose;     // the standard hint line comes back on closing
};

// One row of MenuItems: the items stand at 1 .. height - 1.
using PullDownItems = MenuItems::value_type;

// The routine that every pull-down shares: draws the box, runs its keys and
// calls action(item) for Enter or a hotkey, until Esc, Up (moveRightFlag 0)
// or Right (moveRightFlag 1) closes it.
void RunPullDown(Machine& m, const PullDownShape& shape, const PullDownItems& items,
                 const std::function<void(int)>& action, std::int16_t& moveRightFlag);

// Worksheets (title 1) and Files (title 2): items MenuItems[title][1..height-1].
// Sets moveRightFlag to 1 when left with Right, to 0 with Esc or Up.
void PullDown(Machine& m, int top, int left, int width, int height, int titleNumber,
              const MenuItems& menuItems, std::int16_t& moveRightFlag);

// Utilitys: the calendar gets the date as it stood when the pull-down opened.
void UtilityPullDown(Machine& m, int top, int left, int width, int height,
                     const std::string& yearText, const std::string& monthText,
                     const std::string& dayText, const MenuItems& menuItems,
                     std::int16_t& moveRightFlag);
