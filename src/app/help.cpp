#include "app/help.h"

#include "machine.h"

void HelpWindow(Machine&, std::int16_t& moveRightFlag) { moveRightFlag = 0; }
