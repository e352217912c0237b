// A worksheet format given on the command line (save, and print without a
// NAME): the values the Create flow asks for, checked by the same rule
// functions the screens use and stored as the range editor stores them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "records/worksheet_format.h"

// The values as given, before any check; empty when not given.
struct FormatValues {
  std::string type;
  std::string across;
  std::string down;
  std::string digits;  // "D1,D2,D3,D4"
  std::string ranges;  // "MIN-MAX,MIN-MAX,MIN-MAX,MIN-MAX"
  bool AnyGiven() const;
};

// --type, --across, --down, --digits and --ranges, applied to into.
std::vector<Option> FormatValueOptions(FormatValues& into);

// The format the values make (without a name), or UsageError naming the
// first fault: a missing value, then the type, the digits, the layout and
// the ranges in the order the Create flow asks them, in the screens' words
// where they have words. Numbers are in the data file's order: first
// numerator, second numerator, first denominator, second denominator.
WorksheetFormat FormatFromValues(const FormatValues& values);

// What a format made by FormatFromValues keeps other than given, and why, as
// one line for the person who gave the values: "ranges 2-9,1-8,3-3,3-3
// instead of 1-9,1-9,3-3,3-3: ...". Empty when it keeps the values as given.
std::string ChangedValuesNote(const FormatValues& values, const WorksheetFormat& format);
