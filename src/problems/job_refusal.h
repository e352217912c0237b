// Why a job of a format cannot be drawn, in one table for every front end:
// the screens say it on the bottom row, print and export on standard error
// with their exit status, each with the same cause in the same words for the
// same format, choices and number of problems.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/job_settings.h"
#include "records/worksheet_format.h"

enum class JobRefusalKind {
  // The record holds values no worksheet can be drawn from (a data file
  // written outside the program).
  kCannotBeDrawn,
  // The ranges cannot keep the problem choices (ChoicesConflict).
  kChoicesConflict,
  // The ranges allow fewer distinct problems than a version needs
  // (DistinctShortfall).
  kDistinctShortfall,
};

struct JobRefusal {
  JobRefusalKind kind = JobRefusalKind::kCannotBeDrawn;
  // What stands in the way, in a few words that fit the screens' bottom row:
  // "invalid ranges or layout", "denominators fixed at 3 cannot be unlike".
  std::string reason;

  // The sentence about the format that could not be done: format is what
  // it is called ("This format", "the format \"Weekly\""), done what the job
  // would have done ("printed", "exported").
  std::string Sentence(std::string_view format, std::string_view done) const;
  // The screens' bottom row: the sentence about "This format" where the row
  // holds it, else the reason alone.
  std::string ScreenText() const;
};

// The format alone, before a job's choices are known.
std::optional<JobRefusal> JobRefusalOf(const WorksheetFormat& format);
// The first refusal of a job of the format with the choices that needs
// `wanted` problems in each version (0: not known yet, which no shortfall
// refuses); none when it can be drawn.
std::optional<JobRefusal> JobRefusalOf(const WorksheetFormat& format, const ProblemChoices& choices,
                                       std::uint64_t wanted = 0);
