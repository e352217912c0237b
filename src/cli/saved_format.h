// Finding a saved format by name for a command, with the command line's
// messages and statuses for a data file that cannot be read (1) and a name
// that is not there (3).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "cli/command_line.h"
#include "formats/format_codec.h"
#include "records/worksheet_format.h"

// The first record that answers to name (the screens' own name rule), read
// through the data file's one reader, into format; given is the name as the
// messages quote it. The exit status: kDone when found, else the failure
// said on err.
int FindSavedFormat(CommandLineDevices& devices, const std::string& name, const std::string& given,
                    WorksheetFormat& format, std::ostream& err);
// The same, giving the whole record and its place in the file (from 0).
int FindSavedRecord(CommandLineDevices& devices, const std::string& name, const std::string& given,
                    FormatRecord& record, std::int32_t& index, std::ostream& err);
