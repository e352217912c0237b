// How a job shows its problems and its answers: what the screens ask before
// the pages go out (or the command line takes from its options) and the
// answer style of the job's settings. One record carries it from the asking
// to every page that shows it: the classic worksheet and answer pages, the
// worked answers, the modern worksheets and keys.
#pragma once

#include "records/job_settings.h"

// Whether the answer sheet follows the worksheet pages. The screens ask at
// the set-paper-again prompt once the pages are out; a job started without a
// screen knows beforehand.
enum class AnswerSheetChoice { kAsk, kPrint, kSkip };

struct JobLook {
  // The missing-number form: a box in place of the second numerator, the
  // answer shown behind the "=".
  bool missingNumber = false;
  bool mixedLeft = false;   // improper first fractions as a whole part and a fraction
  bool mixedRight = false;  // the same for the second fractions
  AnswerSheetChoice answers = AnswerSheetChoice::kAsk;
  // Results only, or the working of every problem.
  AnswerStyle answerStyle = AnswerStyle::kPlain;

  bool Worked() const { return answerStyle == AnswerStyle::kWorked; }
};
