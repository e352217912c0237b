// kalvor2 list: the saved formats as a table, read from KALVOR2.DAT without
// ever creating or changing it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/saved_format.h"
#include "formats/format_file.h"

struct CommandLineDevices;

struct ListOptions {
  std::optional<SortKey> order;  // none: the order of the file
  bool tsv = false;              // tab-separated, no header
};

// The lines of the listing, each ended by a line end; toTerminal: a person
// reads them (see screen/shown_text.h).
std::string FormatListing(const std::vector<FormatRecord>& records, const ListOptions& options,
                          bool toTerminal);

// The usage and option table of list, applied to into.
CommandUsage ListUsage(ListOptions& into);

int ListFormats(CommandLineDevices& devices, const ListOptions& options, std::ostream& out,
                std::ostream& err);
