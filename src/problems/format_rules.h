// The rules of the Create flow's inputs, apart from any screen: what the
// digit questions, the layout input and the range editor accept, and how the
// range editor turns what was typed into the ranges it stores. The screens
// ask through them and the command line checks through them, so that a
// format made either way obeys the same rules and is stored the same way.
//
// A fault is returned as text for a person: the screens' own words where
// the screens say something (the range editor's messages, without the blanks
// that centre them on row 25), otherwise a plain sentence in the same manner.
// std::nullopt means accepted.
//
// Numbers 1 to 4 are those of WorksheetFormat: the first numerator, the
// second numerator, the first denominator, the second denominator.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/problem_type.h"
#include "records/worksheet_format.h"

// --- The digit questions: 1 or 2 digits per number.

// The one digit count the screens ask no question for: one digit over two
// minus two digits over one would make every difference negative, so a
// "Subtraction" of 1, 2 and 2 digits (numbers 1, 2, 3) gets a two-digit
// second denominator without asking. std::nullopt: the question is asked.
std::optional<std::int16_t> ForcedSecondDenominatorDigits(
    ProblemType type, const std::array<std::int16_t, 5>& digits);

// The four digit counts (indices 1 to 4): each 1 or 2, and the forced one as
// forced.
std::optional<std::string> DigitsFault(ProblemType type, const std::array<std::int16_t, 5>& digits);

// --- The layout input: 3 to 5 problems across, 3 to 10 down.

struct CountLimits {
  std::int16_t low;
  std::int16_t high;
};
inline constexpr CountLimits kAcrossLimits{3, 5};
inline constexpr CountLimits kDownLimits{3, 10};

// The count the layout input takes from a typed number, or std::nullopt when
// it asks again: a number outside the limits, or too large for a count.
std::optional<std::int16_t> AcceptedCount(double typed, CountLimits limits);

// A count given as text (digits only): "problems across a page: 3 to 5".
std::optional<std::string> AcrossFault(std::string_view typed);
std::optional<std::string> DownFault(std::string_view typed);

// --- The range editor.

// The editor's words (row 25 centres them).
inline constexpr std::string_view kZeroFirstWords =
    "Zero cannot be used in the first position (please reselect)";
inline constexpr std::string_view kMinAboveMaxWords =
    "The min is greater than the max (please reselect)";
inline constexpr std::string_view kNoPositiveDifferenceWords =
    "These ranges will result in all zero or negative answers (please reselect)";

// The editor's checks on the texts it holds (each as many digit characters
// as the number has digits). A minimum below 1 (one digit) or 10 (two
// digits) has a zero in its first position.
bool ZeroInFirstPosition(std::int16_t digits, std::string_view min);
bool MinAboveMax(std::string_view min, std::string_view max);
// For "Subtraction": true when the largest first fraction is not above the
// smallest second one, so that every difference would be zero or negative.
// Indexed by number 1 to 4.
bool NoPositiveDifference(const std::array<NumberRange, 5>& ranges);

// One range as typed for a number of digits digits: min and max each exactly
// that many decimal digits (the editor edits digit by digit and has no other
// way to type), then the editor's zero and order checks, in that order.
std::optional<std::string> RangeFault(std::int16_t digits, std::string_view min,
                                      std::string_view max);

// The four typed ranges (indices 1 to 4) as the editor confirms them: each
// range's fault (named by its number when there is one: "range 3: ..."),
// then for "Subtraction" the check for a positive difference.
std::optional<std::string> RangesFault(ProblemType type, const std::array<std::int16_t, 5>& digits,
                                       const std::array<NumberRange, 5>& typed);

// The ranges the editor stores for ranges typed and confirmed (indices 1 to
// 4): as typed, except that a "Subtraction" whose two denominators are fixed
// to one and the same value gets its numerators moved apart, the first's
// minimum above the second's minimum and the second's maximum below the
// first's maximum, so that the second fraction can always be drawn smaller.
// Such a moved value is written as the screens write numbers, with a leading
// blank (" 7").
std::array<NumberRange, 5> StoredRanges(ProblemType type, const std::array<NumberRange, 5>& typed);
