// The printer control panel: named control-code sequences from the editable
// printer definition files KALVOR2.PR1 and KALVOR2.PR2, sent at a keystroke.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Machine;

// The printer control panel of KALVOR2.PR1 (1) or KALVOR2.PR2 (2).
void PrinterControl(Machine& m, std::int16_t fileNumber);

// ---- Reading a printer definition file (no disk, no screen) ----

// The name of a line: what stands before the first comma within its first 15
// characters, or those 15 characters when none of them is a comma.
std::string PrinterLineName(std::string_view line);
// The bytes that a function line sends: the numeric values (rounded) of the
// fields after the first comma, in order. Empty or blank fields send nothing.
// No value when some field lies outside 0..255: such a line sends nothing.
std::optional<std::string> PrinterLineCodes(std::string_view line);
