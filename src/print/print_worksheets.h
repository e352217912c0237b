#pragma once

#include <cstdint>
#include <string>

#include "print/answer_sheet.h"
#include "records/job_look.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
struct PrintOrigin;
class PrinterStream;

// Asks the form question and the mixed-fraction questions in the caller's
// print box, as far as they apply; leaves the answer sheet to be asked. The
// answer style is the machine's (KALVOR2.INI).
JobLook AskPrintChoices(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                        const PrintOrigin& origin);

// Prints the worksheet pages of the problem set and then the answer sheet as
// one print job with the given choices, in the print boxes and under the
// dialogs of the caller, and closes the print area. The job's seed goes to
// the printer as a note on the job.
void RunPrintJob(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                 const PrintOrigin& origin, const JobLook& choices);

// The worksheet pages of one set of problems through the job's stream, the
// choices as offered (see OfferedChoices). Returns false when the job was
// given up. versionCode: a class set's version code on every page, or empty.
bool PrintWorksheetPages(Machine& m, PrinterStream& out, const WorksheetFormat& format,
                         const ProblemSet& problems, const JobLook& choices,
                         const PrintOrigin& origin, const std::string& versionCode = {});

// The answer pages of one set of problems: the plain answer sheet or the
// worked answers, as the choices say (asked at the set-paper-again prompt
// when they say so). versionCode as for the worksheet pages.
void PrintAnswerPages(Machine& m, PrinterStream& out, const WorksheetFormat& format,
                      const ProblemSet& problems, const PrintOrigin& origin, const JobLook& choices,
                      const std::string& versionCode = {});

// The answer layout that goes with the format and the chosen form.
AnswerLayout AnswerLayoutFor(const WorksheetFormat& format, const JobLook& choices);

// The screens' print job: asks the choices, then runs the job.
void PrintWorksheets(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                     const PrintOrigin& origin);

// Draws the question whether the side ("left" or "right") prints improper
// fractions as mixed fractions; the caller takes the Y/N answer.
void AskMixedFraction(Machine& m, const PrintOrigin& origin, const std::string& side);
