// kalvor2 list: the saved formats as a table, read from KALVOR2.DAT without
// ever creating or changing it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "formats/format_file.h"

struct CommandLineDevices;
struct Machine;

struct ListOptions {
  std::optional<SortKey> order;  // none: the order of the file
  bool tsv = false;              // tab-separated, no header
};

// The records of the data file in order, read through the data file's one
// reader on an unattended machine, or the failure code of the disk.
struct FormatFileContents {
  std::vector<FormatRecord> records;
  bool exists = true;  // false: there is no data file, which holds no formats
  int failureCode = 0;
};
FormatFileContents ReadFormatFileContents(Machine& m);

// The line that says the data file could not be read, or that there is none
// in the folder, for standard error.
std::string DataFileTrouble(const FormatFileContents& contents, const std::string& folder);

// The lines of the listing, each ended by a line end; toTerminal: a person
// reads them (see screen/shown_text.h).
std::string FormatListing(const std::vector<FormatRecord>& records, const ListOptions& options,
                          bool toTerminal);

// A field of list --tsv: a backslash as \\, a tab, line feed and carriage
// return as \t, \n and \r, any other control byte as \xHH (lower-case hex),
// so that no field holds a byte that could end it.
std::string TsvField(std::string_view text);
// The inverse, for print --escaped; \xHH takes either case of hex digits.
// UsageError for a backslash that starts none of these.
std::string FromTsvField(std::string_view field);

// The usage and option table of list, applied to into.
CommandUsage ListUsage(ListOptions& into);

int ListFormats(CommandLineDevices& devices, const ListOptions& options, std::ostream& out,
                std::ostream& err);
