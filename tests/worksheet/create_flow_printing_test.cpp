/*
 * Checks that ClosePrintArea for the create flow blanks rows 16 to 24 in columns 3 to 27 to spaces
 * in colours 0 on 7, while the filled columns 2 and 28 and every other row stay as they were.
 */
#include <gtest/gtest.h>

#include "testkit/test_machine.h"
#include "worksheet/problem_screen.h"

namespace {

TEST(CreateFlowPrinting, ClosePrintAreaClearsThePrintBoxAtColumnThree) {
  TestMachine t;
  FillScreen(t.screen);
  ClosePrintArea(t.m, kCreateFlowPrinting);
  for (int row = 1; row <= 25; ++row) {
    const bool cleared = row >= 16 && row <= 24;
    EXPECT_EQ(TextAt(t.screen, row, 3, 25), cleared ? std::string(25, ' ') : std::string(25, '#'))
        << row;
    EXPECT_EQ(TextAt(t.screen, row, 2, 1), "#");
    EXPECT_EQ(TextAt(t.screen, row, 28, 1), "#");
  }
  EXPECT_TRUE(ColorsAre(t.screen, 24, 3, 25, 0, 7));
}

}  // namespace
