// An answer as text, for the modern key, the worked steps and the export:
// lowest terms, whole numbers whole, mixed numbers above 1, the forms a
// pupil may type, and decimals rounded to four places.
#include "problems/answer_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AnswerText, LowestTermsWholeAndMixed) {
  struct Case {
    std::int64_t n, d;
    const char* text;
  };
  const Case cases[] = {
      {0, 5, "0"},
      {3, 4, "3/4"},
      {6, 2, "3"},
      {13, 6, "2 1/6"},
      {26, 12, "2 1/6"},
      {7, 7, "1"},
      {10, 4, "2 1/2"},
      {99, 100, "99/100"},
      {-3, 4, "-3/4"},
      {-13, 6, "-2 1/6"},
      {5, -10, "-1/2"},
      {19602, 1, "19602"},
      {9801, 9800, "1 1/9800"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnswerText(c.n, c.d), c.text) << c.n << "/" << c.d;
  }
}

TEST(AnswerText, TheFormsAPupilMayType) {
  struct Case {
    std::int64_t n, d;
    std::vector<std::string> accepted;
  };
  const Case cases[] = {
      {3, 4, {"3/4"}},
      {6, 8, {"3/4"}},
      {13, 6, {"13/6", "2 1/6"}},
      {26, 12, {"13/6", "2 1/6"}},
      {4, 2, {"2", "2/1"}},
      {7, 7, {"1", "1/1"}},
      {0, 5, {"0", "0/1"}},
      {-13, 6, {"-13/6", "-2 1/6"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceptedAnswers(c.n, c.d), c.accepted) << c.n << "/" << c.d;
    // The first is the lowest terms, never mixed.
    EXPECT_EQ(LowestTermsText(c.n, c.d), c.accepted.front()) << c.n << "/" << c.d;
  }
}

TEST(AnswerText, FourPlacesRoundedHalfUpWithALeadingZero) {
  struct Case {
    std::int64_t n, d;
    const char* text;
    bool exact;
  };
  const Case cases[] = {
      {1, 2, "0.5", true},
      {5, 8, "0.625", true},
      {1, 16, "0.0625", true},
      {3, 1, "3", true},
      {19, 10, "1.9", true},
      {2, 3, "0.6667", false},
      {1, 3, "0.3333", false},
      {1, 7, "0.1429", false},
      {215, 138, "1.5580", false},  // 1.557971...: the last place stays
      {1, 20000, "0.0001", false},  // 0.00005, half up
      {1, 30000, "0.0000", false},
      {9999, 10000, "0.9999", true},
      {19999, 20000, "1.0000", false},  // 0.99995 rounds up into the next whole
      {-1, 3, "-0.3333", false},
  };
  for (const Case& c : cases) {
    const DecimalPlaces places = FourPlaces(c.n, c.d);
    EXPECT_EQ(places.text, c.text) << c.n << "/" << c.d;
    EXPECT_EQ(places.exact, c.exact) << c.n << "/" << c.d;
  }
}

}  // namespace
