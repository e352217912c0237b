#include "problems/offered_look.h"

#include <algorithm>

#include "problems/job_problems.h"
#include "records/problem_type.h"

bool MissingNumberFormOffered(const WorksheetFormat& format) {
  if (TypeOf(format) == ProblemType::kComparison) return false;
  // With 5 across the problems stand 14 columns apart, and a missing-number
  // problem with a two-digit number is wider than that: it would push the
  // rest of its row onto a new line and every later page off its sheet. Such
  // a job is offered only the plain form.
  const auto& d = format.digits;
  const bool twoDigits = d[1] == 2 || d[2] == 2 || d[3] == 2 || d[4] == 2;
  return !(std::clamp<int>(format.acrossCount, 3, 5) == 5 && twoDigits);
}

MixedQuestions MixedQuestionsAsked(const WorksheetFormat& format, const ProblemSet& problems) {
  bool improperFirst = false;
  bool improperSecond = false;
  for (const JobProblem& p : JobProblems(format, problems)) {
    improperFirst = improperFirst || p.drawn.n1 > p.drawn.d1;
    improperSecond = improperSecond || p.drawn.n2 > p.drawn.d2;
  }
  const auto& d = format.digits;
  return {.left = improperFirst && !(d[1] == 1 && d[3] == 2),
          .right = improperSecond && !(d[2] == 1 && d[4] == 2)};
}

JobLook OfferedChoices(const WorksheetFormat& format, const ProblemSet& problems, JobLook wanted) {
  JobLook offered = wanted;
  offered.missingNumber = wanted.missingNumber && MissingNumberFormOffered(format);
  const MixedQuestions asked =
      offered.missingNumber ? MixedQuestions{} : MixedQuestionsAsked(format, problems);
  offered.mixedLeft = wanted.mixedLeft && asked.left;
  offered.mixedRight = wanted.mixedRight && asked.right;
  return offered;
}
