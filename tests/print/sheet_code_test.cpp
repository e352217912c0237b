// Sheet codes: eight characters that hold what a sheet was drawn with, refuse
// every single mistyped character and every swap of two neighbours, and
// catch an edited format.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "print/version_code.h"
#include "testkit/format_builder.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHJKMNPQRSTVWXYZ23456789";
constexpr int kOrder = 30;

int Step(int interim, int symbol) { return DammCheckStep(interim, symbol); }

// Every settings a code can hold, each once: the product of every choice,
// form, mixed side, page count and repeat rule, made canonical.
std::vector<SheetSettings> EverySettings() {
  std::vector<SheetSettings> all;
  for (const DenominatorChoice d :
       {DenominatorChoice::kAny, DenominatorChoice::kLike, DenominatorChoice::kUnlike}) {
    for (const int bits : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}) {
      for (std::int16_t pages = 1; pages <= 5; ++pages) {
        SheetSettings s;
        s.choices = {d, (bits & 1) != 0, (bits & 2) != 0};
        s.missingNumber = (bits & 4) != 0;
        s.mixedLeft = (bits & 8) != 0;
        s.mixedRight = (bits & 16) != 0;
        s.pages = pages;
        for (const bool distinct : {false, true}) {
          s.distinct = distinct;
          const SheetSettings canonical = CanonicalSettings(s);
          if (std::find(all.begin(), all.end(), canonical) == all.end()) all.push_back(canonical);
        }
      }
    }
  }
  return all;
}

// The proof of the check character, by exhaustion over the alphabet: for
// every interim value a text can have reached, a different symbol gives a
// different interim (a single substitution shows), each later symbol keeps
// two interims apart (the difference lasts to the end), and two different
// neighbours in either order end differently (a swap shows), the check
// character itself among them since the diagonal is zero.
TEST(SheetCodeCheck, TheQuasigroupCatchesEverySubstitutionAndNeighbourSwap) {
  for (int a = 0; a < kOrder; ++a) {
    EXPECT_EQ(Step(a, a), 0) << a;
    for (int x = 0; x < kOrder; ++x) {
      ASSERT_GE(Step(a, x), 0);
      ASSERT_LT(Step(a, x), kOrder);
      for (int y = 0; y < kOrder; ++y) {
        if (x == y) continue;
        EXPECT_NE(Step(a, x), Step(a, y)) << "row " << a << ": " << x << " and " << y;
        EXPECT_NE(Step(x, a), Step(y, a)) << "column " << a << ": " << x << " and " << y;
        EXPECT_NE(Step(Step(a, x), y), Step(Step(a, y), x))
            << "interim " << a << ": " << x << " then " << y;
      }
    }
  }
}

TEST(SheetCodeCheck, EveryMistypedCharacterAndEverySwapIsRefused) {
  const WorksheetFormat format = MakeFormat({});
  std::vector<std::string> codes;
  std::uint32_t seed = 1;
  for (const SheetSettings& s : EverySettings()) {
    seed = seed * 2654435761U + 12345U;
    codes.push_back(SheetCodeText({s, seed % SheetSeedCount(s), FormatCheck(format)}));
  }
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(ReadSheetCode(code).code.has_value());
    for (std::size_t i = 0; i < code.size(); ++i) {
      for (const char c : kAlphabet) {
        if (c == code[i]) continue;
        std::string typo = code;
        typo[i] = c;
        const SheetCodeReading r = ReadSheetCode(typo);
        EXPECT_FALSE(r.code.has_value()) << typo;
        // A digit in front makes no try at a code: the numeric seed refuses it.
        if (i > 0 || (c >= 'A' && c <= 'Z')) {
          EXPECT_FALSE(r.refusal.empty()) << typo;
        }
      }
      if (i + 1 < code.size() && code[i] != code[i + 1]) {
        std::string swapped = code;
        std::swap(swapped[i], swapped[i + 1]);
        const SheetCodeReading r = ReadSheetCode(swapped);
        EXPECT_FALSE(r.code.has_value()) << swapped;
      }
    }
  }
}

TEST(SheetCode, HoldsEverySettingsAndSeedAndGivesThemBack) {
  const std::vector<SheetSettings> all = EverySettings();
  // Three choices kinds (any whole, no whole, proper) by three denominators,
  // seven looks (five improper, two proper), five page counts, two repeat
  // rules.
  EXPECT_EQ(all.size(), 3u * (5 + 5 + 2) * 5 * 2);
  std::set<std::string> texts;
  for (const SheetSettings& s : all) {
    for (const std::uint32_t seed : {0U, 1U, SheetSeedCount(s) / 2, SheetSeedCount(s) - 1}) {
      for (const std::uint8_t check : {std::uint8_t{0}, std::uint8_t{77}, std::uint8_t{255}}) {
        const SheetCode code{s, seed, check};
        const std::string text = SheetCodeText(code);
        ASSERT_EQ(text.size(), kSheetCodeLength);
        EXPECT_NE(kAlphabet.substr(0, 22).find(text[0]), std::string_view::npos) << text;
        const SheetCodeReading read = ReadSheetCode(text);
        ASSERT_TRUE(read.code.has_value()) << text << ": " << read.refusal;
        EXPECT_EQ(*read.code, code) << text;
        EXPECT_TRUE(texts.insert(text).second) << text << " given twice";
      }
    }
  }
}

TEST(SheetCode, SeedsAreAtLeastEighteenBitsAndCheckEightForOrdinarySheets) {
  SheetSettings ordinary;
  EXPECT_GE(SheetSeedCount(ordinary), 1U << 18);
  SheetSettings distinct;
  distinct.distinct = true;
  EXPECT_GE(SheetSeedCount(distinct), 1U << 16);
}

TEST(SheetCode, CanonicalSettingsDropOnlyWhatCannotShow) {
  struct Case {
    const char* what;
    SheetSettings given;
    SheetSettings kept;
  };
  SheetSettings properAll;
  properAll.choices = {DenominatorChoice::kLike, true, true};
  properAll.mixedLeft = properAll.mixedRight = true;
  SheetSettings proper;
  proper.choices = {DenominatorChoice::kLike, true, false};
  SheetSettings missingMixed;
  missingMixed.missingNumber = true;
  missingMixed.mixedLeft = true;
  SheetSettings missing;
  missing.missingNumber = true;
  SheetSettings improper;
  improper.choices = {DenominatorChoice::kUnlike, false, true};
  improper.mixedRight = true;
  improper.pages = 4;
  improper.distinct = true;
  const Case cases[] = {
      {"proper: no whole and mixed say nothing", properAll, proper},
      {"missing-number form: no mixed fractions", missingMixed, missing},
      {"improper with no whole: all kept", improper, improper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CanonicalSettings(c.given), c.kept);
  }
}

TEST(SheetCode, TypedTextsThatAreNoSheetCode) {
  struct Case {
    std::string typed;
    bool attempt;  // read as a try at a code: refused with a reason
  };
  const Case cases[] = {
      {"12345678", false},                       // a numeric seed
      {"K7M2PX", false},                         // a short code
      {"K7M2PX234", false},                      // nine characters
      {"K7M2PX2O", true},                        // O is no symbol
      {"K7M2-X23", true},   {"U7M2PX23", true},  // U is no symbol
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const SheetCodeReading r = ReadSheetCode(c.typed);
    EXPECT_FALSE(r.code.has_value());
    EXPECT_EQ(!r.refusal.empty(), c.attempt) << r.refusal;
  }
}

TEST(SheetCode, ReadInEitherCaseWithBlanksAround) {
  const SheetCode code{SheetSettings{}, 4242, 17};
  const std::string text = SheetCodeText(code);
  std::string lower = text;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const std::string& typed : {text, lower, "  " + text + " "}) {
    const SheetCodeReading r = ReadSheetCode(typed);
    ASSERT_TRUE(r.code.has_value()) << typed;
    EXPECT_EQ(*r.code, code);
  }
}

TEST(SheetCode, DrawingSeedsLieAboveTheClockAndTheShortCodes) {
  const std::uint64_t aboveShortCodes = SeedOfCode("Z99999");
  std::set<std::uint64_t> seeds;
  for (const bool distinct : {false, true}) {
    SheetSettings s;
    s.distinct = distinct;
    for (const std::uint32_t n : {0U, 1U, SheetSeedCount(s) - 1}) {
      const std::uint64_t seed = DrawSeedOfSheetCode({s, n, 0});
      EXPECT_GT(seed, aboveShortCodes);
      EXPECT_FALSE(CodeOfSeed(seed).has_value());
      EXPECT_TRUE(seeds.insert(seed).second) << seed;
    }
  }
  // The settings choose how the problems are drawn, not which seed.
  SheetSettings like;
  like.choices.denominators = DenominatorChoice::kLike;
  EXPECT_EQ(DrawSeedOfSheetCode({like, 9, 1}), DrawSeedOfSheetCode({SheetSettings{}, 9, 2}));
}

TEST(FormatCheck, EveryValueOfTheFormatCountsButNotItsName) {
  const WorksheetFormat base =
      MakeFormat({.name = "Week 3", .ranges = {{{"1", "9"}, {"2", "8"}, {"2", "9"}, {"3", "9"}}}});
  struct Case {
    const char* what;
    void (*change)(WorksheetFormat&);
  };
  const Case changed[] = {
      {"type", [](WorksheetFormat& f) { f.problemType = "Subtraction"; }},
      {"across", [](WorksheetFormat& f) { f.acrossCount = 5; }},
      {"down", [](WorksheetFormat& f) { f.downCount = 6; }},
      {"digits 1", [](WorksheetFormat& f) { f.digits[1] = 2; }},
      {"digits 4", [](WorksheetFormat& f) { f.digits[4] = 2; }},
      {"range 1 min", [](WorksheetFormat& f) { f.ranges[1].min = "2"; }},
      {"range 2 max", [](WorksheetFormat& f) { f.ranges[2].max = "9"; }},
      {"range 3 min", [](WorksheetFormat& f) { f.ranges[3].min = "3"; }},
      {"range 4 max", [](WorksheetFormat& f) { f.ranges[4].max = "8"; }},
  };
  const std::uint8_t check = FormatCheck(base);
  for (const Case& c : changed) {
    SCOPED_TRACE(c.what);
    WorksheetFormat f = base;
    c.change(f);
    EXPECT_NE(FormatCheck(f), check);
  }
  struct Same {
    const char* what;
    void (*change)(WorksheetFormat&);
  };
  const Same same[] = {
      {"name", [](WorksheetFormat& f) { f.name = "Week 4"; }},
      {"blank before a range", [](WorksheetFormat& f) { f.ranges[1].min = " 1"; }},
  };
  for (const Same& c : same) {
    SCOPED_TRACE(c.what);
    WorksheetFormat f = base;
    c.change(f);
    EXPECT_EQ(FormatCheck(f), check);
  }
  // A review sheet's check knows the order of its formats and its count.
  WorksheetFormat other = base;
  other.problemType = "Division";
  const WorksheetFormat ab[] = {base, other};
  const WorksheetFormat ba[] = {other, base};
  EXPECT_NE(FormatsCheck(ab, 5), FormatsCheck(ba, 5));
  EXPECT_NE(FormatsCheck(ab, 5), FormatsCheck(ab, 6));
}

TEST(SheetCodes, ASetStartsAtItsCodeAndNeverRepeats) {
  SheetSettings s;
  s.choices.properOnly = true;
  s.pages = 2;
  SheetCodes a(47100000000ULL, s, 9);
  SheetCodes b(47100000000ULL, s, 9);
  std::set<std::uint32_t> seen;
  std::vector<SheetCode> firstTwo;
  for (int i = 0; i < 99; ++i) {
    const SheetCode code = a.Next();
    EXPECT_EQ(code, b.Next());
    EXPECT_EQ(code.settings, s);
    EXPECT_EQ(code.formatCheck, 9);
    seen.insert(code.seedNumber);
    if (i < 2) firstTwo.push_back(code);
  }
  EXPECT_EQ(seen.size(), 99u);
  SheetCodes restarted(firstTwo[0]);
  EXPECT_EQ(restarted.Next(), firstTwo[0]);
  EXPECT_EQ(restarted.Next(), firstTwo[1]);
  // The seed of the first version starts the same set, as its code does.
  SheetCodes bySeed(DrawSeedOfSheetCode(firstTwo[0]), s, 9);
  EXPECT_EQ(bySeed.Next(), firstTwo[0]);
  EXPECT_EQ(bySeed.Next(), firstTwo[1]);
}

}  // namespace

namespace {

// A code of the room kept for later kinds reads as no code, with its reason;
// every other well-formed code reads.
TEST(SheetCode, TheRoomKeptForLaterKindsIsRefused) {
  int refused = 0;
  int read = 0;
  for (int i = 0; i < 2000; ++i) {
    std::string text = "A";
    int n = i * 7919 + 13;
    for (int k = 0; k < 6; ++k) {
      text += kAlphabet[static_cast<std::size_t>(n % kOrder)];
      n = n / kOrder + i;
    }
    text[0] = kAlphabet[static_cast<std::size_t>(i % 22)];
    int interim = 0;
    for (const char c : text) interim = Step(interim, static_cast<int>(kAlphabet.find(c)));
    text += kAlphabet[static_cast<std::size_t>(interim)];
    const SheetCodeReading r = ReadSheetCode(text);
    if (r.code) {
      ++read;
      EXPECT_EQ(SheetCodeText(*r.code), text);
    } else {
      ++refused;
      EXPECT_NE(r.refusal.find("does not print"), std::string::npos) << text << ": " << r.refusal;
    }
  }
  // About one value in seventeen lies in the kept room.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, refused);
}

}  // namespace
