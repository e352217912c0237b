// A code printed on a pupil's sheet is a promise, as a seed is: typed again
// months later, it reprints that sheet, and a whole set reprints from its
// first code. The pairs below are what the program has printed since its
// first class sets, held here literally, so that a changed constant of the
// code chain, of a code's seed or of the draw fails here, not in a
// classroom.
//
// CHANGING A PAIR IS A DELIBERATE RELEASE DECISION: a new kind of code adds
// tables of its own; the pairs of the six-character codes stay for ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generate/generate_problems.h"
#include "golden_problem_lines.h"
#include "platform/system_random.h"
#include "print/class_set.h"
#include "print/version_code.h"
#include "problems/job_problems.h"
#include "testkit/format_builder.h"

namespace {

// A job's seed, the first codes of the set it prints, in order, and the
// code of its 99th version, the most a set has.
struct CodeChain {
  std::uint64_t jobSeed;
  std::vector<std::string> firstCodes;
  std::string lastCode;
};

// Six-character codes: seeds the clock gives (the time of day in
// microseconds), the ends of the seeds, and the seed of a code, whose set
// starts at that code.
const CodeChain kSixCharacterChains[] = {
    {0, {"KC5Q75", "JPGQJ7", "WVEEF2", "FZFPVV", "Z5Z792"}, "MY5C37"},
    {1, {"AWJ9PF", "GTVNXC", "XZE2K5", "A8RAB5", "PRSZKM"}, ""},
    {47100000000, {"SV7EWR", "R8JJE4", "HQMS7R", "FTEN79", "HJANYZ"}, "J36JWX"},  // 13:05:00
    {86399999999, {"C8VT5Q", "K36GWA", "KVHWV7", "CNVNP5", "HFNYPN"}, ""},        // a day's last
    {18446744073709551615u, {"GDSK76", "T54CM8", "XDA9W5", "M3S52R", "A6369Z"}, ""},
    {1000240860179, {"K7M2PX", "GVZYJ8", "MWPCTZ", "JSRS8S", "KNDD9N"}, ""},  // K7M2PX's seed
};

// A code and the seed its sheet is drawn from (the seed the job tells).
struct CodeSeed {
  const char* code;
  std::uint64_t seed;
};

const CodeSeed kSixCharacterSeeds[] = {
    {"AAAAAA", 1000000000000}, {"AAAAAB", 1000000000001}, {"B23456", 1000042763376},
    {"BGR27J", 1000029558618}, {"K7M2PX", 1000240860179}, {"Z99999", 1000534599999},
    {"ZZZZZZ", 1000527896551},
};

// A code typed for one sheet of a format: the first problems it prints.
struct CodeDraw {
  const char* code;
  FormatWanted format;
  std::vector<std::string> firstProblems;  // as tests/fixtures/golden_seeds.txt writes them
};

const CodeDraw kSixCharacterDraws[] = {
    {"K7M2PX",
     {.type = "Addition", .across = 4, .down = 3},
     {"1 1 1  5/3 + 9/2 = 37/6", "1 1 2  4/7 + 6/7 = 10/7", "1 1 3  8/6 + 8/8 = 7/3",
      "1 1 4  4/4 + 6/5 = 11/5", "1 2 1  7/8 + 8/3 = 85/24"}},
    {"BGR27J",
     {.type = "Subtraction", .across = 3, .down = 3},
     {"1 1 1  2/9 - 1/5 = 1/45", "1 1 2  5/7 - 6/9 = 1/21", "1 1 3  4/5 - 6/8 = 1/20",
      "1 2 1  1/8 - 1/9 = 1/72", "1 2 2  8/2 - 4/2 = 2/1"}},
    {"AAAAAA",
     {.type = "Comparison", .across = 5, .down = 3, .digits = {2, 2, 2, 2}},
     {"1 1 1  10/44 < 76/88", "1 1 2  78/13 > 43/92", "1 1 3  67/46 > 82/70",
      "1 1 4  78/10 > 19/59", "1 1 5  85/75 > 14/87"}},
    {"ZZZZZZ",
     {.type = "Division", .across = 3, .down = 3},
     {"1 1 1  2/2 : 8/7 = 7/8", "1 1 2  3/2 : 7/9 = 27/14", "1 1 3  3/3 : 3/4 = 4/3",
      "1 2 1  5/7 : 8/3 = 15/56", "1 2 2  1/1 : 5/2 = 2/5"}},
};

TEST(GoldenCodes, AJobSeedStartsTheSameChainOfCodes) {
  for (const CodeChain& chain : kSixCharacterChains) {
    SCOPED_TRACE("job seed " + std::to_string(chain.jobSeed));
    VersionCodes codes(chain.jobSeed);
    for (const std::string& expected : chain.firstCodes) EXPECT_EQ(codes.Next(), expected);
    if (chain.lastCode.empty()) continue;
    std::string code;
    for (std::size_t v = chain.firstCodes.size(); v < kMostVersions; ++v) code = codes.Next();
    EXPECT_EQ(code, chain.lastCode);
  }
}

TEST(GoldenCodes, ACodeStandsForTheSameSeed) {
  for (const CodeSeed& c : kSixCharacterSeeds) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SeedOfCode(c.code), c.seed);
    EXPECT_EQ(CodeOfSeed(c.seed), c.code);
  }
}

// Through the class set's draw, as `print NAME --seed CODE` prints one sheet.
TEST(GoldenCodes, ACodeReprintsTheSameProblems) {
  for (const CodeDraw& c : kSixCharacterDraws) {
    SCOPED_TRACE(c.code);
    const WorksheetFormat format = MakeFormat(c.format);
    SystemRandom random;
    const ClassSet set = DrawClassSet(SeedOfCode(c.code), 1, [&](std::uint64_t seed) {
      return DrawJobProblems(format, 1, seed, random);
    });
    ASSERT_EQ(set.versions.size(), 1u);
    EXPECT_EQ(set.versions[0].code, c.code);
    const std::vector<std::string> lines = ProblemLines(format, set.versions[0].problems);
    ASSERT_GE(lines.size(), c.firstProblems.size());
    for (std::size_t i = 0; i < c.firstProblems.size(); ++i) {
      EXPECT_EQ(lines[i], c.firstProblems[i]);
    }
  }
}

// ---- Sheet codes: eight characters that hold what their sheet was drawn
// with. Their pairs stay for ever too.

SheetSettings Settings(DenominatorChoice denominators, bool proper, bool noWhole, bool missing,
                       bool mixedLeft, bool mixedRight, std::int16_t pages, bool distinct) {
  SheetSettings s;
  s.choices = {denominators, proper, noWhole};
  s.missingNumber = missing;
  s.mixedLeft = mixedLeft;
  s.mixedRight = mixedRight;
  s.pages = pages;
  s.distinct = distinct;
  return s;
}

// A job's seed, its sheet's settings and format check: the first codes of
// its set, the seed number and drawing seed of the first, and the 99th code.
struct SheetCodeChain {
  std::uint64_t jobSeed;
  SheetSettings settings;
  std::uint8_t check;
  std::vector<std::string> firstCodes;
  std::uint32_t firstSeedNumber;
  std::uint64_t firstDrawSeed;
  std::string lastCode;
};

const SheetCodeChain kSheetCodeChains[] = {
    {0,
     SheetSettings{},
     0,
     {"CB3D9TDD", "FMQV7S55", "K535TVKX", "Q2HZ54XN", "Y65ZZVZB"},
     118191,
     2000000118191,
     "BZPAXYN8"},
    {47100000000,
     Settings(DenominatorChoice::kLike, true, false, false, false, false, 2, false),
     200,
     {"C2YJH47D", "P7G8CQ5S", "KAVMDB95", "N7R2C7F6", "MFBRCXF7"},
     143314,
     2000000143314,
     "VCZ6MQ5B"},
    {86399999999,
     Settings(DenominatorChoice::kAny, false, true, true, false, false, 5, false),
     17,
     {"PRQAP6WT", "AJQNTWMQ", "HMF5HB89", "RA7VBW2D", "EWE2BQE6"},
     84723,
     2000000084723,
     "FHTC37JR"},
    {18446744073709551615u,
     Settings(DenominatorChoice::kUnlike, false, false, false, true, true, 1, true),
     255,
     {"GYNAY28X", "EN5JXPP8", "DT5AZJ8Z", "FVA8JX2Q", "ZYR84KCR"},
     11296,
     2000000273440,
     "YA9YXGAJ"},
};

TEST(GoldenCodes, ASheetCodeChainAndWhatItsCodesHold) {
  for (const SheetCodeChain& chain : kSheetCodeChains) {
    SCOPED_TRACE("job seed " + std::to_string(chain.jobSeed));
    SheetCodes codes(chain.jobSeed, chain.settings, chain.check);
    const SheetCode first = codes.Next();
    EXPECT_EQ(SheetCodeText(first), chain.firstCodes[0]);
    EXPECT_EQ(first.seedNumber, chain.firstSeedNumber);
    EXPECT_EQ(DrawSeedOfSheetCode(first), chain.firstDrawSeed);
    for (std::size_t v = 1; v < chain.firstCodes.size(); ++v) {
      EXPECT_EQ(SheetCodeText(codes.Next()), chain.firstCodes[v]);
    }
    std::string code;
    for (std::size_t v = chain.firstCodes.size(); v < kMostVersions; ++v) {
      code = SheetCodeText(codes.Next());
    }
    EXPECT_EQ(code, chain.lastCode);
    // Read back, each code holds the settings and the check.
    for (const std::string& text : chain.firstCodes) {
      const SheetCodeReading read = ReadSheetCode(text);
      ASSERT_TRUE(read.code.has_value()) << text;
      EXPECT_EQ(read.code->settings, chain.settings) << text;
      EXPECT_EQ(read.code->formatCheck, chain.check) << text;
    }
  }
}

TEST(GoldenCodes, TheFormatCheckOfAFormatStays) {
  EXPECT_EQ(FormatCheck(MakeFormat({.type = "Addition", .across = 4, .down = 3})), 69);
  EXPECT_EQ(FormatCheck(MakeFormat({.type = "Subtraction", .across = 3, .down = 3})), 48);
}

TEST(GoldenCodes, ASheetCodeReprintsTheSameProblems) {
  const WorksheetFormat format = MakeFormat({.type = "Addition", .across = 4, .down = 3});
  const SheetSettings likeProper =
      Settings(DenominatorChoice::kLike, true, false, false, false, false, 1, false);
  const SheetCode code{likeProper, 4242, FormatCheck(format)};
  SystemRandom random;
  const ClassSet set = DrawSheetClassSet(SheetCodes(code), 1, [&](std::uint64_t seed) {
    return DrawJobProblems(format, 1, seed, random, likeProper.choices);
  });
  ASSERT_EQ(set.versions.size(), 1u);
  EXPECT_EQ(set.versions[0].code, "M7P5FZJ9");
  const std::vector<std::string> expected = {"1 1 1  1/6 + 3/6 = 2/3", "1 1 2  1/2 + 1/2 = 1/1",
                                             "1 1 3  1/8 + 4/8 = 5/8", "1 1 4  3/6 + 2/6 = 5/6",
                                             "1 2 1  2/3 + 2/3 = 4/3"};
  const std::vector<std::string> lines = ProblemLines(format, set.versions[0].problems);
  ASSERT_GE(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
}

}  // namespace
