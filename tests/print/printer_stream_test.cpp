/*
 * Tests that a PrinterStream sends text, numbers and blanks to the fake printer of a TestMachine
 * and keeps a 1-based column, and that a PrintJob begins a job on the port when built and ends it
 * in Finish. A failed printer operation waits for a key queued on the fake keyboard: some keys
 * send the whole operation again, while Esc gives up and sets AbortFlag to kAbandoned.
 */
#include "print/printer_stream.h"

#include <gtest/gtest.h>

#include "print_test_support.h"
#include "screen/keys.h"

namespace {

TEST(PrinterStream, ItemsAndTheColumnTheyLeave) {
  TestMachine t;
  PrinterStream out(t.m, DialogSet::kWorksheet);
  EXPECT_EQ(ColumnOf(out, t.printer), 1);
  out.PrintText("ab");
  out.PrintNumber(7);
  out.PrintNumber(-3);
  out.PrintBlanks(2);
  out.PrintBlanks(0);
  // The byte string below implies each number is printed with a blank after it, and a non-negative
  // one with a blank before it: "ab" plus " 7 " plus "-3 " plus two blanks is 10 characters, so
  // the column is 1 + 10 = 11.
  EXPECT_EQ(ColumnOf(out, t.printer), 11);
  out.EndLine();
  EXPECT_EQ(ColumnOf(out, t.printer), 1);
  EXPECT_EQ(t.printer.bytes, "ab 7 -3   \r\n");
}

TEST(PrinterStream, MoveToColumn) {
  struct Case {
    int from;
    int to;
    std::string bytes;
  } const cases[] = {
      {1, 6, "     "},       // 5 blanks from the start of a line
      {30, 6, "\r\n     "},  // past the column: the line ends first
      {6, 6, ""},            // already there
      {7, 6, "\r\n     "},   // one past is past
      {14, 20, "      "},
  };
  for (const Case& c : cases) {
    TestMachine t;
    PrinterStream out(t.m, DialogSet::kWorksheet);
    // Printing from - 1 blanks puts the stream at column from; clearing the bytes afterwards
    // leaves only what the move sends to compare.
    out.PrintBlanks(c.from - 1);
    t.printer.bytes.clear();
    out.MoveToColumn(c.to);
    EXPECT_EQ(t.printer.bytes, c.bytes) << c.from << " -> " << c.to;
    EXPECT_EQ(ColumnOf(out, t.printer), c.to);
  }
}

TEST(PrinterStream, EachOperationIsOneStepThatARetrySendsAgainWhole) {
  TestMachine t;
  PrinterStream out(t.m, DialogSet::kWorksheet);
  out.PrintBlanks(40);
  t.printer.bytes.clear();
  // Out of paper on the move; any key but Esc repeats it.
  t.printer.FailOn(PrinterOp::kSend, failure_code::kOutOfPaper);
  t.keyboard.Press("x");
  // The move's line end and five blanks fail as one send, and the retry resends them together, so
  // the bytes show the step exactly once.
  out.MoveToColumn(6);
  EXPECT_EQ(t.printer.bytes, "\r\n     ");
  EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
  EXPECT_TRUE(t.keyboard.Empty());
}

TEST(PrinterStream, AGivenUpStepCountsAsDoneForTheColumn) {
  TestMachine t;
  PrinterStream out(t.m, DialogSet::kWorksheet);
  t.printer.FailOn(PrinterOp::kSend, failure_code::kDeviceFault);
  t.keyboard.Press(key::kEsc);
  out.PrintText("A-1");
  EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);
  EXPECT_EQ(t.printer.bytes, "");
  // The given-up text still moves the column past its three characters, from 1 to 4, so moving to
  // column 6 sends just two blanks.
  EXPECT_EQ(ColumnOf(out, t.printer), 4);
  out.MoveToColumn(6);
  EXPECT_EQ(t.printer.bytes, "  ");
}

TEST(PrintJob, BeginsAndFinishesOneJobOnThePort) {
  TestMachine t;
  {
    PrintJob job(t.m, DialogSet::kWorksheet);
    EXPECT_TRUE(job.Begun());
    EXPECT_TRUE(t.printer.inJob);
    PrinterStream out(t.m, DialogSet::kWorksheet);
    out.PrintText("x");
    job.Finish();
    EXPECT_FALSE(t.printer.inJob);
  }
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  EXPECT_EQ(t.printer.jobs[0], "x");
}

TEST(PrintJob, AFileThatCannotBeWrittenAtTheEndCanBeRetried) {
  TestMachine t;
  t.printer.FailOn(PrinterOp::kEndJob, failure_code::kDeviceFault);
  t.keyboard.Press("r");
  PrintJob job(t.m, DialogSet::kWorksheet);
  // The "r" key makes the failed end of job run again, and the second try records the job.
  job.Finish();
  EXPECT_EQ(t.printer.jobs.size(), 1u);
  EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
}

TEST(PrintJob, GivingUpTheEndLeavesNoFinishedJob) {
  TestMachine t;
  t.printer.FailOn(PrinterOp::kEndJob, failure_code::kDeviceFault);
  t.keyboard.Press(key::kEsc);
  {
    PrintJob job(t.m, DialogSet::kWorksheet);
    job.Finish();
    EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);
  }
  EXPECT_TRUE(t.printer.jobs.empty());
}

TEST(PrintJob, AnAbandonedJobKeepsItsAbortFlagThroughTheEnd) {
  TestMachine t;
  PrintJob job(t.m, DialogSet::kWorksheet);
  t.m.AbortFlag = AbortState::kAbandoned;
  // Finish still ends the job on the port and keeps the kAbandoned flag set before it.
  job.Finish();
  EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);
  EXPECT_EQ(t.printer.jobs.size(), 1u);
}

TEST(PrintJob, APrinterThatCannotBeOpenedIsNotBegun) {
  TestMachine t;
  t.printer.FailOn(PrinterOp::kBeginJob, failure_code::kDeviceUnavailable);
  t.keyboard.Press(key::kEnter);  // any key gives up on device unavailable
  PrintJob job(t.m, DialogSet::kWorksheet);
  EXPECT_FALSE(job.Begun());
  EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);
  job.Finish();
  EXPECT_TRUE(t.printer.jobs.empty());
}

}  // namespace
