// kalvor2 save, rename, delete and show: the saved-format screens' work from
// the command line. The data file changes only through the screens' own
// append and replacement (formats/), so that it is never torn and the other
// records keep their bytes; a step that fails leaves it as it was.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/command_devices.h"
#include "cli/format_values.h"
#include "cli/options.h"
#include "cli/saved_format.h"

struct SaveOptions {
  std::string name;
  FormatValues values;
  bool replace = false;  // an existing format of the name is replaced in its place
};
CommandUsage SaveUsage(SaveOptions& into);
void TakeSaveOperands(const std::vector<std::string>& operands, SaveOptions& into);
int SaveFormatCommand(CommandLineDevices& devices, const SaveOptions& options, std::ostream& err);

struct RenameOptions {
  FormatName from;
  std::string to;        // as it is to be stored
  bool escaped = false;  // OLD and NEW are written as list --tsv writes names
};
CommandUsage RenameUsage(RenameOptions& into);
void TakeRenameOperands(const std::vector<std::string>& operands, RenameOptions& into);
int RenameFormatCommand(CommandLineDevices& devices, const RenameOptions& options,
                        std::ostream& err);

// delete and show take one NAME.
struct NameOptions {
  FormatName name;
  bool escaped = false;  // NAME is written as list --tsv writes names
};
CommandUsage DeleteUsage(NameOptions& into);
CommandUsage ShowUsage(NameOptions& into);
// Takes the one NAME of command; UsageError when there is none or more.
void TakeNameOperand(const std::string& command, const std::vector<std::string>& operands,
                     NameOptions& into);
int DeleteFormatCommand(CommandLineDevices& devices, const NameOptions& options, std::ostream& err);
// What the format view shows of the format, as text: the type, the
// layout and the picture of the two fractions with their ranges.
int ShowFormatCommand(CommandLineDevices& devices, const NameOptions& options, std::ostream& out,
                      std::ostream& err);
