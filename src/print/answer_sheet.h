// The answer sheet that ends every print job: one answer page per worksheet
// page, in one of three layouts.
#pragma once

#include <cstdint>
#include <string>

#include "records/job_look.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
class PrinterStream;
struct PrintOrigin;

enum class AnswerLayout {
  kPlain,          // fraction, mixed or whole number, decimal, rule
  kComparison,     // the sign of each problem
  kMissingNumber,  // the missing second numerator of each problem
};

// The set-paper-again prompt; the caller reads Enter or Esc.
void ShowPrintAnswersPrompt(Machine& m, int top, int left, int width, int height, int frameColor,
                            int boxColor);

// Whether the answer sheet is to print: asked at the set-paper-again prompt
// (Enter yes, Esc no) unless the choice was made beforehand.
bool AnswerSheetWanted(Machine& m, const PrintOrigin& origin, AnswerSheetChoice choice);

// Offers the answer sheet (unless the choice was made beforehand) and prints
// it through the job's stream. Returns when all pages are out, when the user
// declined at the prompt or when a printer step was given up.
// versionCode: a class set's version code for every page header, or empty.
void PrintAnswerSheet(Machine& m, PrinterStream& out, const WorksheetFormat& format,
                      const ProblemSet& problems, const PrintOrigin& origin, AnswerLayout layout,
                      AnswerSheetChoice choice = AnswerSheetChoice::kAsk,
                      const std::string& versionCode = {});

// numerator / denominator as a single-precision quotient with 7 significant
// digits: "2", ".5", "2.916667", "8.333334E-02".
std::string DecimalText(std::int16_t numerator, std::int16_t denominator);
