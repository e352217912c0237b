#include "typeset/modern_pages.h"

#include <algorithm>
#include <cmath>

#include "problems/answer_text.h"
#include "problems/job_problems.h"
#include "problems/problem_signs.h"
#include "problems/worked_solution.h"
#include "records/problem_type.h"
#include "screen/shown_text.h"

namespace {

constexpr double kMargin = 36.0;
// The classic pages set DejaVu Sans Mono at ten characters to the inch,
// 11.96 points: the problems here stand at least half as large again.
constexpr double kProblemSize = 18.0;
constexpr double kTitleSize = 20.0;
constexpr double kHeaderSize = 12.0;
constexpr double kNumberSize = 11.0;
constexpr double kKeySize = 14.0;
constexpr double kDecimalSize = 11.0;
constexpr double kColumnGap = 18.0;
// Room under each row of problems for the pupil's working.
constexpr double kRowGap = 30.0;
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

// Lays out and draws one problem from left to right; with draw false it
// only measures, so that the widest problem of a version sets the grid.
class ProblemSetter {
 public:
  ProblemSetter(PageCanvas& canvas, ProblemType type, const JobLook& look)
      : c_(canvas), type_(type), look_(look), sign_(OperationText(type, SignStyle::kTypeset)) {}

  double Height() const { return 2 * Digit() + 2 * Gap() + Bar(); }

  // The problem with its top at top; returns its width.
  double Set(const JobProblem& p, double x, double top, bool draw) {
    draw_ = draw;
    top_ = top;
    const double start = x;
    x += Side(p.first, false, x);
    if (type_ == ProblemType::kComparison) {
      // The blank where the pupil writes <, = or >.
      const double blank = 1.8 * kProblemSize;
      if (draw_)
        c_.Rule(x + 0.3 * kProblemSize, SignBaseline() + 2.0, blank - 0.6 * kProblemSize, 0.8);
      x += blank;
    } else {
      x += Sign(sign_, x);
    }
    x += Side(p.second, look_.missingNumber, x);
    if (type_ != ProblemType::kComparison) {
      x += Sign("=", x);
      if (look_.missingNumber) {
        x += Fraction(std::to_string(p.answerNumerator), std::to_string(p.answerDenominator), false,
                      x);
      }
    }
    return x - start;
  }

  // Room behind the "=" for the pupil's answer.
  double AnswerRoom() const {
    return type_ == ProblemType::kComparison || look_.missingNumber ? 0.0 : 2.2 * kProblemSize;
  }

 private:
  double Digit() const { return kDigitHeight * kProblemSize; }
  double Gap() const { return 0.2 * kProblemSize; }
  double Bar() const { return 0.055 * kProblemSize; }
  double BarTop() const { return top_ + Digit() + Gap(); }
  double SignBaseline() const { return BarTop() + Bar() / 2 + kSignCentre * kProblemSize; }

  double Width(const std::string& text) { return c_.TextWidth(text, kProblemSize, false); }

  double Sign(const std::string& sign, double x) {
    const double pad = 0.35 * kProblemSize;
    if (draw_) c_.Text(x + pad, SignBaseline(), sign, kProblemSize, false);
    return pad + Width(sign) + pad;
  }

  // A fraction, or a whole part beside a proper fraction as the job shows it.
  double Side(const ShownFraction& f, bool missing, double x) {
    if (f.whole != 0) {
      const std::string whole = std::to_string(f.whole);
      if (draw_) c_.Text(x, SignBaseline(), whole, kProblemSize, false);
      const double w = Width(whole) + 0.12 * kProblemSize;
      return w + Fraction(std::to_string(f.numerator), std::to_string(f.denominator), false, x + w);
    }
    return Fraction(std::to_string(f.numerator), std::to_string(f.denominator), missing, x);
  }

  double Fraction(const std::string& top, const std::string& bottom, bool boxed, double x) {
    const double pad = 0.15 * kProblemSize;
    // A missing numerator is a box as wide as two digits.
    const double topWidth = boxed ? Width("00") + 4.0 : Width(top);
    const double inner = std::max(topWidth, Width(bottom));
    if (draw_) {
      const double numeratorBaseline = top_ + Digit();
      if (boxed) {
        c_.Box(x + pad + (inner - topWidth) / 2, numeratorBaseline - Digit() - 3.0, topWidth,
               Digit() + 5.0, 0.8);
      } else {
        c_.Text(x + pad + (inner - topWidth) / 2, numeratorBaseline, top, kProblemSize, false);
      }
      c_.Rule(x, BarTop(), inner + 2 * pad, Bar());
      c_.Text(x + pad + (inner - Width(bottom)) / 2, BarTop() + Bar() + Gap() + Digit(), bottom,
              kProblemSize, false);
    }
    return inner + 2 * pad;
  }

  PageCanvas& c_;
  ProblemType type_;
  JobLook look_;
  std::string sign_;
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
  ModernGrid grid;
  double labelWidth = 0.0;
  double pitch = 0.0;
  std::vector<JobProblem> problems;
};

Layout LayOut(PageCanvas& c, const WorksheetFormat& format, const ProblemSet& set,
              const JobLook& look) {
  Layout layout;
  layout.problems = JobProblems(format, set, look);
  ProblemSetter setter(c, TypeOf(format), look);
  double widest = 0.0;
  for (const JobProblem& p : layout.problems) widest = std::max(widest, setter.Set(p, 0, 0, false));
  layout.labelWidth =
      c.TextWidth(std::to_string(layout.problems.size()) + ".", kNumberSize, true) + 6.0;
  const double cell = layout.labelWidth + widest + setter.AnswerRoom();
  const double usable = c.PageWidth() - 2 * kMargin;
  const int across = std::clamp<int>(format.acrossCount, 3, 5);
  const int down = std::clamp<int>(format.downCount, 3, 10);
  ModernGrid& g = layout.grid;
  g.problems = static_cast<int>(layout.problems.size());
  g.columns = std::clamp(static_cast<int>((usable + kColumnGap) / (cell + kColumnGap)), 1, across);
  // A classic page's problems stay on one sheet when they fit on it.
  const int rowsOfAPage = (down * across + g.columns - 1) / g.columns;
  g.rowsPerSheet = std::min(RowsThatFit(c, setter.Height(), kRowGap), rowsOfAPage);
  const int perSheet = g.columns * g.rowsPerSheet;
  g.sheets = g.problems == 0 ? 0 : (g.problems + perSheet - 1) / perSheet;
  layout.pitch = usable / g.columns;
  return layout;
}

}  // namespace

ModernGrid WorksheetGrid(PageCanvas& canvas, const WorksheetFormat& format,
                         const ProblemSet& problems, const JobLook& look) {
  return LayOut(canvas, format, problems, look).grid;
}

int TypesetWorksheets(PageCanvas& c, const WorksheetFormat& format, const ProblemSet& set,
                      const JobLook& look, const std::string& versionCode,
                      const SheetStarted& started) {
  const Layout layout = LayOut(c, format, set, look);
  const ModernGrid& g = layout.grid;
  ProblemSetter setter(c, TypeOf(format), look);
  const int perSheet = g.columns * g.rowsPerSheet;
  std::string title = ModernTitle(format);
  for (int sheet = 0; sheet < g.sheets; ++sheet) {
    if (started) started(sheet + 1);
    c.NewPage();
    const int first = sheet * perSheet;
    const int count = std::min(perSheet, g.problems - first);
    SheetHeader(c, title, LabelLetter(format) + "-" + std::to_string(sheet + 1), versionCode,
                count);
    if (TypeOf(format) == ProblemType::kComparison) {
      const double after = kMargin + c.TextWidth(title, kTitleSize, true) + 12.0;
      c.Text(after, kTitleBaseline, "write <, = or > in each blank", kHeaderSize, false);
    }
    for (int i = 0; i < count; ++i) {
      const int row = i / g.columns;
      const int column = i % g.columns;
      const double x = kMargin + column * layout.pitch;
      const double top = kBodyTop + row * (setter.Height() + kRowGap);
      const std::string number = std::to_string(first + i + 1) + ".";
      // The number stands level with the fraction bars.
      c.Text(
          x + layout.labelWidth - 6.0 - c.TextWidth(number, kNumberSize, true),
          top + kDigitHeight * kProblemSize + 0.2 * kProblemSize + kSignCentre * kNumberSize + 1.0,
          number, kNumberSize, true);
      setter.Set(layout.problems[static_cast<std::size_t>(first + i)], x + layout.labelWidth, top,
                 true);
    }
  }
  return g.sheets;
}

namespace {

struct KeyEntry {
  std::string number;
  std::string answer;
  std::string decimal;  // empty when none is shown
};

KeyEntry EntryFor(const JobProblem& p, ProblemType type, const JobLook& look) {
  KeyEntry e;
  e.number = std::to_string(p.number) + ".";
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
        Stack(std::to_string(t.numerator), std::to_string(t.denominator));
        break;
      case TermKind::kMixed:
        // The whole part never parts from its fraction at a line's end.
        Fit(c_.TextWidth(std::to_string(t.whole), kStepSize, false) + 8.0 - 6.0 +
            std::max(c_.TextWidth(std::to_string(t.numerator), kStepSize, false),
                     c_.TextWidth(std::to_string(t.denominator), kStepSize, false)) +
            4.0);
        Word(std::to_string(t.whole));
        x_ -= 6.0;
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

// The key with the working: one problem to a row, its number and answer as
// text, then its steps.
int TypesetWorkedKey(PageCanvas& c, const WorksheetFormat& format,
                     const std::vector<JobProblem>& problems, const JobLook& look,
                     const std::vector<KeyEntry>& entries, const std::string& versionCode,
                     const SheetStarted& started) {
  const ProblemType type = TypeOf(format);
  const double stepsLeft = kMargin + 150.0;
  const double right = c.PageWidth() - kMargin;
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
    const KeyEntry& e = entries[i];
    const double baseline =
        top + kDigitHeight * kStepSize + 0.2 * kStepSize + kSignCentre * kKeySize;
    c.Text(kMargin + 28.0 - c.TextWidth(e.number, kKeySize, true), baseline, e.number, kKeySize,
           true);
    c.Text(kMargin + 36.0, baseline, e.answer, kKeySize, false);
    StepSetter steps(c, stepsLeft, right, top);
    switch (solution.form) {
      case SolutionForm::kEquation: steps.Steps(solution.steps, "="); break;
      case SolutionForm::kComparison: steps.Steps(solution.steps, "\u2192"); break;
      case SolutionForm::kMissingNumber:
        steps.Steps(solution.finding, "=");
        steps.Word("\u2192");
        steps.Steps(solution.steps, "=");
        break;
    }
    top = steps.Bottom() + 4.0;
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
    entries.push_back(EntryFor(problems[i], type, look));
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

void TypesetFormatList(PageCanvas& c, const std::vector<WorksheetFormat>& formats,
                       const std::string& date) {
  const double usable = c.PageWidth() - 2 * kMargin;
  // Name, type, across, down, then the four ranges as they stand in the
  // problem: top left, bottom left, top right, bottom right.
  const std::vector<std::string> heads = {"Name",     "Type",        "Across",    "Down",
                                          "Top left", "Bottom left", "Top right", "Bottom right"};
  const std::vector<double> share = {0.24, 0.15, 0.07, 0.07, 0.115, 0.12, 0.115, 0.12};
  const double line = 1.6 * kHeaderSize;
  const int rows = RowsThatFit(c, kHeaderSize, line - kHeaderSize) - 1;
  std::size_t next = 0;
  int sheet = 0;
  do {
    c.NewPage();
    ++sheet;
    SheetHeader(c, "Saved formats", date + (sheet > 1 ? "   page " + std::to_string(sheet) : ""),
                "", 0);
    double x = kMargin;
    const double headBaseline = kBodyTop + kHeaderSize;
    for (std::size_t k = 0; k < heads.size(); ++k) {
      c.Text(x, headBaseline, heads[k], kHeaderSize, true);
      x += share[k] * usable;
    }
    c.Rule(kMargin, headBaseline + 5.0, usable, 0.5);
    for (int row = 1; row <= rows && next < formats.size(); ++row, ++next) {
      const WorksheetFormat& f = formats[next];
      auto range = [&](std::size_t k) {
        return ForDocument(f.ranges[k].min + "-" + f.ranges[k].max);
      };
      const std::vector<std::string> cells = {ForDocument(f.name),
                                              ForDocument(f.problemType),
                                              std::to_string(f.acrossCount),
                                              std::to_string(f.downCount),
                                              range(1),
                                              range(3),
                                              range(2),
                                              range(4)};
      x = kMargin;
      const double baseline = headBaseline + row * line + 4.0;
      for (std::size_t k = 0; k < cells.size(); ++k) {
        c.Text(x, baseline, cells[k], kHeaderSize, false);
        x += share[k] * usable;
      }
    }
  } while (next < formats.size());
}
