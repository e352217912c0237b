#pragma once

#include <cstdint>

#include "records/menu_items.h"

struct Machine;

// The Create pull-down of problem types; sets moveRightFlag to 1 when left
// with Right, 0 with Esc or Up.
void CreatePullDown(Machine& m, const MenuItems& menuItems, std::int16_t& moveRightFlag);
