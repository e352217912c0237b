// The options that print and export share, with the same words and help in
// both: the problem choices they may change for one job, and the seed.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "cli/options.h"
#include "print/job_seed.h"
#include "records/job_settings.h"

// What the options said; a choice they left alone stays as KALVOR2.INI says.
struct ChoiceOverrides {
  std::optional<DenominatorChoice> denominators;
  std::optional<bool> properOnly;
  std::optional<bool> noWhole;
  std::optional<bool> distinct;
};

// --denominators, --proper/--improper, --no-whole/--whole and
// --distinct/--no-distinct, applied to into.
std::vector<Option> ChoiceOptions(ChoiceOverrides& into);

// The defaults with what the options changed.
ProblemChoices WithOverrides(ProblemChoices defaults, const ChoiceOverrides& overrides);

// --seed S: the seed of an earlier job or a version code, read by the one
// reader of print/job_seed.h; UsageError for anything else.
Option SeedOption(std::function<void(JobSeed)> set);

// --form plain|missing and --mixed none|left|right|both, as print and
// export read them; help says what they do for the command.
Option FormOption(std::string help, std::function<void(bool missingNumber)> set);
Option MixedOption(std::string help, std::function<void(bool left, bool right)> set);

// What a job's options said about what a sheet code holds; none: not given.
struct GivenSheetSettings {
  ChoiceOverrides choices;
  std::optional<std::int16_t> pages;
  std::optional<bool> missingNumber;
  std::optional<std::pair<bool, bool>> mixed;  // left, right
};

// The first given option that asks for another sheet than the code holds,
// as the usage error that names it; empty when none does. An option that
// cannot change what the sheet shows (--mixed on a proper sheet) agrees.
std::string CodeContradiction(const JobSeed& seed, const GivenSheetSettings& given);

// The settings a job of these options draws with, for a new code.
SheetSettings SettingsOfJob(const ProblemChoices& choices, bool missingNumber, bool mixedLeft,
                            bool mixedRight, std::int16_t pages);
