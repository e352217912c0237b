// The problem choices that print and export may change for one job, with
// the same options, words and help in both.
#pragma once

#include <optional>
#include <vector>

#include "cli/options.h"
#include "records/job_settings.h"

// What the options said; a choice they left alone stays as KALVOR2.INI says.
struct ChoiceOverrides {
  std::optional<DenominatorChoice> denominators;
  std::optional<bool> properOnly;
  std::optional<bool> noWhole;
};

// --denominators, --proper/--improper and --no-whole/--whole, applied to into.
std::vector<Option> ChoiceOptions(ChoiceOverrides& into);

// The defaults with what the options changed.
ProblemChoices WithOverrides(ProblemChoices defaults, const ChoiceOverrides& overrides);
