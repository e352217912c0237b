#include "formats/recall.h"

#include "machine.h"

void RecallMenu(Machine&, MenuItems&, std::int16_t& moveRightFlag) { moveRightFlag = 0; }
