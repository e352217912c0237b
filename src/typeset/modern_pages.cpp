#include "typeset/modern_pages.h"

#include <algorithm>
#include <cmath>

#include "problems/answer_text.h"
#include "problems/job_problems.h"
#include "problems/problem_signs.h"
#include "problems/worked_solution.h"
#include "records/page_canvas.h"
#include "records/problem_type.h"
#include "screen/shown_text.h"
#include "screen/text.h"
#include "typeset/sheet_grid.h"

namespace {

constexpr double kMargin = 36.0;
constexpr double kTitleSize = 20.0;
constexpr double kHeaderSize = 12.0;
// The problem numbers, in bold, and the room between a number and its
// problem; together with the gap between columns and the answer room they
// are kept tight enough that four plain one-digit problems stand across
// Letter and A4 paper at more than the least size.
constexpr double kNumberSize = 9.0;
constexpr double kLabelPad = 3.0;
constexpr double kColumnGap = 10.0;
constexpr double kKeySize = 14.0;
constexpr double kDecimalSize = 11.0;
constexpr double kTitleBaseline = kMargin + 20.0;
constexpr double kNameBaseline = kMargin + 48.0;
constexpr double kHeaderRule = kMargin + 58.0;
constexpr double kBodyTop = kMargin + 78.0;

// Heights in the proportional face, as parts of its size: digits stand
// 0.73 high; the plus, minus and equals signs are centred 0.36 above the
// baseline, so a sign set on that line stands level with a fraction bar.
constexpr double kDigitHeight = 0.73;
constexpr double kSignCentre = 0.36;

std::string LabelLetter(const WorksheetFormat& format) {
  return format.problemType.empty() ? "?" : format.problemType.substr(0, 1);
}

// Lays out and draws one problem from left to right at a size; with draw
// false it only measures, so that every problem of a version has its width
// before the grid is planned.
class ProblemSetter {
 public:
  ProblemSetter(PageCanvas& canvas, ProblemType type, const JobLook& look, double size)
      : c_(canvas),
        type_(type),
        look_(look),
        sign_(OperationText(type, SignStyle::kTypeset)),
        size_(size) {}

  double Height() const { return 2 * Digit() + 2 * Gap() + Bar(); }

  // The problem with its top at top; returns its width.
  double Set(const JobProblem& p, double x, double top, bool draw) {
    draw_ = draw;
    top_ = top;
    const double start = x;
    x += Side(p.first, false, x);
    if (type_ == ProblemType::kComparison) {
      // The blank where the pupil writes <, = or >.
      const double blank = 1.8 * size_;
      if (draw_) c_.Rule(x + 0.3 * size_, SignBaseline() + 2.0, blank - 0.6 * size_, 0.8);
      x += blank;
    } else {
      x += Sign(sign_, x);
    }
    x += Side(p.second, look_.missingNumber, x);
    if (type_ != ProblemType::kComparison) {
      x += Sign("=", x);
      if (look_.missingNumber) x += Result(p.answerNumerator, p.answerDenominator, x);
    }
    return x - start;
  }

  // Room behind the "=" for the answer the pupil writes: as wide as that
  // answer set as the key gives it, a whole part beside a fraction. A
  // comparison's blank and the missing number's box are in the problem.
  double AnswerRoom(const JobProblem& p) {
    const int a = p.answerNumerator;
    const int b = p.answerDenominator;
    if (type_ == ProblemType::kComparison || look_.missingNumber || b <= 0) return 0.0;
    if (a % b == 0) return Width(std::to_string(a / b));
    const bool draw = draw_;
    draw_ = false;
    const double room = Side(a, b, true, false, 0.0);
    draw_ = draw;
    return room;
  }

 private:
  double Digit() const { return kDigitHeight * size_; }
  double Gap() const { return 0.2 * size_; }
  double Bar() const { return 0.055 * size_; }
  double BarTop() const { return top_ + Digit() + Gap(); }
  double SignBaseline() const { return BarTop() + Bar() / 2 + kSignCentre * size_; }

  double Width(const std::string& text) { return c_.TextWidth(text, size_, false); }

  double Sign(const std::string& sign, double x) {
    const double pad = 0.2 * size_;
    if (draw_) c_.Text(x + pad, SignBaseline(), sign, size_, false);
    return pad + Width(sign) + pad;
  }

  // The result the pupil works back from, written as the key writes an
  // answer: a whole number alone, above 1 a mixed number.
  double Result(int n, int d, double x) {
    if (d > 0 && n % d == 0) {
      const std::string whole = std::to_string(n / d);
      if (draw_) c_.Text(x, SignBaseline(), whole, size_, false);
      return Width(whole);
    }
    return Side(n, d, true, false, x);
  }

  // A fraction of the problem as the job shows it.
  double Side(const ShownFraction& f, bool missing, double x) {
    if (f.whole == 0) return Side(f.numerator, f.denominator, false, missing, x);
    return Side(f.whole * f.denominator + f.numerator, f.denominator, true, false, x);
  }

  // A fraction, or a whole part beside a proper fraction when the side is
  // written mixed and does not come out whole.
  double Side(int n, int d, bool mixed, bool missing, double x) {
    if (mixed && d > 0 && n > d && n % d != 0) {
      const std::string whole = std::to_string(n / d);
      if (draw_) c_.Text(x, SignBaseline(), whole, size_, false);
      const double w = Width(whole) + 0.1 * size_;
      return w + Fraction(std::to_string(n % d), std::to_string(d), false, x + w);
    }
    return Fraction(std::to_string(n), std::to_string(d), missing, x);
  }

  double Fraction(const std::string& top, const std::string& bottom, bool boxed, double x) {
    const double pad = 0.1 * size_;
    // A missing numerator is a box as wide as two digits.
    const double topWidth = boxed ? Width("00") + 0.25 * size_ : Width(top);
    const double inner = std::max(topWidth, Width(bottom));
    if (draw_) {
      const double numeratorBaseline = top_ + Digit();
      if (boxed) {
        c_.Box(x + pad + (inner - topWidth) / 2, numeratorBaseline - Digit() - 3.0, topWidth,
               Digit() + 5.0, 0.8);
      } else {
        c_.Text(x + pad + (inner - topWidth) / 2, numeratorBaseline, top, size_, false);
      }
      c_.Rule(x, BarTop(), inner + 2 * pad, Bar());
      c_.Text(x + pad + (inner - Width(bottom)) / 2, BarTop() + Bar() + Gap() + Digit(), bottom,
              size_, false);
    }
    return inner + 2 * pad;
  }

  PageCanvas& c_;
  ProblemType type_;
  JobLook look_;
  std::string sign_;
  double size_;
  bool draw_ = false;
  double top_ = 0.0;
};

// The title, the page label with the code, the Name, Date and Score line
// and a rule under them.
void SheetHeader(PageCanvas& c, const std::string& title, const std::string& label,
                 const std::string& code, int problems) {
  const double right = c.PageWidth() - kMargin;
  c.Text(kMargin, kTitleBaseline, title, kTitleSize, true);
  const std::string mark = code.empty() ? label : label + "   " + code;
  c.Text(right - c.TextWidth(mark, kHeaderSize, false), kTitleBaseline, mark, kHeaderSize, false);
  if (problems > 0) {
    c.Text(kMargin, kNameBaseline,
           "Name ________________________  Date ____________  Score ____ / " +
               std::to_string(problems),
           kHeaderSize, false);
  }
  c.Rule(kMargin, kHeaderRule, right - kMargin, 0.6);
}

int RowsThatFit(PageCanvas& c, double rowHeight, double gap) {
  return std::max(
      1, static_cast<int>((c.PageHeight() - kMargin - kBodyTop + gap) / (rowHeight + gap)));
}

}  // namespace

std::string ModernTitle(const WorksheetFormat& format) {
  switch (TypeOf(format)) {
    case ProblemType::kAddition: return "Adding fractions";
    case ProblemType::kSubtraction: return "Subtracting fractions";
    case ProblemType::kMultiplication: return "Multiplying fractions";
    case ProblemType::kDivision: return "Dividing fractions";
    case ProblemType::kComparison: return "Comparing fractions";
    case ProblemType::kUnknown: break;
  }
  return "Fractions";
}

namespace {

struct Layout {
  SheetGrid grid;
  std::vector<JobProblem> problems;
  double bodyHeight = 0.0;
  double labelWidth = 0.0;
};

Layout LayOut(PageCanvas& c, const WorksheetFormat& format, const ProblemSet& set,
              const JobLook& look) {
  Layout layout;
  layout.problems = JobProblems(format, set, look);
  // Widths grow with the size, so each problem is measured once, at 1 point.
  ProblemSetter unit(c, TypeOf(format), look, 1.0);
  GridRequest request;
  request.bodyWidth = c.PageWidth() - 2 * kMargin;
  request.bodyHeight = layout.bodyHeight = c.PageHeight() - kMargin - kBodyTop;
  request.across = std::clamp<int>(format.acrossCount, 3, 5);
  request.down = std::clamp<int>(format.downCount, 3, 10);
  for (const JobProblem& p : layout.problems) {
    request.cellEms.push_back(unit.Set(p, 0, 0, false) + unit.AnswerRoom(p));
  }
  request.rowEms = unit.Height();
  layout.labelWidth = request.labelWidth =
      c.TextWidth(std::to_string(layout.problems.size()) + ".", kNumberSize, true) + kLabelPad;
  request.columnGap = kColumnGap;
  layout.grid = PlanSheets(request);
  return layout;
}

}  // namespace

SheetGrid WorksheetGrid(PageCanvas& canvas, const WorksheetFormat& format,
                        const ProblemSet& problems, const JobLook& look) {
  return LayOut(canvas, format, problems, look).grid;
}

std::string WorksheetGridChange(PageCanvas& canvas, const WorksheetFormat& format,
                                const ProblemSet& problems, const JobLook& look) {
  return GridChange(WorksheetGrid(canvas, format, problems, look),
                    std::clamp<int>(format.acrossCount, 3, 5));
}

int TypesetWorksheets(PageCanvas& c, const WorksheetFormat& format, const ProblemSet& set,
                      const JobLook& look, const std::string& versionCode,
                      const SheetStarted& started) {
  const Layout layout = LayOut(c, format, set, look);
  const SheetGrid& g = layout.grid;
  if (g.columns <= 0) return 0;
  ProblemSetter setter(c, TypeOf(format), look, g.size);
  // The columns share what is left of the width between them.
  double used = 0.0;
  for (double w : g.columnWidths) used += w;
  const double spare = c.PageWidth() - 2 * kMargin - used;
  const double gap = g.columns > 1 ? spare / (g.columns - 1) : 0.0;
  std::vector<double> lefts;
  double left = kMargin;
  for (double w : g.columnWidths) {
    lefts.push_back(left);
    left += w + gap;
  }
  const std::string title = ModernTitle(format);
  const int perPage = g.pages > 0 ? g.problems / g.pages : 0;
  int sheet = 0;
  for (int page = 0; page < g.pages; ++page) {
    int first = page * perPage;
    for (int part = 0; part < g.SheetsPerPage(); ++part) {
      ++sheet;
      if (started) started(sheet);
      c.NewPage();
      const int count = g.sheetCounts[static_cast<std::size_t>(part)];
      SheetHeader(c, title, LabelLetter(format) + "-" + std::to_string(sheet), versionCode, count);
      if (TypeOf(format) == ProblemType::kComparison) {
        const double after = kMargin + c.TextWidth(title, kTitleSize, true) + 12.0;
        c.Text(after, kTitleBaseline, "write <, = or > in each blank", kHeaderSize, false);
      }
      const double pitch = g.RowPitch(part, layout.bodyHeight, setter.Height());
      for (int i = 0; i < count; ++i) {
        const int row = i / g.columns;
        const double x = lefts[static_cast<std::size_t>(i % g.columns)];
        const double top = kBodyTop + row * pitch;
        const std::string number = std::to_string(first + i + 1) + ".";
        // The number stands level with the fraction bars.
        c.Text(x + layout.labelWidth - kLabelPad - c.TextWidth(number, kNumberSize, true),
               top + (kDigitHeight + 0.2) * g.size + kSignCentre * kNumberSize + 1.0, number,
               kNumberSize, true);
        setter.Set(layout.problems[static_cast<std::size_t>(first + i)], x + layout.labelWidth, top,
                   true);
      }
      first += count;
    }
  }
  return g.Sheets();
}

namespace {

struct KeyEntry {
  std::string number;
  std::string answer;
  std::string decimal;  // empty when none is shown
};

KeyEntry EntryFor(const JobProblem& p, int index, ProblemType type, const JobLook& look) {
  KeyEntry e;
  e.number = std::to_string(index) + ".";
  const std::int16_t a = p.answerNumerator;
  const std::int16_t b = p.answerDenominator;
  if (type == ProblemType::kComparison) {
    e.answer = ComparisonGlyph(a);
  } else if (look.missingNumber) {
    e.answer = std::to_string(p.drawn.n2);
  } else {
    e.answer = AnswerText(a, b);
    if (b != 0 && a % b != 0) {
      const DecimalPlaces places = FourPlaces(a, b);
      e.decimal = (places.exact ? "= " : "\u2248 ") + places.text;
    }
  }
  return e;
}

}  // namespace

namespace {

constexpr double kStepSize = 13.0;
// How far a mixed number's fraction is drawn back into the room of its whole
// part's word: 4 points stay between them.
constexpr double kMixedPull = 2.0;

// The working of one problem set out as stacked fractions, term by term,
// the steps joined by "=", wrapped onto further lines at the right margin.
class StepSetter {
 public:
  StepSetter(PageCanvas& c, double left, double right, double top)
      : c_(c), left_(left), right_(right), x_(left), top_(top) {}

  static double LineHeight() { return 2 * kDigitHeight * kStepSize + 0.5 * kStepSize + 12.0; }
  double Bottom() const { return top_ + LineHeight(); }

  void Steps(const std::vector<Step>& steps, const std::string& joint) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (i > 0) Word(joint);
      for (const Term& t : steps[i]) Piece(t);
    }
  }
  void Word(const std::string& text) {
    const double w = c_.TextWidth(text, kStepSize, false) + 8.0;
    Fit(w);
    c_.Text(x_ + 4.0, Axis() + kSignCentre * kStepSize, text, kStepSize, false);
    x_ += w;
  }

 private:
  double Axis() const { return top_ + kDigitHeight * kStepSize + 0.2 * kStepSize; }
  void Fit(double width) {
    if (x_ + width <= right_ || x_ == left_) return;
    x_ = left_ + 24.0;
    top_ += LineHeight();
  }
  void Stack(const std::string& top, const std::string& bottom) {
    const double w =
        std::max(c_.TextWidth(top, kStepSize, false), c_.TextWidth(bottom, kStepSize, false)) + 4.0;
    Fit(w);
    const double bar = Axis();
    c_.Text(x_ + (w - c_.TextWidth(top, kStepSize, false)) / 2, bar - 0.2 * kStepSize, top,
            kStepSize, false);
    c_.Rule(x_, bar, w, 0.7);
    c_.Text(x_ + (w - c_.TextWidth(bottom, kStepSize, false)) / 2,
            bar + 0.7 + 0.2 * kStepSize + kDigitHeight * kStepSize, bottom, kStepSize, false);
    x_ += w + 2.0;
  }
  void Piece(const Term& t) {
    switch (t.kind) {
      case TermKind::kWhole: Word(std::to_string(t.whole)); break;
      case TermKind::kFraction:
        // The unknown keeps its place as "?", as the classic key writes it.
        Stack(t.missingNumerator ? "?" : std::to_string(t.numerator),
              std::to_string(t.denominator));
        break;
      case TermKind::kMixed:
        // The whole part never parts from its fraction at a line's end, and
        // stands a clear space apart from it.
        Fit(c_.TextWidth(std::to_string(t.whole), kStepSize, false) + 8.0 - kMixedPull +
            std::max(c_.TextWidth(std::to_string(t.numerator), kStepSize, false),
                     c_.TextWidth(std::to_string(t.denominator), kStepSize, false)) +
            4.0);
        Word(std::to_string(t.whole));
        x_ -= kMixedPull;
        Stack(std::to_string(t.numerator), std::to_string(t.denominator));
        break;
      case TermKind::kProduct: {
        const std::string times = " " + SignText(SignKind::kTimes, SignStyle::kTypeset) + " ";
        Stack(std::to_string(t.factors[0]) + times + std::to_string(t.factors[1]),
              std::to_string(t.factors[2]) + times + std::to_string(t.factors[3]));
      } break;
      case TermKind::kSign: Word(SignText(t.sign, SignStyle::kTypeset)); break;
    }
  }

  PageCanvas& c_;
  double left_;
  double right_;
  double x_;
  double top_;
};

// The problem as the pupil's sheet shows it: its result as the key writes
// an answer.
Step AsOnTheSheet(Step problem) {
  if (!problem.empty()) problem.back() = AnswerTerm(problem.back());
  return problem;
}

// One problem of a worked key at top: its number and answer as text, then
// its steps from the left of the working. Returns where the next begins.
double SetWorkedEntry(PageCanvas& c, const KeyEntry& e, const WorkedSolution& solution,
                      double top) {
  const double baseline = top + kDigitHeight * kStepSize + 0.2 * kStepSize + kSignCentre * kKeySize;
  c.Text(kMargin + 28.0 - c.TextWidth(e.number, kKeySize, true), baseline, e.number, kKeySize,
         true);
  c.Text(kMargin + 36.0, baseline, e.answer, kKeySize, false);
  StepSetter steps(c, kMargin + 150.0, c.PageWidth() - kMargin, top);
  switch (solution.form) {
    case SolutionForm::kEquation: steps.Steps(solution.steps, "="); break;
    case SolutionForm::kComparison: steps.Steps(solution.steps, "\u2192"); break;
    case SolutionForm::kMissingNumber:
      // As the classic key: the problem with its unknown, how the unknown
      // is found, its value in words that read and search alike in both
      // styles, then the problem worked with it in place.
      steps.Steps({AsOnTheSheet(solution.problem)}, "=");
      steps.Word(":");
      steps.Steps(solution.finding, "=");
      steps.Word(", so ? = " + std::to_string(solution.missing) + ":");
      steps.Steps(solution.steps, "=");
      break;
  }
  return steps.Bottom() + 4.0;
}

// The key with the working: one problem to a row, its number and answer as
// text, then its steps.
int TypesetWorkedKey(PageCanvas& c, const WorksheetFormat& format,
                     const std::vector<JobProblem>& problems, const JobLook& look,
                     const std::vector<KeyEntry>& entries, const std::string& versionCode,
                     const SheetStarted& started) {
  const ProblemType type = TypeOf(format);
  int sheets = 0;
  double top = 0.0;
  for (std::size_t i = 0; i < problems.size(); ++i) {
    const WorkedSolution solution = SolveProblem(type, problems[i].drawn, look);
    // A problem whose working may take three lines starts a new sheet
    // when they would not fit.
    if (sheets == 0 || top + 3 * StepSetter::LineHeight() > c.PageHeight() - kMargin) {
      ++sheets;
      if (started) started(sheets);
      c.NewPage();
      SheetHeader(c, "Answer key: " + ModernTitle(format),
                  "Key " + LabelLetter(format) + "-" + std::to_string(sheets), versionCode, 0);
      top = kBodyTop;
    }
    top = SetWorkedEntry(c, entries[i], solution, top);
  }
  return sheets;
}

}  // namespace

int TypesetAnswerKey(PageCanvas& c, const WorksheetFormat& format, const ProblemSet& set,
                     const JobLook& look, const std::string& versionCode,
                     const SheetStarted& started) {
  const std::vector<JobProblem> problems = JobProblems(format, set, look);
  const ProblemType type = TypeOf(format);
  std::vector<KeyEntry> entries;
  double numberWidth = 0.0;
  double answerWidth = 0.0;
  double decimalWidth = 0.0;
  for (std::size_t i = 0; i < problems.size(); ++i) {
    entries.push_back(EntryFor(problems[i], static_cast<int>(i + 1), type, look));
    const KeyEntry& e = entries.back();
    numberWidth = std::max(numberWidth, c.TextWidth(e.number, kKeySize, true));
    answerWidth = std::max(answerWidth, c.TextWidth(e.answer, kKeySize, false));
    if (!e.decimal.empty()) {
      decimalWidth = std::max(decimalWidth, c.TextWidth(e.decimal, kDecimalSize, false));
    }
  }
  if (look.Worked()) {
    return TypesetWorkedKey(c, format, problems, look, entries, versionCode, started);
  }
  const double gap = 10.0;
  const double entryWidth =
      numberWidth + gap + answerWidth + (decimalWidth > 0 ? gap + decimalWidth : 0.0);
  const double usable = c.PageWidth() - 2 * kMargin;
  const int columns =
      std::clamp(static_cast<int>((usable + 2 * kColumnGap) / (entryWidth + 2 * kColumnGap)), 1, 5);
  const double pitch = usable / columns;
  const double line = 1.7 * kKeySize;
  const int rows = RowsThatFit(c, kKeySize, line - kKeySize);
  const int perSheet = columns * rows;
  const int count = static_cast<int>(entries.size());
  const int sheets = count == 0 ? 0 : (count + perSheet - 1) / perSheet;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    if (started) started(sheet + 1);
    c.NewPage();
    SheetHeader(c, "Answer key: " + ModernTitle(format),
                "Key " + LabelLetter(format) + "-" + std::to_string(sheet + 1), versionCode, 0);
    const int first = sheet * perSheet;
    for (int i = 0; i < std::min(perSheet, count - first); ++i) {
      const KeyEntry& e = entries[static_cast<std::size_t>(first + i)];
      const int row = i / columns;
      const double x = kMargin + (i % columns) * pitch;
      const double baseline = kBodyTop + kKeySize + row * line;
      c.Text(x + numberWidth - c.TextWidth(e.number, kKeySize, true), baseline, e.number, kKeySize,
             true);
      c.Text(x + numberWidth + gap, baseline, e.answer, kKeySize, false);
      if (!e.decimal.empty()) {
        c.Text(x + numberWidth + gap + answerWidth + gap, baseline, e.decimal, kDecimalSize, false);
      }
    }
  }
  return sheets;
}

namespace {

constexpr double kBookletSize = 10.5;
constexpr double kBookletLine = 1.45 * kBookletSize;
// Between two versions' blocks.
constexpr double kBlockGap = 10.0;

}  // namespace

int TypesetKeyBooklet(PageCanvas& c, const WorksheetFormat& format,
                      const std::vector<KeyVersion>& versions, const SheetStarted& started) {
  const ProblemType type = TypeOf(format);
  // Every version's answers first, so that one pitch of entries serves the
  // whole booklet and the numbers stand in the same columns in every block.
  std::vector<std::vector<KeyEntry>> entries;
  double numberWidth = 0.0;
  double answerWidth = 0.0;
  for (const KeyVersion& v : versions) {
    std::vector<KeyEntry>& mine = entries.emplace_back();
    const std::vector<JobProblem> problems = JobProblems(format, *v.problems, v.look);
    for (std::size_t i = 0; i < problems.size(); ++i) {
      mine.push_back(EntryFor(problems[i], static_cast<int>(i + 1), type, v.look));
      numberWidth = std::max(numberWidth, c.TextWidth(mine.back().number, kBookletSize, true));
      answerWidth = std::max(answerWidth, c.TextWidth(mine.back().answer, kBookletSize, false));
    }
  }
  const double usable = c.PageWidth() - 2 * kMargin;
  const double bottom = c.PageHeight() - kMargin;
  const double pitch = numberWidth + 4.0 + answerWidth + 14.0;
  const int across = std::max(1, static_cast<int>((usable + 14.0) / pitch));
  int sheets = 0;
  double top = bottom;  // no sheet begun
  auto newSheet = [&] {
    ++sheets;
    if (started) started(sheets);
    c.NewPage();
    SheetHeader(c, "Answer keys: " + ModernTitle(format),
                "Keys " + LabelLetter(format) + "-" + std::to_string(sheets), "", 0);
    top = kBodyTop;
  };
  for (std::size_t v = 0; v < versions.size(); ++v) {
    const std::vector<KeyEntry>& mine = entries[v];
    const int rows = (static_cast<int>(mine.size()) + across - 1) / across;
    const double height = kBookletLine * (1 + rows);
    // A block stays whole on a sheet where it can; one taller than a sheet
    // goes on over the next, its heading again at the top of each.
    if (top + height > bottom && top > kBodyTop) newSheet();
    std::string heading = "Version " + std::to_string(v + 1);
    if (!versions[v].code.empty()) heading += "   " + versions[v].code;
    double baseline = top + kBookletSize;
    c.Text(kMargin, baseline, heading, kBookletSize, true);
    for (int row = 0; row < rows; ++row) {
      baseline += kBookletLine;
      if (baseline > bottom) {
        newSheet();
        baseline = kBodyTop + kBookletSize;
        c.Text(kMargin, baseline, heading + " (continued)", kBookletSize, true);
        baseline += kBookletLine;
      }
      for (int k = 0; k < across; ++k) {
        const std::size_t i = static_cast<std::size_t>(row * across + k);
        if (i >= mine.size()) break;
        const double x = kMargin + k * pitch;
        c.Text(x + numberWidth - c.TextWidth(mine[i].number, kBookletSize, true), baseline,
               mine[i].number, kBookletSize, true);
        c.Text(x + numberWidth + 4.0, baseline, mine[i].answer, kBookletSize, false);
      }
    }
    top = baseline + kBookletLine - kBookletSize + kBlockGap;
    if (v + 1 < versions.size() && top + 2 * kBookletLine > bottom) top = bottom;
  }
  return sheets;
}

void TypesetFormatList(PageCanvas& c, const std::vector<WorksheetFormat>& formats,
                       const std::string& date) {
  const double usable = c.PageWidth() - 2 * kMargin;
  // Name, type, across, down, then the four ranges as they stand in the
  // problem: top left, bottom left, top right, bottom right.
  const std::vector<std::string> heads = {"Name",     "Type",        "Across",    "Down",
                                          "Top left", "Bottom left", "Top right", "Bottom right"};
  auto range = [](const NumberRange& r) {
    return ForDocument(TrimBlanks(r.min)) + "-" + ForDocument(TrimBlanks(r.max));
  };
  std::vector<std::vector<std::string>> rows;
  rows.reserve(formats.size());
  for (const WorksheetFormat& f : formats) {
    rows.push_back({ForDocument(f.name), ForDocument(f.problemType), std::to_string(f.acrossCount),
                    std::to_string(f.downCount), range(f.ranges[1]), range(f.ranges[3]),
                    range(f.ranges[2]), range(f.ranges[4])});
  }
  // Each column as wide as its widest cell or heading; the type is made
  // smaller, where it must, until the columns stand within the rule.
  constexpr double kGap = 10.0;
  std::vector<double> ems(heads.size(), 0.0);
  for (std::size_t k = 0; k < heads.size(); ++k) ems[k] = c.TextWidth(heads[k], 1.0, true);
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      ems[k] = std::max(ems[k], c.TextWidth(row[k], 1.0, false));
    }
  }
  double totalEms = 0.0;
  for (double e : ems) totalEms += e;
  const double gaps = kGap * static_cast<double>(heads.size() - 1);
  const double size = std::min(kHeaderSize, (usable - gaps) / totalEms);
  std::vector<double> lefts;
  double x = kMargin;
  for (double e : ems) {
    lefts.push_back(x);
    x += e * size + kGap;
  }
  const double line = 1.6 * size;
  const double headBaseline = kBodyTop + size;
  // The last row's descenders stay above the bottom margin too.
  const int perSheet = std::max(
      1, static_cast<int>((c.PageHeight() - kMargin - 0.3 * size - headBaseline - 4.0) / line));
  // The date as the world writes it, year first.
  std::string day = date;
  if (date.size() == 10 && date[2] == '-' && date[5] == '-') {
    day = date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
  }
  std::size_t next = 0;
  int sheet = 0;
  do {
    c.NewPage();
    ++sheet;
    SheetHeader(c, "Saved formats", day + (sheet > 1 ? "   page " + std::to_string(sheet) : ""), "",
                0);
    for (std::size_t k = 0; k < heads.size(); ++k) {
      c.Text(lefts[k], headBaseline, heads[k], size, true);
    }
    c.Rule(kMargin, headBaseline + 5.0, usable, 0.5);
    for (int row = 1; row <= perSheet && next < rows.size(); ++row, ++next) {
      const double baseline = headBaseline + row * line + 4.0;
      for (std::size_t k = 0; k < heads.size(); ++k) {
        c.Text(lefts[k], baseline, rows[next][k], size, false);
      }
    }
  } while (next < rows.size());
}

// ---- Review sheets ----

namespace {

constexpr double kSectionSize = 14.0;
// A section's heading: its line, with room above it to part it from the
// rows of the section before and under it before the first row.
constexpr double kSectionHeading = 30.0;
constexpr double kSectionBaseline = 18.0;
constexpr char kReviewTitle[] = "Fractions review";

std::vector<JobProblem> ShownProblems(const ReviewSectionPage& section) {
  std::vector<JobProblem> problems = JobProblems(section.format, section.problems, section.look);
  problems.resize(std::min(problems.size(), static_cast<std::size_t>(std::max(0, section.count))));
  return problems;
}

int ProblemCount(const std::vector<ReviewSectionPage>& sections) {
  int count = 0;
  for (const ReviewSectionPage& s : sections) count += static_cast<int>(ShownProblems(s).size());
  return count;
}

ReviewGridRequest ReviewRequest(PageCanvas& c, const std::vector<ReviewSectionPage>& sections) {
  ReviewGridRequest request;
  request.bodyWidth = c.PageWidth() - 2 * kMargin;
  request.bodyHeight = c.PageHeight() - kMargin - kBodyTop;
  request.headingHeight = kSectionHeading;
  request.labelWidth =
      c.TextWidth(std::to_string(ProblemCount(sections)) + ".", kNumberSize, true) + kLabelPad;
  request.columnGap = kColumnGap;
  for (const ReviewSectionPage& section : sections) {
    ProblemSetter unit(c, TypeOf(section.format), section.look, 1.0);
    ReviewSectionRequest s;
    s.across = std::clamp<int>(section.format.acrossCount, 3, 5);
    for (const JobProblem& p : ShownProblems(section)) {
      s.cellEms.push_back(unit.Set(p, 0, 0, false) + unit.AnswerRoom(p));
    }
    s.rowEms = unit.Height();
    request.sections.push_back(std::move(s));
  }
  return request;
}

// The heading of a section, the comparison's instruction beside it.
void SectionHeading(PageCanvas& c, const WorksheetFormat& format, bool continued, double top) {
  const std::string heading = ModernTitle(format) + (continued ? " (continued)" : "");
  c.Text(kMargin, top + kSectionBaseline, heading, kSectionSize, true);
  if (TypeOf(format) == ProblemType::kComparison) {
    const double after = kMargin + c.TextWidth(heading, kSectionSize, true) + 10.0;
    c.Text(after, top + kSectionBaseline, "write <, = or > in each blank", kHeaderSize, false);
  }
}

// Where each section's numbers start: the problems of the sections before.
std::vector<int> FirstNumbers(const std::vector<ReviewSectionPage>& sections) {
  std::vector<int> firsts;
  int next = 1;
  for (const ReviewSectionPage& s : sections) {
    firsts.push_back(next);
    next += static_cast<int>(ShownProblems(s).size());
  }
  return firsts;
}

}  // namespace

std::vector<ReviewSheet> ReviewSheetPlan(PageCanvas& canvas,
                                         const std::vector<ReviewSectionPage>& sections) {
  return PlanReviewSheets(ReviewRequest(canvas, sections));
}

int TypesetReviewSheets(PageCanvas& c, const std::vector<ReviewSectionPage>& sections,
                        const std::string& versionCode, const SheetStarted& started) {
  const ReviewGridRequest request = ReviewRequest(c, sections);
  const std::vector<ReviewSheet> sheets = PlanReviewSheets(request);
  const std::vector<int> firsts = FirstNumbers(sections);
  std::vector<std::vector<JobProblem>> shown;
  shown.reserve(sections.size());
  for (const ReviewSectionPage& s : sections) shown.push_back(ShownProblems(s));
  int number = 0;
  for (const ReviewSheet& sheet : sheets) {
    ++number;
    if (started) started(number);
    c.NewPage();
    SheetHeader(c, kReviewTitle, "R-" + std::to_string(number), versionCode, sheet.Problems());
    const double pitch = sheet.RowPitch(request);
    double top = kBodyTop;
    for (const ReviewPart& part : sheet.parts) {
      const auto k = static_cast<std::size_t>(part.section);
      const ReviewSectionPage& section = sections[k];
      SectionHeading(c, section.format, part.continued, top);
      top += kSectionHeading;
      ProblemSetter setter(c, TypeOf(section.format), section.look, sheet.size);
      double used = 0.0;
      for (double w : part.columnWidths) used += w;
      const double gap = part.columns > 1 ? (request.bodyWidth - used) / (part.columns - 1) : 0.0;
      std::vector<double> lefts;
      double left = kMargin;
      for (double w : part.columnWidths) {
        lefts.push_back(left);
        left += w + gap;
      }
      for (int i = 0; i < part.count; ++i) {
        const double x = lefts[static_cast<std::size_t>(i % part.columns)];
        const int row = i / part.columns;
        const double rowTop = top + row * pitch;
        const std::string label = std::to_string(firsts[k] + part.first + i) + ".";
        c.Text(x + request.labelWidth - kLabelPad - c.TextWidth(label, kNumberSize, true),
               rowTop + (kDigitHeight + 0.2) * sheet.size + kSignCentre * kNumberSize + 1.0, label,
               kNumberSize, true);
        setter.Set(shown[k][static_cast<std::size_t>(part.first + i)], x + request.labelWidth,
                   rowTop, true);
      }
      top += part.Rows() * pitch;
    }
  }
  return static_cast<int>(sheets.size());
}

int TypesetReviewKey(PageCanvas& c, const std::vector<ReviewSectionPage>& sections, bool worked,
                     const std::string& versionCode, const SheetStarted& started) {
  const std::vector<int> firsts = FirstNumbers(sections);
  const double bottom = c.PageHeight() - kMargin;
  const double right = c.PageWidth() - kMargin;
  int sheets = 0;
  double top = bottom;  // no sheet begun yet
  auto room = [&](double height) {
    if (sheets > 0 && top + height <= bottom) return;
    ++sheets;
    if (started) started(sheets);
    c.NewPage();
    SheetHeader(c, std::string("Answer key: ") + kReviewTitle, "Key R-" + std::to_string(sheets),
                versionCode, 0);
    top = kBodyTop;
  };
  const double line = 1.7 * kKeySize;
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const ReviewSectionPage& section = sections[k];
    const ProblemType type = TypeOf(section.format);
    const std::vector<JobProblem> problems = ShownProblems(section);
    std::vector<KeyEntry> entries;
    double numberWidth = 0.0;
    double answerWidth = 0.0;
    double decimalWidth = 0.0;
    for (std::size_t i = 0; i < problems.size(); ++i) {
      entries.push_back(EntryFor(problems[i], firsts[k] + static_cast<int>(i), type, section.look));
      const KeyEntry& e = entries.back();
      numberWidth = std::max(numberWidth, c.TextWidth(e.number, kKeySize, true));
      answerWidth = std::max(answerWidth, c.TextWidth(e.answer, kKeySize, false));
      if (!e.decimal.empty()) {
        decimalWidth = std::max(decimalWidth, c.TextWidth(e.decimal, kDecimalSize, false));
      }
    }
    // The heading never stands alone at the foot of a sheet.
    const double firstRow = worked ? 3 * StepSetter::LineHeight() : line;
    room(kSectionHeading + firstRow);
    c.Text(kMargin, top + kSectionBaseline, ModernTitle(section.format), kSectionSize, true);
    top += kSectionHeading;
    if (worked) {
      for (std::size_t i = 0; i < problems.size(); ++i) {
        const WorkedSolution solution = SolveProblem(type, problems[i].drawn, section.look);
        room(3 * StepSetter::LineHeight());
        top = SetWorkedEntry(c, entries[i], solution, top);
      }
      continue;
    }
    const double gap = 10.0;
    const double entryWidth =
        numberWidth + gap + answerWidth + (decimalWidth > 0 ? gap + decimalWidth : 0.0);
    const double usable = right - kMargin;
    const int columns = std::clamp(
        static_cast<int>((usable + 2 * kColumnGap) / (entryWidth + 2 * kColumnGap)), 1, 5);
    const double pitch = usable / columns;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int column = static_cast<int>(i) % columns;
      if (column == 0) {
        if (i > 0) top += line;
        room(line);
      }
      const KeyEntry& e = entries[i];
      const double x = kMargin + column * pitch;
      const double baseline = top + kKeySize;
      c.Text(x + numberWidth - c.TextWidth(e.number, kKeySize, true), baseline, e.number, kKeySize,
             true);
      c.Text(x + numberWidth + gap, baseline, e.answer, kKeySize, false);
      if (!e.decimal.empty()) {
        c.Text(x + numberWidth + gap + answerWidth + gap, baseline, e.decimal, kDecimalSize, false);
      }
    }
    top += line;
  }
  return sheets;
}
