/*
 * Builds the command-line options that print and export share, each as a closure that writes what
 * it read into a record of the caller's. ChoiceOptions fills a ChoiceOverrides whose unset fields
 * let WithOverrides keep the defaults. FormOption, MixedOption and SeedOption turn their words
 * into calls of a given setter. CodeContradiction tests each given option against the settings a
 * version code holds.
 */
#include "cli/choice_options.h"

#include <string>
#include <utility>

std::vector<Option> ChoiceOptions(ChoiceOverrides& into) {
  // Paired flags write the same optional, so of --proper and --improper the one the parser applies
  // later stands. If neither is given, the field stays empty.
  return {
      ChoiceOption(
          "--denominators", {"like", "unlike", "any"},
          "the two denominators of every problem equal, never\n"
          "equal, or as drawn (default: KALVOR2.INI, else any)",
          [&into](const std::string& word) {
            // like and unlike map directly; every other word, here any, gives kAny.
            into.denominators = word == "like"     ? DenominatorChoice::kLike
                                : word == "unlike" ? DenominatorChoice::kUnlike
                                                   : DenominatorChoice::kAny;
          },
          "D"),
      Flag("--proper", "every fraction of a problem below 1", [&into] { into.properOnly = true; }),
      Flag("--improper", "fractions of 1 and above allowed too",
           [&into] { into.properOnly = false; }),
      Flag("--no-whole", "no fraction equal to a whole number (no 4/2, no 3/1)",
           [&into] { into.noWhole = true; }),
      Flag("--whole", "fractions equal to whole numbers allowed",
           [&into] { into.noWhole = false; }),
      Flag("--distinct",
           "no two problems of a version alike (refused when the\n"
           "ranges allow too few; default: KALVOR2.INI, else off)",
           [&into] { into.distinct = true; }),
      Flag("--no-distinct", "problems may repeat, as drawn", [&into] { into.distinct = false; }),
  };
}

ProblemChoices WithOverrides(ProblemChoices defaults, const ChoiceOverrides& overrides) {
  // Only fields the options set replace the defaults. With distinct off by default and --distinct
  // given, distinct comes back on, while an untouched properOnly keeps its default.
  if (overrides.denominators) defaults.denominators = *overrides.denominators;
  if (overrides.properOnly) defaults.properOnly = *overrides.properOnly;
  if (overrides.noWhole) defaults.noWhole = *overrides.noWhole;
  if (overrides.distinct) defaults.distinct = *overrides.distinct;
  return defaults;
}

Option FormOption(std::string help, std::function<void(bool missingNumber)> set) {
  return ChoiceOption(
      "--form", {"plain", "missing"}, std::move(help),
      [set = std::move(set)](const std::string& form) { set(form == "missing"); }, "F");
}

Option MixedOption(std::string help, std::function<void(bool left, bool right)> set) {
  // left gives (true, false), right (false, true), both (true, true) and none (false, false).
  return ChoiceOption(
      "--mixed", {"none", "left", "right", "both"}, std::move(help),
      [set = std::move(set)](const std::string& mixed) {
        set(mixed == "left" || mixed == "both", mixed == "right" || mixed == "both");
      },
      "M");
}

Option SeedOption(std::function<void(JobSeed)> set) {
  return ValueOption(
      "--seed", "S",
      "draw the problems of an earlier job again: its seed, or\n"
      "the code printed on a version of a class set",
      [set = std::move(set)](const std::string& value) {
        const std::optional<JobSeed> seed = ReadJobSeed(value);
        if (!seed) {
          // SeedRefusal is asked only after ReadJobSeed fails. A reason from it explains why the
          // text is no code, and an empty reason gives the general message instead.
          if (const std::string why = SeedRefusal(value); !why.empty()) {
            throw UsageError{"--seed " + Quoted(value) + " is no code: " + why};
          }
          throw UsageError{"--seed wants a whole number or a version code, not " + Quoted(value)};
        }
        set(*seed);
      });
}

SheetSettings SettingsOfJob(const ProblemChoices& choices, bool missingNumber, bool mixedLeft,
                            bool mixedRight, std::int16_t pages) {
  SheetSettings s;
  s.choices = choices;
  s.missingNumber = missingNumber;
  s.mixedLeft = mixedLeft;
  s.mixedRight = mixedRight;
  s.pages = pages;
  // The result passes through CanonicalSettings, the same step CodeContradiction applies to the
  // settings it compares.
  return CanonicalSettings(s);
}

std::string CodeContradiction(const JobSeed& seed, const GivenSheetSettings& given) {
  // A seed with no sheet holds no settings, so no option can contradict it.
  if (!seed.sheet) return {};
  const SheetSettings& held = seed.sheet->settings;
  // Each given option on its own, applied to what the code holds.
  struct Asked {
    bool given;
    const char* option;
    void (*apply)(SheetSettings&, const GivenSheetSettings&);
  };
  // The table's order decides which option is named when several disagree. For a flag pair, the
  // name follows the value given, so properOnly false is named --improper.
  const Asked asked[] = {
      {given.pages.has_value(), "--pages",
       [](SheetSettings& s, const GivenSheetSettings& g) { s.pages = *g.pages; }},
      {given.missingNumber.has_value(), "--form",
       [](SheetSettings& s, const GivenSheetSettings& g) { s.missingNumber = *g.missingNumber; }},
      {given.mixed.has_value(), "--mixed",
       [](SheetSettings& s, const GivenSheetSettings& g) {
         s.mixedLeft = g.mixed->first;
         s.mixedRight = g.mixed->second;
       }},
      {given.choices.denominators.has_value(), "--denominators",
       [](SheetSettings& s, const GivenSheetSettings& g) {
         s.choices.denominators = *g.choices.denominators;
       }},
      {given.choices.properOnly.has_value(),
       given.choices.properOnly.value_or(false) ? "--proper" : "--improper",
       [](SheetSettings& s, const GivenSheetSettings& g) {
         s.choices.properOnly = *g.choices.properOnly;
       }},
      {given.choices.noWhole.has_value(),
       given.choices.noWhole.value_or(false) ? "--no-whole" : "--whole",
       [](SheetSettings& s, const GivenSheetSettings& g) {
         s.choices.noWhole = *g.choices.noWhole;
       }},
      {given.choices.distinct.has_value(),
       given.choices.distinct.value_or(false) ? "--distinct" : "--no-distinct",
       [](SheetSettings& s, const GivenSheetSettings& g) { s.distinct = *g.choices.distinct; }},
  };
  for (const Asked& a : asked) {
    if (!a.given) continue;
    // Each given option is applied alone to a copy of the held settings. With a code holding 2
    // pages, --pages 3 makes the canonical copy differ, so it is named. An option whose canonical
    // result equals what the code holds passes.
    SheetSettings wanted = held;
    a.apply(wanted, given);
    if (CanonicalSettings(wanted) != held) {
      return std::string(a.option) + " asks for another sheet than the code " + seed.code +
             " holds; leave it out, and the code prints its sheet as it was";
    }
  }
  return {};
}
