/*
 * Tests that closing the format view's print area blanks its two boxes and redraws their shadow
 * strips, and that a printer failure during printing shows its dialog at the right side and leaves
 * the shadows restored once it closes.
 */
#include <gtest/gtest.h>

#include "formats/format_screens.h"
#include "print/print_test_support.h"
#include "print/print_worksheets.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

// Builds n copies of character 219, the cell the shadow strips are expected to hold.
std::string Blocks(int n) {
  return std::string(static_cast<std::size_t>(n), static_cast<char>(219));
}

TEST(FormatViewPrinting, ClosePrintAreaPutsBackTheShadows) {
  TestMachine t;
  FillScreen(t.screen);
  // FillScreen first marks the screen, so the '#' checks at columns 2 and 77, row 24, column 31
  // and row 7 prove the blanking stops exactly at each box's edge.
  ClosePrintArea(t.m, kFormatViewPrinting);
  // Rows 16 to 23, columns 3 to 76, but the shadow at row 16, 39 to 65.
  for (int row = 17; row <= 23; ++row) {
    EXPECT_EQ(TextAt(t.screen, row, 3, 74), std::string(74, ' ')) << row;
    EXPECT_EQ(TextAt(t.screen, row, 2, 1), "#");
    EXPECT_EQ(TextAt(t.screen, row, 77, 1), "#");
  }
  EXPECT_EQ(TextAt(t.screen, 16, 3, 36), std::string(36, ' '));
  EXPECT_EQ(TextAt(t.screen, 16, 39, 27), Blocks(27));
  // The shadow must match in colors 0 and 7 as well, not only in its characters.
  EXPECT_TRUE(ColorsAre(t.screen, 16, 39, 27, 0, 7));
  EXPECT_EQ(TextAt(t.screen, 16, 66, 11), std::string(11, ' '));
  EXPECT_EQ(TextAt(t.screen, 24, 3, 74), std::string(74, '#'));
  // Rows 8 to 15, columns 4 to 30, but the shadow at row 8, 23 to 30.
  EXPECT_EQ(TextAt(t.screen, 8, 4, 19), std::string(19, ' '));
  EXPECT_EQ(TextAt(t.screen, 8, 23, 8), Blocks(8));
  EXPECT_TRUE(ColorsAre(t.screen, 8, 23, 8, 0, 7));
  for (int row = 9; row <= 15; ++row) {
    EXPECT_EQ(TextAt(t.screen, row, 4, 27), std::string(27, ' ')) << row;
    EXPECT_EQ(TextAt(t.screen, row, 31, 1), "#");
  }
  EXPECT_EQ(TextAt(t.screen, 7, 4, 27), std::string(27, '#'));
}

TEST(FormatViewPrinting, ThePrinterDialogStandsAtTheRightAndTheShadowsComeBack) {
  FailingMachine f;
  std::vector<std::string> shown;
  std::string dialog;
  // The printer fails after six lines, so printing stops at the not-ready dialog.
  f.printer.when = AfterLines(6);
  // Called at each key read: the first read sees the Y/N question, the second the printer message
  // and, on row 21, its exit hint.
  f.t.keyboard.onKey = [&] {
    shown.push_back(Trim(TextAt(f.t.screen, 17, 51, 23)));
    if (shown.size() == 2) dialog = TextAt(f.t.screen, 21, 56, 13);
  };
  // One key per prompt: N for the question, Esc for the printer dialog.
  f.t.keyboard.Press({"N", key::kEsc});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  PrintWorksheets(f.m, format, UniformSet(format, 1, TestProblem{1, 2, 1, 3, 5, 6}),
                  kFormatViewPrinting);
  EXPECT_EQ(shown, (std::vector<std::string>{"Print as shown Y/N ?", "PRINTER NOT READY"}));
  EXPECT_EQ(dialog, "<Esc> to exit");
  // Once the dialog closes, its area on row 17 is blank again and row 16's shadow is drawn back.
  EXPECT_EQ(TextAt(f.t.screen, 17, 50, 27), std::string(27, ' '));
  EXPECT_EQ(TextAt(f.t.screen, 16, 39, 27), std::string(27, static_cast<char>(219)));
}

}  // namespace
