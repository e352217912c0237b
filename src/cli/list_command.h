// kalvor2 list: the saved formats as a table, read from KALVOR2.DAT without
// ever creating or changing it.
#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

#include "cli/options.h"
#include "formats/format_file.h"

class Disk;

struct ListOptions {
  std::optional<SortKey> order;  // none: the order of the file
  bool tsv = false;              // tab-separated, no header
};

// The records of the file in order, or the failure code of the disk (0 when
// there is no data file, which holds no formats).
struct FormatFileContents {
  std::vector<FormatRecord> records;
  int failureCode = 0;
};
FormatFileContents ReadFormatFileContents(Disk& disk);

// The lines of the listing, each ended by a line end.
std::string FormatListing(const std::vector<FormatRecord>& records, const ListOptions& options);

// The usage and option table of list, applied to into.
CommandUsage ListUsage(ListOptions& into);

int ListFormats(Disk& disk, const ListOptions& options, std::ostream& out, std::ostream& err);
