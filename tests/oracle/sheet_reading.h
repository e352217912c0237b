// Reading printed sheets back from their words: stacked fractions from a
// number above another, the classic slash texts, and the terms and signs of
// a line in the order a reader takes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "exact.h"
#include "pdf_words.h"

enum class TokKind {
  kNumber,    // a whole number: a
  kFraction,  // a / b as written
  kMixed,     // a and b / c
  kProduct,   // (f0 x f1) / (f2 x f3)
  kMissing,   // ? / b: the unknown numerator
  kSign,      // + - x : = < > ? and the joints : , so ->
};

struct Tok {
  TokKind kind = TokKind::kSign;
  std::int64_t a = 0, b = 1, c = 1;
  std::array<std::int64_t, 4> f{};
  // For kSign: "+", "-", "x", "div", "=", "<", ">", "?", "->", ":", ",", "so", "~" (about
  // equal), or "dec" with the decimal's text in `decimal`.
  std::string sign;
  std::string decimal;
  double x0 = 0, x1 = 0, line = 0;
  // For a mixed number: the room between its whole part and its fraction,
  // and the height of the whole part's type, both in points.
  double wholeGap = 0;
  double wholeHeight = 0;
  double size = 0;  // the height of its type

  Q Value() const;
  bool IsValue() const { return kind != TokKind::kSign; }
  std::string Text() const;
};

// The tokens of a set of words of a typeset page: a number above another
// (their boxes overlapping across, the lower one within maxDrop heights)
// is a fraction, a "?" above a number the unknown; a product's factors are
// joined; a whole number directly before a fraction makes a mixed number.
// Ordered by line, then across. touching: a number above another that only
// touches its column counts as its numerator (the classic pages set a
// short numerator one column to the right of a long bar).
std::vector<Tok> TokensOf(const std::vector<Word>& words, double maxDrop, bool touching = false);

// The tokens of a line of the classic slash texts ("1 5/24", "(7 x 3)/(8 x 9)",
// "?/9", "13/24:", ", so ? = 3:").
std::vector<Tok> TokensOfText(const std::string& text);

std::string TokensText(const std::vector<Tok>& tokens);
