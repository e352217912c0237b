#pragma once

#include <cstdint>

struct Machine;

// The four help pages; sets moveRightFlag to 1 when left with Right.
void HelpWindow(Machine& m, std::int16_t& moveRightFlag);
