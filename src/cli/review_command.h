// kalvor2 print A B ...: a review sheet of 2 to 8 saved formats, a section
// of --each problems from each, typeset in the modern style only.
#pragma once

#include <iosfwd>

#include "cli/command_line.h"
#include "cli/print_command.h"

// Prints the review of options.names; refuses before anything is printed a
// review in the classic style or on a printer of classic pages, --pages,
// a name not found, a format that cannot be drawn with the choices, and a
// sheet code given with other formats or another --each than its own.
int PrintReview(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err);
