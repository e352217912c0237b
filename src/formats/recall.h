#pragma once

#include <cstdint>

#include "records/menu_items.h"

struct Machine;

// The recall menu ("View List", "Print List"); sets moveRightFlag to 1 when
// left with Right, 0 with Esc or Up.
void RecallMenu(Machine& m, const MenuItems& menuItems, std::int16_t& moveRightFlag);
