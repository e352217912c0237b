/*
 * Checks the dialogs Guarded puts up when a step throws a Failure, whether thrown directly or by
 * the test printer or disk set to fail. For each set and code, the dialog is sampled through the
 * keyboard's onKey hook, which runs while the dialog waits for its key. The tests check the text,
 * its place and colours, and what each key does. Esc abandons and sets AbortFlag, another key
 * retries the step and restores the screen, a few codes abandon on any key, and a code a set has
 * no dialog for gets a fallback that throws ProgramEnd on Esc. On an unattended machine
 * GuardedStep rethrows the Failure and draws nothing.
 */
#include "errors/error_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "records/failure.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

// A table row: the dialog set, the failure code, where on the screen the checked text starts, and
// that text.
struct Expected {
  DialogSet set;
  int code;
  int row;
  int column;
  const char* text;
};

// One recognisable line of the dialog each set shows for each code.
const Expected kDialogs[] = {
    {DialogSet::kWorksheet, 25, 17, 7, "PRINTER NOT READY"},
    {DialogSet::kWorksheet, 27, 21, 9, "<Esc> to exit"},
    {DialogSet::kWorksheet, 53, 18, 14, "File not found"},
    {DialogSet::kWorksheet, 61, 18, 6, "Disk is write protected or full"},
    {DialogSet::kWorksheet, 70, 19, 8, "Correct problem then press"},
    {DialogSet::kWorksheet, 68, 19, 12, "Device unavailable"},
    {DialogSet::kWorksheet, 71, 19, 5, "disk is in the drive.Correct problem"},
    {DialogSet::kViewPrinting, 25, 17, 54, "PRINTER NOT READY"},
    {DialogSet::kViewPrinting, 53, 18, 14, "File not found"},
    {DialogSet::kViewPrinting, 68, 20, 9, "Press any key to continue"},
    {DialogSet::kListPrinting, 27, 19, 32, "to  continue"},
    {DialogSet::kListPrinting, 61, 20, 11, "any key to continue."},
    {DialogSet::kListPrinting, 71, 20, 5, "then press any key to continue"},
    {DialogSet::kFormats, 53, 20, 11, "any key to continue."},
    {DialogSet::kFormats, 70, 18, 6, "Disk is write protected or full"},
    {DialogSet::kFormats, 71, 19, 5, "disk is in drive. Correct problem"},
    {DialogSet::kFormats, 68, 19, 12, "Device unavailable"},
    {DialogSet::kUtility, 25, 17, 26, "Press any key"},
    {DialogSet::kUtility, 61, 18, 15, "Disk is full"},
    {DialogSet::kUtility, 70, 18, 10, "Disk is write protected"},
    {DialogSet::kUtility, 70, 20, 12, "any key to continue"},
    {DialogSet::kUtility, 71, 18, 6, "The disk-drive door is open or no"},
    {DialogSet::kUtility, 55, 19, 7, "to itself. Load or backup must"},
};

// A step on the test printer for the printer codes, on the test disk for the
// others, failing once with the code.
std::function<void()> FailingStep(TestMachine& t, int code, int& calls) {
  // Codes 25 and 27 fail the printer's next send; every other code fails the disk's next open of
  // KALVOR2.DAT for append. The returned step counts its runs through calls and holds t and calls
  // by reference, so both must outlive it.
  if (code == 25 || code == 27) {
    t.printer.FailOn(PrinterOp::kSend, code);
    return [&t, &calls] {
      ++calls;
      t.m.printer.Send("x");
    };
  }
  t.disk.FailOn(DiskOp::kOpen, code);
  return [&t, &calls] {
    ++calls;
    t.m.disk.Open("KALVOR2.DAT", FileMode::kAppend);
  };
}

TEST(ErrorDialogs, EachSetShowsItsDialogForEachCode) {
  for (const Expected& e : kDialogs) {
    TestMachine t;
    std::string shown;
    bool lightGreyOnRed = false;
    // onKey fires when the dialog reads its key, while it is still drawn; only the first read is
    // recorded, so a later screen cannot overwrite what was seen.
    t.keyboard.onKey = [&] {
      if (!shown.empty()) return;
      shown = TextAt(t.screen, e.row, e.column, static_cast<int>(std::string(e.text).size()));
      // Three cells from the text's start must be colour 7 on colour 4.
      lightGreyOnRed = ColorsAre(t.screen, e.row, e.column, 3, 7, 4);
    };
    // A single Esc is queued; an empty keyboard afterwards shows the dialog read it.
    t.keyboard.Press(key::kEsc);
    int calls = 0;
    Guarded(t.m, e.set, FailingStep(t, e.code, calls));
    // The device's failure brought up this set's dialog for the code, light
    // grey on red, and its key was read.
    EXPECT_EQ(shown, e.text) << "code " << e.code;
    EXPECT_TRUE(lightGreyOnRed) << e.code;
    EXPECT_TRUE(t.keyboard.Empty()) << e.code;
    EXPECT_EQ(calls, 1) << "Esc abandons the step, code " << e.code;
    // Code 55 leaves its own abort state instead of kAbandoned.
    EXPECT_EQ(t.m.AbortFlag, e.code == 55 ? AbortState::kOntoItself : AbortState::kAbandoned)
        << e.code;
  }
}

TEST(ErrorDialogs, TextsStandWhereTheyBelongWhileWaiting) {
  for (const Expected& e : kDialogs) {
    TestMachine t;
    bool seen = false;
    t.keyboard.onKey = [&] {
      if (seen) return;
      seen = true;
      EXPECT_EQ(TextAt(t.screen, e.row, e.column, static_cast<int>(std::string(e.text).size())),
                e.text)
          << Dump(t.screen);
      EXPECT_TRUE(ColorsAre(t.screen, e.row, e.column, 3, 7, 4));
    };
    t.keyboard.Press(key::kEsc);
    // The step throws only until the dialog has been seen, and the checks run inside onKey, so the
    // texts are tested while the dialog waits rather than after Guarded returns.
    Guarded(t.m, e.set, [&] {
      if (!seen) throw Failure{e.code};
    });
    EXPECT_TRUE(seen);
  }
}

TEST(ErrorDialogs, AnyOtherKeyRepeatsTheStepAndGivesTheAreaBack) {
  TestMachine t;
  // x and Enter are two non-Esc keys: each retries the step, which fails with 61 twice and goes
  // through on the third run.
  t.keyboard.Press({"x", key::kEnter});
  int calls = 0;
  // AbortFlag starts at kNone so the test shows that retries leave it untouched.
  t.m.AbortFlag = AbortState::kNone;
  Guarded(t.m, DialogSet::kFormats, [&] {
    if (++calls < 3) throw Failure{61};
  });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
  // Box 17, 3, 37, 5 given back: rows 17 to 24, columns 3 to 41.
  for (int row = 17; row <= 24; ++row) {
    // Each row of the box, 39 columns from column 3, must be blanks in colour 0 on colour 7 again.
    EXPECT_EQ(TextAt(t.screen, row, 3, 39), std::string(39, ' '));
    EXPECT_TRUE(ColorsAre(t.screen, row, 3, 39, 0, 7));
  }
}

TEST(ErrorDialogs, WorksheetPrinterDialogRetryDrawsEmptyPrintBoxAndEscLeavesDialog) {
  TestMachine t;
  // "a" retries after the first dialog; Esc then abandons at the second.
  t.keyboard.Press({"a", key::kEsc});
  int calls = 0;
  Guarded(t.m, DialogSet::kWorksheet, [&] {
    ++calls;
    if (calls == 2) {
      // The retry came after an empty cyan print box replaced the dialog.
      EXPECT_EQ(TextAt(t.screen, 17, 7, 17), std::string(17, ' '));
      EXPECT_EQ(BackgroundAt(t.screen, 17, 7), 3);
    }
    throw Failure{27};
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);
  // After Esc the second dialog's text is still on the screen.
  EXPECT_EQ(TextAt(t.screen, 17, 7, 17), "PRINTER NOT READY");
}

TEST(ErrorDialogs, ViewPrintingRetryDrawsTheBoxAtColumnFifty) {
  TestMachine t;
  t.keyboard.Press({"a", key::kEsc});
  int calls = 0;
  Guarded(t.m, DialogSet::kViewPrinting, [&] {
    if (++calls == 2) {
      // This set's printer dialog starts at column 54 (see kDialogs), and the retry's print box
      // background, colour 3, is checked at that spot.
      EXPECT_EQ(BackgroundAt(t.screen, 17, 54), 3);
    }
    throw Failure{25};
  });
  EXPECT_EQ(calls, 2);
}

TEST(ErrorDialogs, DeviceUnavailableAndUtilityPrinterAbandonOnAnyKey) {
  // For these two pairs, Enter abandons at once, so the step runs a single time.
  for (auto [set, code] :
       {std::pair{DialogSet::kFormats, 68}, std::pair{DialogSet::kUtility, 27}}) {
    TestMachine t;
    t.keyboard.Press(key::kEnter);
    int calls = 0;
    Guarded(t.m, set, [&] {
      ++calls;
      throw Failure{code};
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);
  }
}

TEST(ErrorDialogs, UtilityAnswersMissingFileWithoutDialog) {
  TestMachine t;
  // No key is queued, yet the call returns: code 53 in this set sets kFileNotFound and row 18
  // stays blank.
  Guarded(t.m, DialogSet::kUtility, [] { throw Failure{53}; });
  EXPECT_EQ(t.m.AbortFlag, AbortState::kFileNotFound);
  EXPECT_EQ(RowText(t.screen, 18), std::string(80, ' '));
}

TEST(ErrorDialogs, SameFileAndFallbackWaitForEscAlone) {
  TestMachine t;
  // y, Enter and Down are read and ignored; only Esc ends the wait, and an empty keyboard shows
  // all four keys were read.
  t.keyboard.Press({"y", key::kEnter, key::kDown, key::kEsc});
  Guarded(t.m, DialogSet::kUtility, [] { throw Failure{55}; });
  EXPECT_EQ(t.m.AbortFlag, AbortState::kOntoItself);
  EXPECT_TRUE(t.keyboard.Empty());
}

TEST(ErrorDialogs, FallbackEndsTheProgramOnEsc) {
  // No row of kDialogs gives these sets a dialog for these codes, so the fallback shows; Enter is
  // ignored and Esc throws ProgramEnd.
  const std::pair<DialogSet, int> cases[] = {
      {DialogSet::kWorksheet, 24},   {DialogSet::kViewPrinting, 61}, {DialogSet::kFormats, 25},
      {DialogSet::kUtility, 57},     {DialogSet::kCalendar, 53},     {DialogSet::kMenu, 6},
      {DialogSet::kListPrinting, 55}};
  for (auto [set, code] : cases) {
    TestMachine t;
    bool drawn = false;
    t.keyboard.onKey = [&] {
      // drawn is set at either key read, so it holds once the fallback text showed at any wait.
      drawn = drawn || TextAt(t.screen, 18, 10, 22) == "An unanticipated error";
    };
    t.keyboard.Press({key::kEnter, key::kEsc});
    // The init-capture copies code, since a lambda cannot capture a structured binding before
    // C++20.
    EXPECT_THROW(Guarded(t.m, set, [code = code] { throw Failure{code}; }), ProgramEnd);
    EXPECT_TRUE(drawn) << code;
    EXPECT_TRUE(t.keyboard.Empty());
    // Afterwards the whole of row 18 is blanks in colour 7 on colour 0.
    EXPECT_TRUE(ColorsAre(t.screen, 18, 1, 80, 7, 0));
    EXPECT_EQ(RowText(t.screen, 18), std::string(80, ' '));
  }
}

TEST(ErrorDialogs, ExtendedKeyCountsAsAnyKeyAndLeavesItsScanCode) {
  TestMachine t;
  // Down is an extended key: its first byte counts as any key, so the step is retried once.
  t.keyboard.Press(key::kDown);
  int calls = 0;
  Guarded(t.m, DialogSet::kFormats, [&] {
    if (++calls == 1) throw Failure{53};
  });
  EXPECT_EQ(calls, 2);
  // The second byte, 80, stays queued for the next read.
  EXPECT_EQ(t.keyboard.WaitKey(), std::string(1, 80));
}
}  // namespace

namespace {

// Nobody at the keyboard: every set, every code, the fallback's included,
// ends the step with its own Failure, once, with nothing drawn and no key
// read (the scripted keyboard has none to give).
TEST(ErrorDialogs, AnUnattendedMachineThrowsTheFailureAndShowsNothing) {
  const DialogSet sets[] = {DialogSet::kWorksheet,    DialogSet::kViewPrinting,
                            DialogSet::kListPrinting, DialogSet::kFormats,
                            DialogSet::kUtility,      DialogSet::kCalendar,
                            DialogSet::kMenu};
  for (const DialogSet set : sets) {
    // No row of kDialogs has code 6, so the fallback's path is covered too.
    for (const int code : {25, 27, 53, 55, 61, 68, 70, 71, 6}) {
      TestMachine t;
      t.m.unattended = true;
      // The screen is filled first so that any drawing, blanks included, would change the dump.
      FillScreen(t.screen);
      const std::string before = Dump(t.screen);
      int calls = 0;
      int thrown = 0;
      try {
        GuardedStep(t.m, set, [&] {
          ++calls;
          throw Failure{code};
        });
      } catch (const Failure& failure) {
        thrown = failure.code;
      }
      EXPECT_EQ(thrown, code) << static_cast<int>(set);
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(Dump(t.screen), before) << "a dialog was drawn for code " << code;
    }
  }
  // A step that goes through is untouched by it.
  TestMachine t;
  t.m.unattended = true;
  // GuardedStep returns true when the step goes through.
  EXPECT_TRUE(GuardedStep(t.m, DialogSet::kFormats, [] {}));
}

}  // namespace
