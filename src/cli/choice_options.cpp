#include "cli/choice_options.h"

#include <string>
#include <utility>

std::vector<Option> ChoiceOptions(ChoiceOverrides& into) {
  return {
      ChoiceOption(
          "--denominators", {"like", "unlike", "any"},
          "the two denominators of every problem equal, never\n"
          "equal, or as drawn (default: KALVOR2.INI, else any)",
          [&into](const std::string& word) {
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
  if (overrides.denominators) defaults.denominators = *overrides.denominators;
  if (overrides.properOnly) defaults.properOnly = *overrides.properOnly;
  if (overrides.noWhole) defaults.noWhole = *overrides.noWhole;
  if (overrides.distinct) defaults.distinct = *overrides.distinct;
  return defaults;
}

Option SeedOption(std::function<void(JobSeed)> set) {
  return ValueOption(
      "--seed", "S",
      "draw the problems of an earlier job again: its seed, or\n"
      "the code printed on a version of a class set",
      [set = std::move(set)](const std::string& value) {
        const std::optional<JobSeed> seed = ReadJobSeed(value);
        if (!seed) {
          if (const std::string why = ReadSheetCode(value).refusal; !why.empty()) {
            throw UsageError{"--seed " + Quoted(value) + " is no code: " + why};
          }
          throw UsageError{"--seed wants a whole number or a version code, not " + Quoted(value)};
        }
        set(*seed);
      });
}
