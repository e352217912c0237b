#include "print/print_worksheets.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "print/answer_sheet.h"
#include "print/job_name.h"
#include "print/job_notice.h"
#include "print/modern_job.h"
#include "print/print_frame.h"
#include "print/printer_stream.h"
#include "print/worked_answers.h"
#include "problems/job_problems.h"
#include "problems/offered_look.h"
#include "records/machine.h"
#include "records/problem_type.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {

// The single-key yes/no answer: only Y and N count, in either case.
bool AskedYes(Machine& m) {
  for (;;) {
    const std::string k = key::Upper(m.keyboard.ReadKey());
    if (k == "Y") return true;
    if (k == "N") return false;
  }
}

// The box of a yes/no question about the printed form, left in its text
// colours.
void DrawQuestionBox(TextScreen& s, int left) {
  DrawBox(s, 16, left, 25, 6, pc_color::kBlue, pc_color::kCyan);
  s.SetColors(pc_color::kBlack, pc_color::kCyan);
}

// The example under a question, on three rows: numerators, the line after
// "e.g.", denominators.
void WriteExample(TextScreen& s, int left, std::string_view numerators, std::string_view line,
                  std::string_view denominators) {
  s.MoveCursor(19, left + 8);
  s.WriteText(numerators);
  s.MoveCursor(20, left + 2);
  s.WriteText("e.g. ");
  s.WriteText(line);
  s.MoveCursor(21, left + 8);
  s.WriteText(denominators);
}

void AskPrintAsShown(Machine& m, int left) {
  TextScreen& s = m.screen;
  DrawQuestionBox(s, left);
  s.MoveCursor(17, left + 3);
  s.WriteText("Print as shown Y/N ?");
  WriteExample(s, left, " 2   ?   5", "  - + - = -", " 3   6   6");
}

}  // namespace

void AskMixedFraction(Machine& m, const PrintOrigin& origin, const std::string& side) {
  TextScreen& s = m.screen;
  const int left = origin.boxColumn;
  DrawQuestionBox(s, left);
  s.MoveCursor(17, left + 1);
  s.WriteText("Print ");
  s.SetColors(pc_color::kCyan, pc_color::kBlue);
  s.WriteText(side);
  s.SetColors(pc_color::kBlack, pc_color::kCyan);
  s.WriteText(" fraction as");
  s.MoveCursor(18, left + 1);
  s.WriteText("a mixed fraction Y/N ?");
  WriteExample(s, left, " 9     4", "  - = 1 -", " 5     5");
}

namespace {

int DigitCount(long value) {
  if (value < 0) value = -value;
  int count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// w(x): the digits of x and the blank in front of them.
int Width(long value) { return DigitCount(value) + 1; }

std::string Bar(int dashes) { return Repeat('-', dashes); }

// Everything about a job that stays fixed while its pages print.
struct Job {
  const WorksheetFormat& format;
  const ProblemSet& problems;
  JobGrid grid;
  // The problems in reading order, as the look shows them.
  std::vector<JobProblem> shown;
  bool comparison;
  // The pads that stand a one-digit number under or over the right-hand
  // digit of a two-digit one.
  int l1;
  int r1;
  int l3;
  int r3;
  int lb;
  int rb;

  const JobProblem& At(int page, int row, int column) const {
    return shown[static_cast<std::size_t>(((page - 1) * grid.down + row - 1) * grid.across +
                                          column - 1)];
  }
};

// One problem's part of a line in the plain form. Returns false when the job
// is to stop (the check behind the numerator line of two plain fractions).
bool PrintPlainPart(Machine& m, PrinterStream& out, const Job& job, const JobProblem& problem,
                    int line) {
  const DrawnProblem& p = problem.drawn;
  // A side shown mixed: its whole part and the numerator beside it.
  const bool first = problem.first.whole != 0;
  const bool second = problem.second.whole != 0;
  const std::int16_t w1 = problem.first.whole;
  const std::int16_t m1 = problem.first.numerator;
  const std::int16_t w2 = problem.second.whole;
  const std::int16_t m2 = problem.second.numerator;
  const int field3 = job.format.digits[3];
  const int field4 = job.format.digits[4];
  // A one-digit remainder over a two-digit denominator stands one further in.
  const int lm = (field3 == 2 && DigitCount(m1) == 1) ? 1 : 0;
  const int rm = 1 + ((field4 == 2 && DigitCount(m2) == 1) ? 1 : 0);
  switch (line) {
    case 1:
      if (first) {
        out.PrintBlanks(Width(w1) + lm);
        out.PrintNumber(m1);
      } else {
        out.PrintBlanks(job.l1);
        out.PrintNumber(p.n1);
      }
      if (second) {
        out.PrintBlanks(Width(w2) + rm);
        out.PrintNumber(m2);
      } else {
        out.PrintBlanks(job.r1);
        out.PrintNumber(p.n2);
      }
      if (!first && !second && m.AbortFlag == AbortState::kAbandoned) return false;
      break;
    case 2:
      if (first) {
        out.PrintNumber(w1);
        out.PrintText(Bar(field3));
      } else {
        out.PrintBlanks(2);
        out.PrintText(Bar(job.lb));
      }
      out.PrintBlanks(1);
      out.PrintText(job.problems.operatorSign);
      if (second) {
        out.PrintNumber(w2);
        out.PrintText(Bar(field4));
      } else {
        out.PrintBlanks(1);
        out.PrintText(Bar(job.rb));
      }
      if (!job.comparison) out.PrintText(" =");
      break;
    default:
      if (first) {
        out.PrintBlanks(Width(w1));
      } else {
        out.PrintBlanks(job.l3);
      }
      out.PrintNumber(p.d1);
      if (second) {
        out.PrintBlanks(Width(w2) + 1);
      } else {
        out.PrintBlanks(job.r3);
      }
      out.PrintNumber(p.d2);
      break;
  }
  return true;
}

// One problem's part of a line in the missing-number form: the second
// numerator left blank, the answer behind the "=".
void PrintMissingNumberPart(PrinterStream& out, const Job& job, const JobProblem& problem,
                            int line) {
  const DrawnProblem& p = problem.drawn;
  const std::int16_t a = problem.answerNumerator;
  const std::int16_t b = problem.answerDenominator;
  const int k = std::max(DigitCount(a), DigitCount(b));
  switch (line) {
    case 1:
      out.PrintBlanks(job.l1);
      out.PrintNumber(p.n1);
      out.PrintBlanks(job.r1);
      out.PrintBlanks(Width(p.n2));
      out.PrintBlanks(k - DigitCount(a) + 2);
      out.PrintNumber(a);
      break;
    case 2:
      out.PrintBlanks(2);
      out.PrintText(Bar(job.lb));
      out.PrintBlanks(1);
      out.PrintText(job.problems.operatorSign);
      out.PrintBlanks(1);
      out.PrintText(Bar(job.rb));
      out.PrintBlanks(1);
      out.PrintText("=");
      out.PrintBlanks(1);
      out.PrintText(Bar(k));
      break;
    default:
      out.PrintBlanks(job.l3);
      out.PrintNumber(p.d1);
      out.PrintBlanks(job.r3);
      out.PrintNumber(p.d2);
      out.PrintBlanks(k - DigitCount(b) + 1);
      out.PrintNumber(b);
      break;
  }
}

// Prints every worksheet page. Returns false when the job was given up.
bool PrintPages(Machine& m, PrinterStream& out, const Job& job, bool missingNumber,
                const PrintOrigin& origin, const std::string& versionCode) {
  const Spacing spacing = PageSpacing(job.grid.down);
  const int step = 72 / job.grid.across;
  for (int page = 1; page <= job.grid.pages; ++page) {
    if (StartPrintedPage(m, out, job.format.problemType, page, PageKind::kWorksheet, origin,
                         versionCode) == 1) {
      return false;
    }
    for (int row = 1; row <= job.grid.down; ++row) {
      for (int line = 1; line <= 3; ++line) {
        for (int column = 1; column <= job.grid.across; ++column) {
          // The first move of lines 1 and 2 also ends the line before.
          out.MoveToColumn(step * (column - 1) + 6);
          if (m.AbortFlag == AbortState::kAbandoned) return false;
          const JobProblem& p = job.At(page, row, column);
          if (missingNumber) {
            PrintMissingNumberPart(out, job, p, line);
          } else if (!PrintPlainPart(m, out, job, p, line)) {
            return false;
          }
        }
      }
      out.EndLine();
      for (int i = 0; i < spacing.afterRow; ++i) {
        out.EndLine();
        if (m.AbortFlag == AbortState::kAbandoned) return false;
      }
    }
    // Not checked: the next page's header starts afresh.
    for (int i = 0; i < spacing.worksheetEnd; ++i) out.EndLine();
  }
  return true;
}

Job MakeJob(const WorksheetFormat& format, const ProblemSet& problems, const JobLook& look) {
  const auto& d = format.digits;
  return Job{
      .format = format,
      .problems = problems,
      .grid = JobGridOf(format, problems),
      .shown = JobProblems(format, problems, look),
      .comparison = TypeOf(format) == ProblemType::kComparison,
      .l1 = (d[1] == 1 && d[3] == 2) ? 2 : 1,
      .r1 = (d[2] == 1 && d[4] == 2) ? 2 : 1,
      .l3 = (d[1] == 2 && d[3] == 1) ? 2 : 1,
      .r3 = (d[2] == 2 && d[4] == 1) ? 2 : 1,
      .lb = (d[1] == 2 || d[3] == 2) ? 2 : 1,
      .rb = (d[2] == 2 || d[4] == 2) ? 2 : 1,
  };
}

}  // namespace

bool PrintWorksheetPages(Machine& m, PrinterStream& out, const WorksheetFormat& format,
                         const ProblemSet& problems, const JobLook& choices,
                         const PrintOrigin& origin, const std::string& versionCode) {
  return PrintPages(m, out, MakeJob(format, problems, choices), choices.missingNumber, origin,
                    versionCode);
}

void PrintAnswerPages(Machine& m, PrinterStream& out, const WorksheetFormat& format,
                      const ProblemSet& problems, const PrintOrigin& origin, const JobLook& choices,
                      const std::string& versionCode) {
  if (choices.answerStyle != AnswerStyle::kWorked) {
    PrintAnswerSheet(m, out, format, problems, origin, AnswerLayoutFor(format, choices),
                     choices.answers, versionCode);
    return;
  }
  if (!AnswerSheetWanted(m, origin, choices.answers)) return;
  ShowPrintStatus(m);
  PrintWorkedAnswerPages(m, out, format, problems, origin, choices, versionCode);
}

AnswerLayout AnswerLayoutFor(const WorksheetFormat& format, const JobLook& choices) {
  if (TypeOf(format) == ProblemType::kComparison) return AnswerLayout::kComparison;
  return choices.missingNumber ? AnswerLayout::kMissingNumber : AnswerLayout::kPlain;
}

JobLook AskPrintChoices(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                        const PrintOrigin& origin) {
  JobLook choices;
  choices.answerStyle = m.jobSettings.answers;
  if (MissingNumberFormOffered(format)) {
    AskPrintAsShown(m, origin.boxColumn);
    choices.missingNumber = AskedYes(m);
  }
  if (!choices.missingNumber) {
    const MixedQuestions asked = MixedQuestionsAsked(format, problems);
    if (asked.left) {
      AskMixedFraction(m, origin, "left");
      choices.mixedLeft = AskedYes(m);
    }
    if (asked.right) {
      AskMixedFraction(m, origin, "right");
      choices.mixedRight = AskedYes(m);
    }
  }
  return choices;
}

void RunPrintJob(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                 const PrintOrigin& origin, const JobLook& wanted) {
  if (PrintsModernPages(m)) {
    const std::string change =
        RunModernJob(m, format, {ClassVersion{{}, problems}}, origin, wanted, KeysPlace::kAfter,
                     "seed " + std::to_string(problems.seed));
    NoticeJobEnd(m, false, change);
    return;
  }
  // Nothing prints in a layout that the screens would not have offered.
  const JobLook choices = OfferedChoices(format, problems, wanted);
  PrinterStream out(m, origin.dialogs);
  m.AbortFlag = AbortState::kNone;
  ShowPrintStatus(m);
  PrintJob printJob(m, origin.dialogs);
  // The seed goes with the job, so that a lost sheet can be drawn again.
  if (printJob.Begun()) {
    m.printer.NoteJob("seed " + std::to_string(problems.seed));
    m.printer.NameJob(JobFileStem(format.name));
  }
  if (printJob.Begun() && PrintWorksheetPages(m, out, format, problems, choices, origin)) {
    ClearPrintStatus(m);
    PrintAnswerPages(m, out, format, problems, origin, choices);
  }
  printJob.Finish();
  ClosePrintArea(m, origin);
  NoticeJobEnd(m, ModernFallsBackToClassic(m));
}

void PrintWorksheets(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                     const PrintOrigin& origin) {
  RunPrintJob(m, format, problems, origin, AskPrintChoices(m, format, problems, origin));
}
