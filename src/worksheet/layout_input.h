#pragma once

#include <cstdint>
#include <string>

#include "records/worksheet_format.h"

struct Machine;

// Asks the problems across and down a page and shows the miniature page,
// until the user accepts it with Enter.
void LayoutInput(Machine& m, WorksheetFormat& format);
