#pragma once

#include <cstdint>

struct Machine;

// The printer control panel of KALVOR2.PR1 (1) or KALVOR2.PR2 (2).
void PrinterControl(Machine& m, std::int16_t fileNumber);
