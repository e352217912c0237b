// kalvor2 print: one saved format printed as the screens would print it, with
// the choices given on the command line instead of asked.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/options.h"

struct PrintOptions {
  std::string name;
  std::int16_t pages = 1;
  bool missingNumber = false;
  bool mixedLeft = false;
  bool mixedRight = false;
  bool answers = true;
  std::optional<std::uint64_t> seed;  // none: drawn from the clock as the screens do
};

// The usage and option table of print, applied to into.
CommandUsage PrintUsage(PrintOptions& into);
// Takes NAME from the operands; UsageError when there is none or more.
void TakePrintOperands(const std::vector<std::string>& operands, PrintOptions& into);

int PrintFormat(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err);
