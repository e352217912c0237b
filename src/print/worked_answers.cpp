/*
 * Turns solved problems into the slash-form answer pages. PrintWorkedAnswerPages walks the
 * worksheet pages and asks WorkedAnswerPage for each page's answers. WorkedAnswerPage picks that
 * page's problems, solves each and passes the solution through ClassicWorkedPieces.
 * WorkedAnswerLines then wraps the pieces into numbered lines no wider than column 79. The
 * printing loop lays each problem's lines whole onto 66-line sheets, padding every sheet to its
 * end with empty lines.
 */
#include "print/worked_answers.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "print/print_frame.h"
#include "print/printer_stream.h"
#include "problems/job_problems.h"
#include "problems/problem_signs.h"
#include "records/machine.h"
#include "records/problem_type.h"
#include "screen/text.h"

namespace {
// The printer takes no line beyond this column.
constexpr std::size_t kLastColumn = 79;
// The numbered lines start where the answer header's words start.
constexpr int kMargin = 5;
// The lines that carry a problem on stand this far in.
constexpr int kContinuationIndent = 13;
// A started page counts its header as four lines already used, so 62 lines are left for answers.
constexpr int kPageLines = 66;
constexpr int kHeaderLines = 4;

std::string Slash(std::int32_t numerator, std::int32_t denominator) {
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

// Each step becomes one piece, so a line can break after any step.
std::vector<std::string> Pieces(const std::vector<Step>& steps) {
  std::vector<std::string> pieces;
  pieces.reserve(steps.size());
  for (const Step& step : steps) pieces.push_back(ClassicStep(step));
  return pieces;
}
}  // namespace

std::string ClassicTerm(const Term& term) {
  switch (term.kind) {
    case TermKind::kWhole: return std::to_string(term.whole);
    case TermKind::kFraction:
      if (term.missingNumerator) return "?/" + std::to_string(term.denominator);
      return Slash(term.numerator, term.denominator);
    case TermKind::kMixed:
      return std::to_string(term.whole) + " " + Slash(term.numerator, term.denominator);
    // Four factors are read, so a product term must hold at least four. For example, {2, 3, 3, 4}
    // gives "(2 x 3)/(3 x 4)" with the printed times sign.
    case TermKind::kProduct: {
      const auto& f = term.factors;
      const std::string times = " " + SignText(SignKind::kTimes, SignStyle::kPrinted) + " ";
      return "(" + std::to_string(f[0]) + times + std::to_string(f[1]) + ")/(" +
             std::to_string(f[2]) + times + std::to_string(f[3]) + ")";
    }
    case TermKind::kSign: return SignText(term.sign, SignStyle::kPrinted);
  }
  // Reached only for a kind outside the listed ones; such a term prints as nothing.
  return {};
}

std::string ClassicStep(const Step& step) {
  std::string text;
  for (const Term& term : step) {
    // Terms are parted by one space, with none before the first.
    if (!text.empty()) text += " ";
    text += ClassicTerm(term);
  }
  return text;
}

std::vector<std::string> ClassicWorkedPieces(const WorkedSolution& s) {
  switch (s.form) {
    case SolutionForm::kComparison:
      // With three steps or more, the comparison is kept as a single piece, so the line never
      // breaks inside "problem:  working,  so result".
      if (s.steps.size() < 3) return Pieces(s.steps);
      return {ClassicStep(s.steps[0]) + ":  " + ClassicStep(s.steps[1]) + ",  so " +
              ClassicStep(s.steps[2])};
    case SolutionForm::kMissingNumber: {
      // The printed problem, how the number is found, then the problem
      // worked with the number in place.
      std::vector<std::string> pieces = Pieces(s.finding);
      // An empty finding still gets one piece, so the problem text has somewhere to go in front.
      if (pieces.empty()) pieces.emplace_back();
      pieces.front() = ClassicStep(s.problem) + ":  " + pieces.front();
      std::vector<std::string> worked = Pieces(s.steps);
      if (worked.empty()) worked.emplace_back();
      // The found number and the first worked step join the last finding piece. When the finding
      // has one piece, that piece already holds the problem in front.
      pieces.back() += ",  so ? = " + std::to_string(s.missing) + ":  " + worked.front();
      pieces.insert(pieces.end(), worked.begin() + 1, worked.end());
      return pieces;
    }
    // An equation's steps are joined as they stand, by the plain Pieces below.
    case SolutionForm::kEquation: break;
  }
  return Pieces(s.steps);
}

std::string ClassicWorkedText(const WorkedSolution& s) {
  std::string text;
  for (const std::string& piece : ClassicWorkedPieces(s)) {
    if (!text.empty()) text += " = ";
    text += piece;
  }
  return text;
}

std::vector<std::string> WorkedAnswerLines(int number, const std::vector<std::string>& pieces) {
  const std::string joint = " = ";
  std::vector<std::string> lines;
  // The first line starts with five blanks, then the number, a full stop and two spaces.
  std::string line = Blanks(kMargin) + std::to_string(number) + ".  ";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // The first piece always stays on the numbered line, however long, since no break comes before
    // it.
    if (i == 0) {
      line += pieces[i];
    } else if (line.size() + joint.size() + pieces[i].size() + (i + 1 < pieces.size() ? 2 : 0) <=
               kLastColumn) {
      // A piece with more behind it keeps room for the " =" that a break
      // would leave at the end of its line.
      line += joint + pieces[i];
    } else {
      // A break happens, for example, when the line holds 70 characters, the piece 6 and more
      // follow: 70 + 3 + 6 + 2 = 81 > 79. The last piece needs no room for " =", so 70 + 3 + 6 =
      // 79 would fit.
      lines.push_back(line + " =");
      line = Blanks(kContinuationIndent) + pieces[i];
    }
  }
  lines.push_back(line);
  return lines;
}

std::vector<std::vector<std::string>> WorkedAnswerPage(const WorksheetFormat& format,
                                                       const ProblemSet& problems, int page,
                                                       const JobLook& form) {
  const ProblemType type = TypeOf(format);
  std::vector<std::vector<std::string>> answers;
  if (type == ProblemType::kUnknown) return answers;
  // An out-of-range page is pulled into 1 to 5, so page 0 shows page 1's answers.
  const int wanted = std::clamp(page, 1, 5);
  // Numbers restart at 1 on each worksheet page.
  int number = 0;
  for (const JobProblem& p : JobProblems(format, problems, form)) {
    if (p.page != wanted) continue;
    const DrawnProblem& drawn = p.drawn;
    // Not one a format that can be drawn makes: no working to show.
    if (drawn.d1 <= 0 || drawn.d2 <= 0 || drawn.n1 <= 0 || drawn.n2 <= 0) continue;
    // The number grows only for a problem that is shown, so skipped problems leave no gap in the
    // numbering.
    answers.push_back(
        WorkedAnswerLines(++number, ClassicWorkedPieces(SolveProblem(type, drawn, form))));
  }
  return answers;
}

bool PrintWorkedAnswerPages(Machine& m, PrinterStream& out, const WorksheetFormat& format,
                            const ProblemSet& problems, const PrintOrigin& origin,
                            const JobLook& form, const std::string& versionCode) {
  // Every worksheet page gets at least one answer sheet with its own header, even when it has no
  // answers.
  for (int page = 1; page <= JobGridOf(format, problems).pages; ++page) {
    // A result of 1 from starting a page ends all printing with false.
    if (StartPrintedPage(m, out, format.problemType, page, PageKind::kAnswer, origin,
                         versionCode) == 1) {
      return false;
    }
    int used = kHeaderLines;
    for (const std::vector<std::string>& answer : WorkedAnswerPage(format, problems, page, form)) {
      // For example, with 60 lines used, a 7-line answer would reach 67, so six empty lines finish
      // the sheet and a fresh header is started.
      if (used + static_cast<int>(answer.size()) > kPageLines) {
        // The problem goes whole onto a fresh sheet under the same header.
        for (; used < kPageLines; ++used) out.EndLine();
        if (StartPrintedPage(m, out, format.problemType, page, PageKind::kAnswer, origin,
                             versionCode) == 1) {
          return false;
        }
        used = kHeaderLines;
      }
      for (const std::string& line : answer) {
        out.PrintText(line);
        out.EndLine();
        ++used;
      }
      // The abort is checked after each problem, and the sheet is left as it stands.
      if (m.AbortFlag == AbortState::kAbandoned) return false;
    }
    // Not checked: the next page's header starts afresh.
    for (; used < kPageLines; ++used) out.EndLine();
  }
  return true;
}
