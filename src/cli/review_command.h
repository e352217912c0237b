// kalvor2 print A B ...: a review sheet of 2 to 8 saved formats, a section
// of --each problems from each, typeset in the modern style only; and
// kalvor2 export A B ...: the same problems as questions, a category each.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/command_devices.h"
#include "cli/export_command.h"
#include "cli/print_command.h"

// Prints the review of options.names; refuses before anything is printed a
// review in the classic style or on a printer of classic pages, --pages,
// a name not found, a format that cannot be drawn with the choices, and a
// sheet code given with other formats or another --each than its own.
int PrintReview(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err);

// Exports --questions questions from each format of options.names: the
// problems of print with the same NAMEs, --each and seed, in the same order,
// each format's under a category of its own (within --category when given).
int ExportReview(CommandLineDevices& devices, const ExportOptions& options, std::ostream& out,
                 std::ostream& err);

// A format's name as one category of a path: "/" within it doubled, as the
// question bank reads a slash within a name.
std::string CategoryName(const std::string& utf8);
