#include "worksheet/create_flow.h"

#include "machine.h"

void CreatePullDown(Machine&, MenuItems&, std::int16_t& moveRightFlag) { moveRightFlag = 0; }
