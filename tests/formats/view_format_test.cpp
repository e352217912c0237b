#include <gtest/gtest.h>

#include "format_test_util.h"
#include "formats/format_screens.h"
#include "formats/format_view.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

const std::string kRefusal =
    "  This format holds invalid ranges or layout and cannot be printed (press a key)";

// A record of a file written elsewhere that no worksheet can come from: F10 in
// the view shows the refusal on row 25 and prints nothing; the next key
// closes the view.
TEST(ViewFormat, F10RefusesARecordThatCannotBeDrawn) {
  struct Case {
    const char* what;
    WorksheetFormat format;
    std::string horizontal;  // the view's across line
  };
  WorksheetFormat zeroDenominator = MakeFormat("zero", "Division", 4, 5, {0, 1, 1, 1, 1});
  zeroDenominator.ranges[3] = {"0", "0"};
  const Case cases[] = {
      {"denominator range 0 to 0", zeroDenominator, "Problems horiz:  4 "},
      {"99 across", MakeFormat("wide", "Addition", 99, 5), "Problems horiz:  99 "},
      {"40 across", MakeFormat("odd", "Addition", 40, 5), "Problems horiz:  40 "},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.disk.WriteAll(kFormatFileName, Line(c.format));
    t.keyboard.Press({key::kEnter, key::kEnter, key::kF10});
    EXPECT_THROW(RecallList(t.m), ScriptExhausted) << c.what;
    EXPECT_EQ(TextAt(t.screen, 11, 7, static_cast<int>(c.horizontal.size())), c.horizontal)
        << c.what;
    EXPECT_EQ(RowText(t.screen, 25), kRefusal + std::string(80 - kRefusal.size(), ' ')) << c.what;
    EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 7, 4)) << c.what;
    // Neither the pages prompt nor the printer was reached.
    EXPECT_EQ(TextAt(t.screen, 23, 18, 9), std::string(9, ' ')) << c.what;
    EXPECT_EQ(t.printer.bytes, "") << c.what;

    TestMachine closed;
    closed.disk.WriteAll(kFormatFileName, Line(c.format));
    closed.keyboard.Press({key::kEnter, key::kEnter, key::kF10, "x"});
    EXPECT_THROW(RecallList(closed.m), ScriptExhausted) << c.what;
    EXPECT_EQ(TextAt(closed.screen, 11, 7, 20), std::string(20, ' ')) << c.what;
    // The action menu's hint is back.
    EXPECT_NE(RowText(closed.screen, 25).find("<Enter> to select"), std::string::npos) << c.what;
    EXPECT_TRUE(closed.printer.jobs.empty()) << c.what;
    EXPECT_EQ(closed.printer.bytes, "") << c.what;
  }
}

// `kalvor2 show` prints FormatViewLines; the screen draws FormatViewTexts.
// The lines must be what the box on the screen holds, also where texts of
// a record written elsewhere overlap or run onto the frame.
TEST(FormatView, LinesAreTheBoxOnTheScreen) {
  WorksheetFormat moved = MakeFormat("moved", "Subtraction", 3, 10, {0, 1, 1, 1, 1});
  moved.ranges[1] = {" 2", "9"};
  moved.ranges[2] = {"1", " 8"};
  WorksheetFormat wide = MakeFormat("wide", "Addition", 99, 30000, {0, 1, 1, 1, 1});
  for (std::size_t k = 1; k <= 4; ++k) wide.ranges[k] = {"1000", "999"};
  const WorksheetFormat cases[] = {
      MakeFormat("short and long", "Addition"),
      MakeFormat("two digits", "Division", 3, 3, {0, 2, 2, 2, 2}),
      MakeFormat("compare short", "Comparison", 4, 4, {0, 1, 1, 1, 1}),
      MakeFormat("compare long", "Comparison", 4, 4, {0, 2, 1, 2, 1}),
      moved,
      wide,
      MakeFormat("long type", "A type of more than twenty characters"),
      MakeFormat("no digits", "Multiplication", 0, -3, {0, 0, 0, 0, 0}),
  };
  for (const WorksheetFormat& format : cases) {
    TestMachine t;
    t.disk.WriteAll(kFormatFileName, Line(format));
    t.keyboard.Press({key::kEnter, key::kEnter});
    EXPECT_THROW(RecallList(t.m), ScriptExhausted) << format.name;
    std::vector<std::string> onScreen;
    for (int row = kViewBoxTop; row <= kViewBoxBottom; ++row) {
      std::string line = TextAt(t.screen, row, kViewBoxLeft, kViewBoxRight - kViewBoxLeft + 1);
      onScreen.push_back(line.erase(line.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(FormatViewLines(format), onScreen) << format.name;
  }
}

}  // namespace
