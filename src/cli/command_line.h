// The command line: listing the saved formats and printing one of them
// without the screens, for scripts, launchers and scheduled jobs. It reaches
// the machine only through the seams; main hands in the real devices, the
// tests their own. This is the one place that knows every command: each
// command's own files know only the devices, the statuses and what they
// share below them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/command_devices.h"
#include "cli/exit_status.h"
#include "cli/options.h"

// Runs the command of the arguments (without the program's name) and returns
// the exit status. Results go to out, every failure as one line starting
// with "kalvor2: " to err.
int RunCommandLine(const std::vector<std::string>& arguments, CommandLineDevices& devices,
                   std::ostream& out, std::ostream& err);

// Every command's option table, in the order --help lists them, for their
// texts: they are bound to records that nobody reads.
std::vector<CommandUsage> CommandUsages();

// The usage of every form, as --help prints it; with a command's name, the
// usage of that command alone, as COMMAND --help prints it.
std::string UsageText(const std::string& command = {});
