// The codes printed on a sheet, so that it can be printed again from its
// code alone. A code can be read aloud and typed without doubt: a letter,
// then letters or digits, none of 0, O, 1, I, L or U, and never only digits,
// so it is never mistaken for a numeric seed.
//
// The six-character codes of the first class sets stand each for one seed,
// far above the seeds the clock gives (the time of day in microseconds); they
// hold nothing else, and reprint what they always printed.
//
// A sheet code (eight characters) holds what its sheet was drawn with: the
// problem choices, the form, the mixed sides, the pages, whether problems may
// repeat, a seed, and a check of the format's values, so that a format edited
// since is refused instead of printing other problems under the same code.
// Its last character is a Damm check over the seven before it, so one
// mistyped character or two neighbours swapped never read as another code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/job_settings.h"
#include "records/worksheet_format.h"

inline constexpr std::size_t kVersionCodeLength = 6;

// The seed a code draws from.
std::uint64_t SeedOfCode(std::string_view code);

// The code of a seed that a code stands for; none for any other seed.
std::optional<std::string> CodeOfSeed(std::uint64_t seed);

// The code as typed (either case, blanks around it) in its printed form;
// none when it is no code.
std::optional<std::string> ParseVersionCode(std::string_view text);

// The codes of a set in order, from the job's seed: the first is the seed's
// own code when the seed is a code's, so that the first version's code
// reprints the whole set; each further code follows from the one before.
// Codes never repeat within a set.
class VersionCodes {
 public:
  explicit VersionCodes(std::uint64_t jobSeed);
  // The next code of the chain.
  std::string Next();

 private:
  std::uint64_t value_;
  std::vector<std::uint64_t> given_;
};

// ---- Sheet codes ----

inline constexpr std::size_t kSheetCodeLength = 8;

// What a sheet was drawn and shown with, as far as a code carries it. The
// style and the answers are not in it: a code reprints its problems in
// either style, with either answer pages.
struct SheetSettings {
  ProblemChoices choices;
  bool missingNumber = false;
  bool mixedLeft = false;
  bool mixedRight = false;
  std::int16_t pages = 1;  // 1 to 5
  bool distinct = false;   // no problem repeats within the sheet
  // A review sheet: a section from each of several formats, the check being
  // FormatsCheck's; its pages say nothing (always 1 in its code).
  bool review = false;
  bool operator==(const SheetSettings&) const = default;
};

// The same sheet in the one form a code keeps: what cannot change what is
// printed is dropped. Every fraction of a proper sheet is below 1 and its
// numerators are at least 1, so "no whole" and the mixed sides say nothing
// there; the missing-number form shows no mixed fractions.
SheetSettings CanonicalSettings(SheetSettings settings);

// The problem choices a sheet was drawn with, distinct problems among them.
inline ProblemChoices ChoicesOfSheet(const SheetSettings& settings) {
  ProblemChoices choices = settings.choices;
  choices.distinct = settings.distinct;
  return choices;
}

struct SheetCode {
  SheetSettings settings;  // canonical
  // Which of the seeds of its kind: below SheetSeedCount(settings).
  std::uint32_t seedNumber = 0;
  std::uint8_t formatCheck = 0;  // FormatCheck of the format it was drawn from
  bool operator==(const SheetCode&) const = default;
};

// How many seeds a code of these settings can hold: 2^18 for an ordinary
// sheet, 2^16 for one whose problems do not repeat, 2^15 for a review sheet
// (the room of eight characters is shared out so; see the README).
std::uint32_t SheetSeedCount(const SheetSettings& settings);

// One step of the check character's quasigroup over symbol places 0 to 29
// (A to Z less I, L, O, U, then 2 to 9): a text is whole when the steps over
// all its characters, from 0, end at 0.
int DammCheckStep(int interim, int symbol);

// The eight characters of the code.
std::string SheetCodeText(const SheetCode& code);

// What reading a typed code gave: a code, or why none.
struct SheetCodeReading {
  std::optional<SheetCode> code;
  // Empty when the text is no attempt at a sheet code at all (not eight
  // characters, or not starting with a letter); otherwise, when no code
  // came of it, why, in a few words: "its check character does not fit
  // (a character mistyped, or two swapped)".
  std::string refusal;
};
// Either case and blanks around it are taken, as for the short codes.
SheetCodeReading ReadSheetCode(std::string_view text);

// The seed the sheet's problems are drawn from: one of a range of its own,
// above the clock's seeds and the short codes' seeds.
std::uint64_t DrawSeedOfSheetCode(const SheetCode& code);

// The check of the format's values (type, layout, digits, ranges; not its
// name), 8 bits: an edited format fails it, but 1 change in 256 passes.
std::uint8_t FormatCheck(const WorksheetFormat& format);
// The same over the formats of a review sheet in their order, with its
// number of problems from each.
std::uint8_t FormatsCheck(std::span<const WorksheetFormat> formats, int each);

// The codes of a class set in order: the first is the job's own code when it
// was given one, so that the first version's code reprints the whole set;
// each further code follows from the one before, never repeating within the
// set. A numeric seed (or the clock's) chooses where the chain starts.
class SheetCodes {
 public:
  SheetCodes(std::uint64_t jobSeed, const SheetSettings& settings, std::uint8_t formatCheck);
  explicit SheetCodes(const SheetCode& first);
  SheetCode Next();

 private:
  SheetCode code_;
  bool started_ = false;
  std::vector<std::uint32_t> given_;
};
