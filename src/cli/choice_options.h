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
