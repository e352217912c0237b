/*
 * Turns the words of a typeset sheet, or a line of slash text, into a run of tokens: numbers,
 * fractions, mixed numbers, products, unknown numerators and signs. TokensOf first joins digit
 * words and times signs into pieces, then pairs each piece with the nearest suitable piece below
 * it as a stacked token. It then reads every leftover word through TokensOfText, groups all tokens
 * into numbered lines and sorts each line left to right. JoinMixed runs last in both readers. Text
 * and TokensText print tokens back in slash form, and Value turns a token into a Q.
 */
#include "sheet_reading.h"

#include <algorithm>
#include <cmath>

namespace {

// The empty string gives false, so an empty word never counts as a number.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The sign a text starts with, its length in bytes; 0 when none.
std::size_t SignAt(const std::string& s, std::size_t i, std::string& sign) {
  struct Known {
    const char* text;
    const char* sign;
  };
  // Each printed form maps to the sign name that Tok keeps. The Unicode minus, times and division
  // signs share names with their ASCII forms, so "−" and "-" read alike. The first form that
  // matches wins.
  static const Known kKnown[] = {
      {"\u2212", "-"}, {"\u00D7", "x"}, {"\u00F7", "div"}, {"\u2192", "->"}, {"\u2248", "~"},
      {"+", "+"},      {"-", "-"},      {"x", "x"},        {"=", "="},       {"<", "<"},
      {">", ">"},      {"?", "?"},      {":", ":"},        {",", ","},       {"so", "so"},
  };
  for (const Known& k : kKnown) {
    const std::string t = k.text;
    // A form that would run past the end of s compares unequal, so it never matches.
    if (s.compare(i, t.size(), t) == 0) {
      sign = k.sign;
      return t.size();
    }
  }
  return 0;
}

// Reads the run of ASCII digits at i and leaves i on the first non-digit. With no digits it gives
// 0 and leaves i where it was, so callers check for a digit first when that matters.
std::int64_t ReadNumber(const std::string& s, std::size_t& i) {
  std::int64_t v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return v;
}

void SkipBlanks(const std::string& s, std::size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
}

// "(7 x 3)" at i: the two factors; false when it is not one.
bool ReadFactors(const std::string& s, std::size_t& i, std::int64_t& a, std::int64_t& b) {
  // Works on the copy j and moves i only on success, so a failed match leaves the caller where it
  // was. "(7 x 3)" gives a=7, b=3 and leaves i just past ")"; "(7 + 3)" fails at the sign.
  std::size_t j = i;
  if (j >= s.size() || s[j] != '(') return false;
  ++j;
  SkipBlanks(s, j);
  if (j >= s.size() || !std::isdigit(static_cast<unsigned char>(s[j]))) return false;
  a = ReadNumber(s, j);
  SkipBlanks(s, j);
  std::string sign;
  // The sign goes through SignAt, so both "x" and the × sign are taken as times.
  const std::size_t n = SignAt(s, j, sign);
  if (n == 0 || sign != "x") return false;
  j += n;
  SkipBlanks(s, j);
  if (j >= s.size() || !std::isdigit(static_cast<unsigned char>(s[j]))) return false;
  b = ReadNumber(s, j);
  SkipBlanks(s, j);
  if (j >= s.size() || s[j] != ')') return false;
  i = j + 1;
  return true;
}

// A whole number right before a fraction, nothing between: a mixed number.
void JoinMixed(std::vector<Tok>& toks) {
  // Only the last output token is looked at. For example, 1 followed by 5/24 on one line becomes
  // the mixed token a=1, b=5, c=24, while a fraction that follows a sign stays a fraction. The
  // line test allows half the fraction's type size, counted as at least 1.
  std::vector<Tok> out;
  for (const Tok& t : toks) {
    if (t.kind == TokKind::kFraction && !out.empty() && out.back().kind == TokKind::kNumber &&
        std::abs(out.back().line - t.line) < 0.5 * std::max(t.size, 1.0)) {
      Tok m = out.back();
      m.kind = TokKind::kMixed;
      m.b = t.a;
      m.c = t.b;
      // This is the room from the whole part's right edge to the fraction's left edge. It is
      // measured before x1 is widened below.
      m.wholeGap = t.x0 - m.x1;
      m.wholeHeight = m.size;
      // The mixed token spans both parts, from the whole number's left edge to the fraction's
      // right edge.
      m.x1 = t.x1;
      out.back() = m;
      continue;
    }
    out.push_back(t);
  }
  toks = std::move(out);
}

}  // namespace

// A mixed number folds into one fraction: 1 5/24 gives Q::Make(1·24+5, 24), that is Q::Make(29,
// 24). A product multiplies its factors: (7x3)/(8x9) gives Q::Make(21, 72). Unknowns and signs
// give a default Q.
Q Tok::Value() const {
  switch (kind) {
    case TokKind::kNumber: return Q::Make(a, 1);
    case TokKind::kFraction: return Q::Make(a, b);
    case TokKind::kMixed: return Q::Make(a * c + b, c);
    case TokKind::kProduct: return Q::Make(f[0] * f[1], f[2] * f[3]);
    default: return Q{};
  }
}

std::string Tok::Text() const {
  switch (kind) {
    case TokKind::kNumber: return std::to_string(a);
    case TokKind::kFraction: return std::to_string(a) + "/" + std::to_string(b);
    case TokKind::kMixed:
      return std::to_string(a) + " " + std::to_string(b) + "/" + std::to_string(c);
    case TokKind::kProduct:
      return "(" + std::to_string(f[0]) + "x" + std::to_string(f[1]) + ")/(" +
             std::to_string(f[2]) + "x" + std::to_string(f[3]) + ")";
    case TokKind::kMissing: return "?/" + std::to_string(b);
    // A decimal is kept as a sign token, so its digits print from decimal rather than from the
    // numbers.
    case TokKind::kSign: return sign == "dec" ? decimal : sign;
  }
  return {};
}

std::string TokensText(const std::vector<Tok>& tokens) {
  std::string text;
  // Tokens are joined by single blanks with none at the ends; no tokens give an empty string.
  for (const Tok& t : tokens) text += (text.empty() ? "" : " ") + t.Text();
  return text;
}

std::vector<Tok> TokensOfText(const std::string& s) {
  std::vector<Tok> toks;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    Tok t;
    t.x0 = static_cast<double>(i);
    if (std::isdigit(static_cast<unsigned char>(s[i])) ||
        (s[i] == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      const std::size_t start = i;
      const std::int64_t v = ReadNumber(s, i);
      // Digit, dot, digit, as in "3.5", makes a decimal. It is kept as text in a sign token and
      // has no value.
      if (i < s.size() && s[i] == '.' && i + 1 < s.size() &&
          std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
        ++i;
        ReadNumber(s, i);
        t.kind = TokKind::kSign;
        t.sign = "dec";
        t.decimal = s.substr(start, i - start);
      } else if (i + 1 < s.size() && s[i] == '/' &&
                 std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
        // "5/24" gives a=5, b=24. A slash with no digit after it leaves the number whole.
        ++i;
        t.kind = TokKind::kFraction;
        t.a = v;
        t.b = ReadNumber(s, i);
      } else if (i < s.size() && s[i] == '.') {
        // A number's label ("12."): not part of any line's arithmetic.
        ++i;
        continue;
      } else {
        t.kind = TokKind::kNumber;
        t.a = v;
      }
    } else if (s[i] == '(') {
      std::size_t j = i;
      Tok p;
      p.kind = TokKind::kProduct;
      // A product needs two factor groups joined by "/", as in "(7 x 3)/(8 x 9)". The ++j steps
      // over the slash only after it has been seen.
      if (ReadFactors(s, j, p.f[0], p.f[1]) && j < s.size() && s[j] == '/' &&
          (++j, ReadFactors(s, j, p.f[2], p.f[3]))) {
        i = j;
        t = p;
        t.x0 = static_cast<double>(i);
      } else {
        // Anything else at "(" skips just the parenthesis, and reading goes on inside it.
        ++i;
        continue;
      }
    } else if (s[i] == '?' && i + 1 < s.size() && s[i + 1] == '/') {
      i += 2;
      // "?/9" is the unknown numerator over 9.
      t.kind = TokKind::kMissing;
      t.b = ReadNumber(s, i);
    } else {
      std::string sign;
      const std::size_t n = SignAt(s, i, sign);
      if (n == 0) {
        // A word of text ("Work out"): a byte of it at a time is passed over.
        ++i;
        continue;
      }
      // "so" only as a word of its own.
      if (sign == "so" && i > 0 && std::isalpha(static_cast<unsigned char>(s[i - 1]))) {
        // A letter just before "so", as in "also", makes it part of a word: one byte is skipped
        // and reading goes on. Only "so" gets this check, so the other forms match even inside a
        // word.
        ++i;
        continue;
      }
      t.kind = TokKind::kSign;
      t.sign = sign;
      i += n;
    }
    t.x1 = static_cast<double>(i);
    t.size = 1.0;
    toks.push_back(t);
  }
  JoinMixed(toks);
  return toks;
}

std::vector<Tok> TokensOf(const std::vector<Word>& words, double maxDrop, bool touching) {
  // Pieces: words of digits (and a product's sign) side by side on one line.
  struct Piece {
    std::vector<std::string> parts;
    // The extent across, centre line and height, taken from the piece's first word; only x1 grows
    // as parts join.
    double x0, x1, yc, h;
    bool used = false;
  };
  std::vector<Piece> pieces;
  std::vector<Word> inline_;
  std::vector<Word> sorted = words;
  // Sorting by left edge lets each piece grow rightward, one word at a time.
  std::sort(sorted.begin(), sorted.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
  for (const Word& w : sorted) {
    // Only all-digit words, "?" and the times sign can be parts of a stack. Every other word is
    // read as inline text later.
    const bool stackable = AllDigits(w.text) || w.text == "?" || w.text == "\u00D7";
    if (!stackable) {
      inline_.push_back(w);
      continue;
    }
    Piece* joined = nullptr;
    for (Piece& p : pieces) {
      // A word joins a piece whose centre is within 0.5 pt of its own, starting at most 0.45 of
      // its height after the piece ends and at most 0.5 pt before. It joins only across a times
      // sign: "7" "×" "3" make one piece, while "3" "4" side by side stay two. When several pieces
      // match, the last one listed is taken.
      if (std::abs(p.yc - w.Yc()) < 0.5 && w.x0 - p.x1 < 0.45 * w.H() && w.x0 >= p.x1 - 0.5 &&
          (w.text == "\u00D7" || p.parts.back() == "\u00D7")) {
        joined = &p;
      }
    }
    if (joined != nullptr) {
      joined->parts.push_back(w.text);
      joined->x1 = w.x1;
    } else {
      pieces.push_back({{w.text}, w.x0, w.x1, w.Yc(), w.H()});
    }
  }
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    // Top to bottom, then left to right, so each stack is met from its upper piece first.
    return a.yc < b.yc || (a.yc == b.yc && a.x0 < b.x0);
  });
  std::vector<Tok> toks;
  auto number = [](const std::string& s) { return static_cast<std::int64_t>(std::stoll(s)); };
  std::vector<std::pair<double, double>> stackBottoms;  // (bottom yc, mid)
  for (Piece& top : pieces) {
    if (top.used) continue;
    Piece* best = nullptr;
    for (Piece& q : pieces) {
      if (&q == &top || q.used) continue;
      const double drop = q.yc - top.yc;
      const double overlap = std::min(top.x1, q.x1) - std::max(top.x0, q.x0);
      // The partner is the nearest piece below with a drop between 0.6 and maxDrop of the top's
      // height. It must also overlap across by 30% of the narrower width, or, with touching, leave
      // a gap of no more than 0.5 pt. Example: "3" centred at 100, height 10, over "4" at 112 is a
      // drop of 12, so it pairs when maxDrop is at least 1.2.
      if (drop >= 0.6 * top.h && drop <= maxDrop * top.h &&
          overlap >= (touching ? -0.5 : 0.3 * std::min(top.x1 - top.x0, q.x1 - q.x0)) &&
          (best == nullptr || q.yc < best->yc)) {
        best = &q;
      }
    }
    if (best == nullptr) continue;
    // A product needs three parts in both pieces, with the factors at 0 and 2 around the times
    // sign. A plain stack needs one part in each, the lower one all digits.
    const bool product = top.parts.size() == 3 && best->parts.size() == 3;
    const bool simple =
        top.parts.size() == 1 && best->parts.size() == 1 && AllDigits(best->parts[0]);
    if (!product && !simple) continue;
    Tok t;
    if (product) {
      t.kind = TokKind::kProduct;
      t.f = {number(top.parts[0]), number(top.parts[2]), number(best->parts[0]),
             number(best->parts[2])};
    } else if (top.parts[0] == "?") {
      t.kind = TokKind::kMissing;
      t.b = number(best->parts[0]);
    } else if (AllDigits(top.parts[0])) {
      t.kind = TokKind::kFraction;
      t.a = number(top.parts[0]);
      t.b = number(best->parts[0]);
    } else {
      // A times sign alone on top gives no token, and both pieces stay free.
      continue;
    }
    // Both pieces are spent, so neither pairs again.
    top.used = best->used = true;
    t.x0 = std::min(top.x0, best->x0);
    t.x1 = std::max(top.x1, best->x1);
    // The line is midway between numerator and denominator, where the dash-bar test below and the
    // line grouping look for the stack.
    t.line = (top.yc + best->yc) / 2;
    t.size = top.h;
    stackBottoms.emplace_back(best->yc, t.line);
    toks.push_back(t);
  }
  for (const Piece& p : pieces) {
    if (p.used) continue;
    // A number alone on the row of the denominators: the denominator of
    // the missing numerator, whose place is an empty box.
    const bool lowered = std::any_of(stackBottoms.begin(), stackBottoms.end(), [&](const auto& s) {
      // The number lies within a quarter of its height of some stack's denominator row.
      return std::abs(s.first - p.yc) < 0.25 * p.h;
    });
    if (lowered && p.parts.size() == 1 && AllDigits(p.parts[0])) {
      Tok t;
      t.kind = TokKind::kMissing;
      t.b = number(p.parts[0]);
      t.x0 = p.x0;
      t.x1 = p.x1;
      t.size = p.h;
      // The last matching stack gives the line, so the lone denominator sorts with the stacks of
      // its row.
      for (const auto& s : stackBottoms) {
        if (std::abs(s.first - p.yc) < 0.25 * p.h) t.line = s.second;
      }
      toks.push_back(t);
      continue;
    }
    for (const std::string& part : p.parts) {
      // An unpaired piece goes back to text, one word per part, each boxed by the whole piece's
      // extent.
      inline_.push_back({part, p.x0, p.yc - p.h / 2, p.x1, p.yc + p.h / 2});
    }
  }
  for (const Word& w : inline_) {
    // A fraction bar set as a dash (the classic pages) belongs to its stack.
    const bool bar = (w.text.find_first_not_of('-') == std::string::npos) &&
                     std::any_of(toks.begin(), toks.end(), [&](const Tok& t) {
                       return t.kind != TokKind::kSign &&
                              std::min(t.x1, w.x1) - std::max(t.x0, w.x0) > 0.5 * (w.x1 - w.x0) &&
                              std::abs(t.line - w.Yc()) < 0.5 * w.H();
                     });
    if (bar) continue;
    std::vector<Tok> sub = TokensOfText(w.text);
    // n is at least 1, so an empty word never divides by zero.
    const double n = static_cast<double>(std::max<std::size_t>(w.text.size(), 1));
    for (Tok& t : sub) {
      // Spread over the word's box by byte, enough to keep their order.
      const double x0 = w.x0 + (w.x1 - w.x0) * t.x0 / n;
      const double x1 = w.x0 + (w.x1 - w.x0) * t.x1 / n;
      t.x0 = x0;
      t.x1 = x1;
      t.line = w.Yc();
      t.size = w.H();
      if (t.kind == TokKind::kMixed) t.wholeGap = 1e9;  // within one word: a blank apart
      toks.push_back(t);
    }
  }
  // Lines from top to bottom, each read across.
  std::sort(toks.begin(), toks.end(), [](const Tok& a, const Tok& b) { return a.line < b.line; });
  double start = -1e9;
  double lineId = 0;
  for (Tok& t : toks) {
    // A token more than 0.6 of its size (at least 1) below the first token of the current line
    // starts a new line. At size 10, centres 100 and 104 share a line and 120 starts the next.
    if (t.line - start > 0.6 * std::max(t.size, 1.0)) {
      start = t.line;
      ++lineId;
    }
    t.line = lineId;
  }
  std::stable_sort(toks.begin(), toks.end(), [](const Tok& a, const Tok& b) {
    // Within a line, tokens run left to right; stable_sort keeps the y order where x0 ties.
    return a.line < b.line || (a.line == b.line && a.x0 < b.x0);
  });
  // Lines are told apart by number from here; the sizes stay for the gaps.
  for (Tok& t : toks) t.line *= 1000.0;
  // This runs again because stacked fractions only now stand next to the whole numbers before
  // them. Line ids 1000 apart exceed half of any type size below 2000, so only neighbours on the
  // same line join.
  JoinMixed(toks);
  return toks;
}
