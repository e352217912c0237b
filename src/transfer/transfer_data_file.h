#pragma once

#include <cstdint>

struct Machine;

// Load (mode 1) or backup (mode 2) of the data file between the current
// directory and a drive A to H.
void TransferDataFile(Machine& m, std::int16_t mode);
