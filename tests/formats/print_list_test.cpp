#include <gtest/gtest.h>

#include "format_test_util.h"
#include "formats/format_screens.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

std::string B(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

class PrintedList : public ::testing::Test {
 protected:
  TestMachine t;
};

TEST_F(PrintedList, HeadingAndTwoLinesPerRecord) {
  WorksheetFormat second =
      MakeFormat("ABCDEFGHIJKLMNOPQRST", "Subtraction", 3, 10, {0, 2, 2, 2, 2});
  t.disk.WriteAll(kFormatFileName, Line(MakeFormat("WEEK 3")) + Line(second));
  t.keyboard.Press({"x", "y"});
  PrintFormatList(t.m);
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  const std::vector<std::string> expected = {
      "",
      "",
      B(4) + "03-07-1991" + B(18) + "SAVED FORMATS",
      "",
      B(42) + "_____________RANGES______________",
      B(4) + "NAME" + B(17) + "TYPE" + B(2) + "NPH" + B(2) + "NPV" + B(3) + "Top" + B(6) +
          "Bottom" + B(3) + "Top" + B(6) + "Bottom",
      B(42) + "Left" + B(5) + "Left" + B(5) + "Right" + B(4) + "Right",
      "",
      // Columns 43, 52, 61, 70: numerator and denominator of the first
      // fraction, then of the second.
      B(4) + "WEEK 3" + B(17) + "A" + B(3) + " 4 " + B(2) + " 5 " + B(3) + "1-9" + B(6) + "1-9" +
          B(6) + "10-99" + B(4) + "10-99",
      "",
      B(4) + "ABCDEFGHIJKLMNOPQRST" + B(3) + "S" + B(3) + " 3 " + B(2) + " 10 " + B(2) + "10-99" +
          B(4) + "10-99" + B(4) + "10-99" + B(4) + "10-99",
      "",
  };
  EXPECT_EQ(SplitPrintedLines(t.printer.jobs[0]), expected);
  EXPECT_EQ(t.printer.jobs[0].substr(t.printer.jobs[0].size() - 4), "\r\n\r\n");
  EXPECT_EQ(TextAt(t.screen, 22, 1, 78), B(78));
  EXPECT_EQ(TextAt(t.screen, 25, 39, 17), "<Enter> to select");
  EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
}

TEST_F(PrintedList, QuestionAndNo) {
  t.keyboard.Press({"x"});
  EXPECT_THROW(PrintFormatList(t.m), ScriptExhausted);
  EXPECT_EQ(TextAt(t.screen, 22, 22, 37), "List of formats will be printed Y/N ?");
  EXPECT_TRUE(ColorsAre(t.screen, 22, 22, 37, 0, 7));
  EXPECT_EQ(RowText(t.screen, 25),
            B(15) + "Turn on printer" + B(15) + "Set to top of form" + B(15) + "  ");
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 78, 3, 1));

  TestMachine no;
  no.keyboard.Press({"n"});
  PrintFormatList(no.m);
  EXPECT_TRUE(no.printer.bytes.empty());
  EXPECT_FALSE(no.disk.Exists(kFormatFileName));
}

TEST_F(PrintedList, NoSavedFormatsWaitsForEsc) {
  t.keyboard.Press({"Y", "x", key::kEnter});
  EXPECT_THROW(PrintFormatList(t.m), ScriptExhausted);
  EXPECT_EQ(TextAt(t.screen, 11, 17, 16), "No Saved Formats");
  EXPECT_TRUE(ColorsAre(t.screen, 11, 17, 16, 7, 4));
  EXPECT_EQ(TextAt(t.screen, 10, 15, 1), std::string(1, static_cast<char>(218)));
  EXPECT_EQ(RowText(t.screen, 25), B(33) + "<Esc> to exit " + B(33));
  EXPECT_TRUE(t.disk.Exists(kFormatFileName));
  EXPECT_EQ(t.disk.ReadAll(kFormatFileName), "");
  EXPECT_TRUE(t.printer.bytes.empty());

  TestMachine leave;
  leave.keyboard.Press({"Y", key::kEsc});
  PrintFormatList(leave.m);
  EXPECT_EQ(TextAt(leave.screen, 11, 15, 22), B(22));
  EXPECT_TRUE(ColorsAre(leave.screen, 11, 15, 22, 0, 7));
}

TEST_F(PrintedList, PrinterFailureStopsTheListAtTheUsersWord) {
  t.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
  t.printer.FailOn(PrinterOp::kSend, failure_code::kOutOfPaper, 1, 3);
  std::string statusLine;
  std::string dialog;
  t.keyboard.onKey = [&] {
    if (dialog.empty() && t.keyboard.Empty() == false && t.printer.bytes.size() > 0) {
      statusLine = RowText(t.screen, 25);
      dialog = TextAt(t.screen, 16, 29, 17);
    }
  };
  t.keyboard.Press({"y", key::kEsc});
  PrintFormatList(t.m);
  EXPECT_EQ(dialog, "PRINTER NOT READY");
  EXPECT_EQ(statusLine, B(30) + "waiting for printer" + B(31));
  // Two empty lines went out, then the failed line and nothing after it.
  EXPECT_EQ(t.printer.bytes, "\r\n\r\n    ");
  EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);

  TestMachine retry;
  retry.disk.WriteAll(kFormatFileName, FileOf({"a"}));
  retry.printer.FailOn(PrinterOp::kSend, failure_code::kOutOfPaper, 1, 3);
  retry.keyboard.Press({"y", "x"});
  PrintFormatList(retry.m);
  ASSERT_EQ(retry.printer.jobs.size(), 1u);
  EXPECT_EQ(SplitPrintedLines(retry.printer.jobs[0]).size(), 10u);
}

TEST_F(PrintedList, ControlBytesFromTheFileGoOutAsBlanks) {
  // Escape, form feed, bell, NUL, shift out, tab and a lone carriage return
  // in a file written elsewhere: a printer would act on each of them.
  const std::string line =
      std::string("\"N\x1b\x0c\x07") + '\0' + "M\r\",\"\x0e" +
      "ddition\",4,5,1,1,1,1,\"1\",\"9\x0c\",\"1\",\"9\",\"\t1\",\"9\",\"1\",\"9\"\r\n";
  t.disk.WriteAll(kFormatFileName, line);
  t.keyboard.Press({"y"});
  PrintFormatList(t.m);
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  const std::vector<std::string> lines = SplitPrintedLines(t.printer.jobs[0]);
  ASSERT_EQ(lines.size(), 10u);
  // Each byte is one blank, so every column stays where it belongs.
  EXPECT_EQ(lines[8], B(4) + "N    M " + B(16) + " " + B(3) + " 4 " + B(2) + " 5 " + B(3) + "1-9 " +
                          B(5) + " 1-9" + B(5) + "1-9" + B(6) + "1-9");
  for (const std::string& printed : lines) {
    for (char c : printed) EXPECT_GE(static_cast<unsigned char>(c), 32) << printed;
  }
}

TEST_F(PrintedList, MalformedRecordsPrintWithoutHarm) {
  t.disk.WriteAll(kFormatFileName, Fixture("kalvor2_malformed.dat"));
  t.keyboard.Press({"y"});
  PrintFormatList(t.m);
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  // Eleven records of two lines each under the heading; a long item pushes
  // the rest of its line onto the next one.
  const std::vector<std::string> lines = SplitPrintedLines(t.printer.jobs[0]);
  ASSERT_GE(lines.size(), 8u + 22u);
  // The heading and the records that are whole print as in any file: the
  // first record, and the last three (a nameless one among them).
  EXPECT_EQ(lines[2], B(4) + "03-07-1991" + B(18) + "SAVED FORMATS");
  EXPECT_EQ(lines[8], B(4) + "WEEK 3" + B(17) + "A" + B(3) + " 4 " + B(2) + " 5 " + B(3) + "1-9" +
                          B(6) + "1-9" + B(6) + "10-99" + B(4) + "10-99");
  // A record of four items keeps empty ranges for the items it lacks.
  EXPECT_EQ(lines[10], B(4) + "short" + B(18) + "A" + B(3) + " 4 " + B(2) + " 5 " + B(3) + "-" +
                           B(8) + "-" + B(8) + "-" + B(8) + "-");
  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 6], B(27) + "A" + B(3) + " 4 " + B(2) + " 5 " + B(3) + "1-9" + B(6) + "1-9" +
                              B(6) + "1-9" + B(6) + "1-9");
  EXPECT_EQ(lines[n - 4], B(4) + "halves" + B(17) + "S" + B(3) + " 3 " + B(2) + " 10 " + B(2) +
                              " 2-9" + B(5) + "2-2" + B(6) + "1- 8" + B(5) + "2-2");
  EXPECT_EQ(lines[n - 2], B(4) + "Mixed, it's" + B(12) + "C" + B(3) + " 5 " + B(2) + " 3 " + B(3) +
                              "10-99" + B(4) + "10-99" + B(4) + "10-99" + B(4) + "10-99");
  for (const std::size_t blank : {n - 5, n - 3, n - 1}) EXPECT_EQ(lines[blank], "") << blank;
}

}  // namespace
