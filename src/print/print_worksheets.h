#pragma once

#include <cstdint>
#include <string>

#include "print/answer_sheet.h"
#include "records/job_settings.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
struct PrintOrigin;

// How a job prints: what the screens ask before its pages go out.
struct PrintChoices {
  bool missingNumber = false;  // the missing-number form instead of the plain one
  bool mixedLeft = false;      // improper first fractions as mixed fractions
  bool mixedRight = false;     // the same for the second fractions
  AnswerSheetChoice answers = AnswerSheetChoice::kAsk;
  // Results only, or the working of every problem.
  AnswerStyle answerStyle = AnswerStyle::kPlain;
};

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
PrintChoices OfferedChoices(const WorksheetFormat& format, const ProblemSet& problems,
                            PrintChoices wanted);

// Asks the form question and the mixed-fraction questions in the caller's
// print box, as far as they apply; leaves the answer sheet to be asked. The
// answer style is the machine's (KALVOR2.INI).
PrintChoices AskPrintChoices(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                             const PrintOrigin& origin);

// Prints the worksheet pages of the problem set and then the answer sheet as
// one print job with the given choices, in the print boxes and under the
// dialogs of the caller, and closes the print area. The job's seed goes to
// the printer as a note on the job.
void RunPrintJob(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                 const PrintOrigin& origin, const PrintChoices& choices);

// The screens' print job: asks the choices, then runs the job.
void PrintWorksheets(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                     const PrintOrigin& origin);

// Draws the question whether the side ("left" or "right") prints improper
// fractions as mixed fractions; the caller takes the Y/N answer.
void AskMixedFraction(Machine& m, const PrintOrigin& origin, const std::string& side);
