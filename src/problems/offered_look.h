// What look the screens offer for a job's problems: the missing-number form
// and the mixed-fraction questions, each only where the page has room for
// it and the problems call for it. Every job holds its wanted look to these
// rules, whoever asked, so the command line prints no layout the screens
// would have refused.
#pragma once

#include "records/job_look.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

// Whether the screens offer the missing-number form for the format: not for
// "Comparison", nor with 5 across and a two-digit number.
bool MissingNumberFormOffered(const WorksheetFormat& format);

// Which mixed-fraction questions the screens ask for these problems in the
// plain form: a side is asked when one of its fractions is improper and its
// digits allow one.
struct MixedQuestions {
  bool left = false;
  bool right = false;
};
MixedQuestions MixedQuestionsAsked(const WorksheetFormat& format, const ProblemSet& problems);

// The wanted choices as the screens could have made them: a form or a mixed
// side that they would not offer prints as if answered "N". The answer-sheet
// choice stays as it is.
JobLook OfferedChoices(const WorksheetFormat& format, const ProblemSet& problems, JobLook wanted);
