// kalvor2 print: one saved format printed as the screens would print it, with
// the choices given on the command line instead of asked.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/command_line.h"

struct PrintOptions {
  std::string name;
  std::int16_t pages = 1;
  bool missingNumber = false;
  bool mixedLeft = false;
  bool mixedRight = false;
  bool answers = true;
  std::optional<std::uint64_t> seed;  // none: drawn from the clock as the screens do
};

int PrintFormat(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err);
