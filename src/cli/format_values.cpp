/*
 * Turns the text of save's five format options into a WorksheetFormat. FormatValueOptions binds
 * --type, --across, --down, --digits and --ranges to the fields of a FormatValues.
 * FormatFromValues then requires all five, parses them, checks them with the format rules and
 * stores the ranges through StoredRanges; ChangedValuesNote compares those stored ranges with the
 * text given. Each bad value throws UsageError naming its option.
 */
#include "cli/format_values.h"

#include <array>
#include <cstdint>

#include "problems/format_rules.h"
#include "records/problem_type.h"
#include "screen/text.h"

bool FormatValues::AnyGiven() const {
  return !type.empty() || !across.empty() || !down.empty() || !digits.empty() || !ranges.empty();
}

std::vector<Option> FormatValueOptions(FormatValues& into) {
  // keep captures the field by reference, so the FormatValues passed in must outlive the returned
  // options. An empty value is refused as soon as the option is read.
  auto keep = [](std::string& field, const std::string& name) {
    return [&field, name](const std::string& value) {
      if (value.empty()) throw UsageError{name + " wants a value"};
      field = value;
    };
  };
  return {
      ValueOption("--type", "TYPE",
                  "Addition, Subtraction, Multiplication, Division or\n"
                  "Comparison, in any case",
                  keep(into.type, "--type")),
      ValueOption("--across", "A", "3 to 5 problems across a page", keep(into.across, "--across")),
      ValueOption("--down", "D", "3 to 10 problems down a page", keep(into.down, "--down")),
      ValueOption("--digits", "D1,D2,D3,D4",
                  "1 or 2 digits for each number, in the data file's order:\n"
                  "first numerator, second numerator, first denominator,\n"
                  "second denominator",
                  keep(into.digits, "--digits")),
      ValueOption("--ranges", "R1,R2,R3,R4",
                  "each MIN-MAX with as many digits as its number, in the\n"
                  "same order (\"1-9,10-99,1-9,10-99\")",
                  keep(into.ranges, "--ranges")),
  };
}

namespace {

// Always returns at least one part and keeps empty ones: "" gives {""}, "a,,b" gives {"a","","b"}.
// Tracing "1,2": at is 1, part "1", from becomes 2; the next find gives npos, so the part is
// substr(2), "2", and the loop returns.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator);; at = text.find(separator, from)) {
    parts.push_back(text.substr(from, at == std::string::npos ? at : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

ProblemType TypeOfWord(const std::string& word) {
  // Compared in upper case, so "addition" and "ADDITION" both match; the type is parsed from the
  // stored word, not from the word as typed.
  for (const std::string_view stored : kProblemTypeWords) {
    if (UpperCase(word) == UpperCase(std::string(stored))) return ParseProblemType(stored);
  }
  throw UsageError{
      "--type wants Addition, Subtraction, Multiplication, Division or Comparison, "
      "not " +
      Quoted(word)};
}

}  // namespace

WorksheetFormat FormatFromValues(const FormatValues& values) {
  const std::pair<const std::string*, const char*> required[] = {{&values.type, "--type"},
                                                                 {&values.across, "--across"},
                                                                 {&values.down, "--down"},
                                                                 {&values.digits, "--digits"},
                                                                 {&values.ranges, "--ranges"}};
  // All five are required before any is parsed, and the first missing one in this order is named.
  for (const auto& [value, name] : required) {
    if (value->empty()) {
      throw UsageError{std::string("a format needs ") + name +
                       " (--type, --across, --down, --digits and --ranges)"};
    }
  }
  WorksheetFormat format;
  const ProblemType type = TypeOfWord(values.type);
  format.problemType = std::string(ProblemTypeWord(type));

  const std::vector<std::string> digitTexts = SplitAt(values.digits, ',');
  if (digitTexts.size() != 4) {
    throw UsageError{"--digits wants four digit counts D1,D2,D3,D4, not " + Quoted(values.digits)};
  }
  for (std::size_t k = 1; k <= 4; ++k) {
    const std::string& d = digitTexts[k - 1];
    // Only "1" and "2" are read as counts; any other text, " 1" or "3" included, is passed on as 0
    // to DigitsFault. The counts sit at indexes 1 to 4; index 0 is not written here.
    format.digits[k] = static_cast<std::int16_t>(d == "1" ? 1 : (d == "2" ? 2 : 0));
  }
  if (auto fault = DigitsFault(type, format.digits)) throw UsageError{"--digits: " + *fault};

  // AcrossFault and DownFault run before std::stoi, which therefore gets only text they accepted.
  if (auto fault = AcrossFault(values.across)) throw UsageError{"--across: " + *fault};
  if (auto fault = DownFault(values.down)) throw UsageError{"--down: " + *fault};
  format.acrossCount = static_cast<std::int16_t>(std::stoi(values.across));
  format.downCount = static_cast<std::int16_t>(std::stoi(values.down));

  const std::vector<std::string> rangeTexts = SplitAt(values.ranges, ',');
  if (rangeTexts.size() != 4) {
    throw UsageError{"--ranges wants four ranges MIN-MAX,MIN-MAX,MIN-MAX,MIN-MAX, not " +
                     Quoted(values.ranges)};
  }
  // typed[0] stays default-constructed, matching the 1-based numbering of digits and ranges.
  std::array<NumberRange, 5> typed{};
  for (std::size_t k = 1; k <= 4; ++k) {
    // Each range must split into exactly two parts at '-': "1-9" passes, while "-1-9" or "1-9-"
    // gives three parts and fails.
    const std::vector<std::string> ends = SplitAt(rangeTexts[k - 1], '-');
    if (ends.size() != 2) {
      throw UsageError{"--ranges: range " + std::to_string(k) + " wants MIN-MAX, not " +
                       Quoted(rangeTexts[k - 1])};
    }
    typed[k] = {ends[0], ends[1]};
  }
  if (auto fault = RangesFault(type, format.digits, typed)) throw UsageError{"--ranges: " + *fault};
  format.ranges = StoredRanges(type, typed);
  return format;
}

std::string ChangedValuesNote(const FormatValues& values, const WorksheetFormat& format) {
  // The values were read and checked by FormatFromValues: four ranges of
  // MIN-MAX each. Only the range editor's storing changes anything, and it
  // writes a moved number with the screens' leading blank.
  const std::vector<std::string> given = SplitAt(values.ranges, ',');
  std::string kept;
  bool changed = false;
  // The comparison is by text: each stored min and max, blanks trimmed, against the given MIN-MAX.
  // kept holds all four stored ranges, so the note shows every range even when only one changed.
  for (std::size_t k = 1; k <= 4 && k <= given.size(); ++k) {
    const std::string range =
        TrimBlanks(format.ranges[k].min) + "-" + TrimBlanks(format.ranges[k].max);
    changed = changed || range != given[k - 1];
    kept += (k > 1 ? "," : "") + range;
  }
  // An empty note means every range reads back as given.
  if (!changed) return {};
  return "ranges " + kept + " instead of " + values.ranges +
         ": over one fixed denominator a Subtraction's first numerator starts above the second's "
         "smallest and the second ends below the first's largest, so that every difference is "
         "above 0";
}
