// What a print job may be asked for beyond its format: which problems fit
// the lesson, how the answers are shown and how the pages look. KALVOR2.INI
// gives the defaults of every job, the screens' jobs included; the command
// line may change them for one job.
#pragma once

enum class DenominatorChoice { kAny, kLike, kUnlike };

// Choices about the two fractions of every problem as printed (not about its
// answer). The defaults draw exactly as the program always has.
struct ProblemChoices {
  DenominatorChoice denominators = DenominatorChoice::kAny;
  bool properOnly = false;  // each fraction below 1
  bool noWhole = false;     // no fraction equal to a whole number
  // No two problems of a version with the same four numbers in the same
  // places; about the set of problems rather than the drawing of one.
  bool distinct = false;
  bool operator==(const ProblemChoices&) const = default;
};

// The answer pages: results only, or the steps that lead to them.
enum class AnswerStyle { kPlain, kWorked };

// The look of the pages: the 80-column printer pages, or pages typeset
// from the problems themselves.
enum class PageStyle { kClassic, kModern };

struct JobSettings {
  ProblemChoices choices;
  AnswerStyle answers = AnswerStyle::kPlain;
  PageStyle style = PageStyle::kClassic;
};
