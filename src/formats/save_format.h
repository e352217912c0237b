#pragma once

#include "records/worksheet_format.h"

struct Machine;

// The save dialog: asks a name and appends the format to the data file, or
// overwrites the record of that name when the user agrees.
void SaveFormat(Machine& m, const WorksheetFormat& format);
