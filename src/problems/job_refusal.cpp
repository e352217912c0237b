/*
 * Turns the checks a job must pass into one JobRefusal for all front ends. The format is checked
 * before the choices, then the distinct count, and only the first failure is reported.
 */
#include "problems/job_refusal.h"

#include "problems/distinct_problems.h"
#include "problems/problem_choices.h"
#include "problems/problem_core.h"

// Example: ("This format", "printed") with kCannotBeDrawn gives "This format holds invalid ranges
// or layout and cannot be printed".
std::string JobRefusal::Sentence(std::string_view format, std::string_view done) const {
  const std::string subject(format);
  if (kind == JobRefusalKind::kCannotBeDrawn) {
    return subject + " holds " + reason + " and cannot be " + std::string(done);
  }
  return subject + " cannot be " + std::string(done) + " with these choices: " + reason;
}

std::string JobRefusal::ScreenText() const {
  // The other kinds show only their reason, since a whole sentence would not fit the bottom row.
  if (kind == JobRefusalKind::kCannotBeDrawn) return Sentence("This format", "printed");
  return reason;
}

std::optional<JobRefusal> JobRefusalOf(const WorksheetFormat& format) {
  if (!FormatCanBeDrawn(format))
    return JobRefusal{JobRefusalKind::kCannotBeDrawn, "invalid ranges or layout"};
  return std::nullopt;
}

std::optional<JobRefusal> JobRefusalOf(const WorksheetFormat& format, const ProblemChoices& choices,
                                       std::uint64_t wanted) {
  // Checked first because ChoicesConflict and the tables behind it require a format that passes
  // FormatCanBeDrawn.
  if (std::optional<JobRefusal> refusal = JobRefusalOf(format)) return refusal;
  if (std::string conflict = ChoicesConflict(format, choices); !conflict.empty()) {
    return JobRefusal{JobRefusalKind::kChoicesConflict, std::move(conflict)};
  }
  if (std::string shortfall = DistinctShortfall(format, wanted, choices); !shortfall.empty()) {
    return JobRefusal{JobRefusalKind::kDistinctShortfall, std::move(shortfall)};
  }
  return std::nullopt;
}
