/*
 * Tests the printer-control utility in two layers. First come the pure helpers that split a
 * definition line into its name (PrinterLineName) and its byte codes (PrinterLineCodes). Then the
 * whole panel runs on a TestMachine with scripted keys, an in-memory disk and a capturing printer.
 * Panel tests check that a missing or empty definition file 1 or 2 is written with its default,
 * that its first line titles a boxed menu whose later lines become hotkey items, and that a key
 * sends that item's codes as single bytes. They also check how disk and printer failures come up
 * as dialogs.
 */
#include "utilities/printer_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

// Expected contents of file 1 once the panel creates it: a title line, then lines of a name
// followed by comma-separated decimal codes, each line ended by CR LF.
const std::string kEpsonFile =
    "Epson LX-800\r\n"
    "NLQ,27,120,1,27,107,1\r\n"
    "Emphasized,27,69\r\n"
    "Draft,27,120,0\r\n"
    "Bold,27,71\r\n"
    "Line Feed,27,10\r\n"
    "Form Feed,27,12\r\n"
    "Reset,27,64\r\n";
// Default contents for file 2, in the same layout; the title is one character shorter than file
// 1's, which is why its box is one column narrower.
const std::string kLaserJetFile =
    "HP LaserJet\r\n"
    "Set Page,27,38,108,69,27,38,97,82,27,38,108,54,68,27,38,108,54,54,70\r\n"
    "PC-8 Font,27,40,49,48,85\r\n"
    "Form Feed,27,12\r\n"
    "Reset,27,69\r\n";

// Casting through unsigned char keeps values 128 to 255 as the same bit pattern whether char is
// signed or not, so expectations compare byte for byte with what the printer captured; values are
// meant to lie in 0 to 255.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(static_cast<unsigned char>(v));
  return bytes;
}

// ---- The pure parts ----

TEST(PrinterLineName, IsWhatStandsBeforeTheFirstCommaWithinFifteenCharacters) {
  struct Case {
    const char* line;
    const char* name;
  };
  // The name is cut at 15 characters whether or not a comma follows, e.g. "A name far too long,27"
  // gives "A name far too " with its trailing blank; a leading comma or an empty line gives an
  // empty name.
  const Case cases[] = {
      {"Bold,27,71", "Bold"},
      {"Epson LX-800", "Epson LX-800"},
      {"A name far too long,27", "A name far too "},
      {"Fifteen chars!!,27", "Fifteen chars!!"},
      {",27,71", ""},
      {"", ""},
      {"NoCommaButVeryLongIndeed", "NoCommaButVeryL"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrinterLineName(c.line), c.name) << c.line;
}

// An empty string means a line with no codes to send, while nullopt means the whole line is
// refused and sends nothing at all.
TEST(PrinterLineCodes, SendsTheFieldsAfterTheNameAsBytes) {
  struct Case {
    const char* line;
    std::optional<std::string> codes;
  };
  // Rounding goes half to even: 70.5 gives 70, 71.5 gives 72, and 255.5 gives 256, which no byte
  // holds, so that line is refused while 255.4 and -0.4 round into range as 255 and 0.
  const Case cases[] = {
      {"Bold,27,71", Bytes({27, 71})},
      {"NLQ,27,120,1,27,107,1", Bytes({27, 120, 1, 27, 107, 1})},
      {"Draft,27,120,0", Bytes({27, 120, 0})},
      {"Spaced, 27, 71", Bytes({27, 71})},                // leading blanks do no harm
      {"Rounded,70.5,71.5,254.6", Bytes({70, 72, 255})},  // halves to the even neighbour
      {"Edges,0,255,255.4,-0.4", Bytes({0, 255, 255, 0})},
      {"A long name beyond fifteen,12", Bytes({12})},  // the first field is the name, whole
      {"No codes", std::string()},
      {"Doubled,27,,71,", Bytes({27, 71})},  // empty fields send nothing
      {"Word,abc", Bytes({0})},              // a field that is no number counts as 0
      // A code no byte can carry sends nothing of its line.
      {"High,27,256", std::nullopt},
      {"Low,27,-1", std::nullopt},
      {"Rounded up,255.5", std::nullopt},
      {"Huge,1e300", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PrinterLineCodes(c.line), c.codes) << c.line;
}

// ---- The control panel ----

class PrinterControlTest : public ::testing::Test {
 protected:
  // The desktop starts as blanks in colours 0 on 7, the same fill ExpectAreaGivenBack compares
  // against once the panel has restored what it covered.
  PrinterControlTest() {
    t.screen.SetColors(0, 7);
    t.screen.ClearScreen();
  }
  // Runs the panel until the script runs out, with the menu (or a dialog) up.
  void RunUntilScriptEnds(std::int16_t fileNumber) {
    // PrinterControl keeps waiting for keys, so with the script used up the run ends in
    // ScriptExhausted and the screen is left as the panel drew it.
    EXPECT_THROW(PrinterControl(t.m, fileNumber), ScriptExhausted);
  }
  // The area of a box at top 6, left 52 with its shadow is desktop again, and
  // row 25 shows the standard hint line.
  void ExpectAreaGivenBack(int height, int width) {
    // Covers the box's rows plus the shadow row below, and width + 2 columns for the shadow's
    // offset: height 8, width 16 means rows 6 to 15 and columns 52 to 69; height 0 checks only
    // rows 6 and 7.
    for (int row = 6; row <= 6 + height + 1; ++row) {
      EXPECT_EQ(TextAt(t.screen, row, 52, width + 2),
                std::string(static_cast<std::size_t>(width + 2), ' '))
          << row;
      EXPECT_TRUE(ColorsAre(t.screen, row, 52, width + 2, 0, 7)) << row;
    }
    EXPECT_EQ(TextAt(t.screen, 25, 39, 17), "<Enter> to select");
    EXPECT_EQ(TextAt(t.screen, 25, 65, 13), "<Esc> to exit");
    // Leaving the panel by a key must not leave an abort set for the caller.
    EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
  }
  // Checks the name at row, column: hotkey red, the rest black, on cyan.
  void ExpectItem(int row, const std::string& name) {
    // One column past the name is read too, so a longer leftover name on that row would fail the
    // check.
    EXPECT_EQ(TextAt(t.screen, row, 54, static_cast<int>(name.size()) + 1), name + " ") << row;
    EXPECT_TRUE(ColorsAre(t.screen, row, 54, 1, 4, 3)) << row;
    EXPECT_TRUE(ColorsAre(t.screen, row, 55, static_cast<int>(name.size()) - 1, 0, 3)) << row;
  }
  TestMachine t;
};

// A fresh disk has no file 1, so the panel writes the default and leaves file 2 alone; the box is
// the longest line's 12 characters plus 4 wide, and 8 lines high, title included.
TEST_F(PrinterControlTest, CreatesTheEpsonFileAndShowsItsMenu) {
  RunUntilScriptEnds(1);
  EXPECT_EQ(t.disk.ReadAll("KALVOR2.PR1"), kEpsonFile);
  EXPECT_FALSE(t.disk.Exists("KALVOR2.PR2"));
  const TextScreen& s = t.screen;
  // Box of width 16 and height 8 at row 6, column 52, the title in its top border.
  EXPECT_EQ(TextAt(s, 6, 52, 16),
            "\xDA\xC4"
            "Epson LX-800"
            "\xC4\xBF");
  EXPECT_TRUE(ColorsAre(s, 6, 54, 12, 1, 3));
  // The bottom border falls on row 6 + height, here 14; the shadow row below it starts two columns
  // to the right.
  EXPECT_EQ(TextAt(s, 14, 52, 16), "\xC0" + std::string(14, '\xC4') + "\xD9");
  EXPECT_EQ(TextAt(s, 15, 54, 16), std::string(16, '\xDB'));
  const char* items[] = {"NLQ", "Emphasized", "Draft", "Bold", "Line Feed", "Form Feed", "Reset"};
  // Items stand one per row from row 7 in file order.
  for (int k = 0; k < 7; ++k) ExpectItem(7 + k, items[k]);
  EXPECT_EQ(RowText(s, 25), std::string(15, ' ') + "Use highlighted letter to select" +
                                std::string(14, ' ') + "<Esc> to exit" + std::string(6, ' '));
  EXPECT_TRUE(ColorsAre(s, 25, 1, 80, 3, 1));
  EXPECT_FALSE(s.CursorVisible());
}

// An empty file is treated like a missing one and overwritten with the whole default.
TEST_F(PrinterControlTest, FillsAnEmptyLaserJetFile) {
  t.disk.WriteAll("KALVOR2.PR2", "");
  RunUntilScriptEnds(2);
  EXPECT_EQ(t.disk.ReadAll("KALVOR2.PR2"), kLaserJetFile);
  // Width 15, height 5: the title "HP LaserJet" starts at column 54.
  EXPECT_EQ(TextAt(t.screen, 6, 52, 15),
            "\xDA\xC4"
            "HP LaserJet"
            "\xC4\xBF");
  // Bottom-right corner at row 6 + 5 and column 52 + 15 - 1.
  EXPECT_EQ(TextAt(t.screen, 11, 66, 1), "\xD9");
  const char* items[] = {"Set Page", "PC-8 Font", "Form Feed", "Reset"};
  for (int k = 0; k < 4; ++k) ExpectItem(7 + k, items[k]);
}

// A fresh machine per case keeps each key's captured bytes apart; the trailing Esc lets
// PrinterControl return, and an empty keyboard shows that Esc was taken.
TEST_F(PrinterControlTest, EachKeySendsItsCodesAsSingleBytes) {
  struct Case {
    std::int16_t file;
    const char* key;
    std::string bytes;
  };
  // Lower and upper case pick the same item, "x" matches no first letter, and codes go to
  // controlCodes rather than as print jobs.
  const Case cases[] = {
      {1, "b", Bytes({27, 71})},
      {1, "B", Bytes({27, 71})},
      {1, "N", Bytes({27, 120, 1, 27, 107, 1})},
      {1, "e", Bytes({27, 69})},
      {1, "D", Bytes({27, 120, 0})},
      {1, "L", Bytes({27, 10})},
      {1, "F", Bytes({27, 12})},
      {1, "R", Bytes({27, 64})},
      {1, "x", ""},
      {2, "S",
       Bytes({27, 38, 108, 69, 27, 38, 97, 82, 27, 38, 108, 54, 68, 27, 38, 108, 54, 54, 70})},
      {2, "P", Bytes({27, 40, 49, 48, 85})},
      {2, "r", Bytes({27, 69})},
  };
  for (const Case& c : cases) {
    TestMachine fresh;
    fresh.keyboard.Press({c.key, key::kEsc});
    PrinterControl(fresh.m, c.file);
    EXPECT_EQ(fresh.printer.controlCodes, c.bytes) << c.key;
    EXPECT_TRUE(fresh.printer.jobs.empty()) << c.key;
    EXPECT_TRUE(fresh.keyboard.Empty()) << c.key;
  }
}

// A printer that notes what row 25 said whenever a byte went out.
class FooterSpyPrinter : public CapturePrinter {
 public:
  explicit FooterSpyPrinter(const TextScreen& screen) : screen_(screen) {}
  void Send(std::string_view sent) override {
    footers.push_back(RowText(screen_, 25));
    CapturePrinter::Send(sent);
  }
  std::vector<std::string> footers;

 private:
  const TextScreen& screen_;
};

TEST_F(PrinterControlTest, FooterSaysWaitingWhileCodesGoOutAndTheMenuComesBack) {
  FooterSpyPrinter spy(t.screen);
  // A Machine built from the test machine's parts with the spy swapped in as the printer, so this
  // run is passed m rather than t.m.
  Machine m{t.screen, t.keyboard, t.display, t.clock, t.random, t.disk, spy};
  t.keyboard.Press("B");
  EXPECT_THROW(PrinterControl(m, 1), ScriptExhausted);
  // Two codes produce two Send calls, one per byte.
  ASSERT_EQ(spy.footers.size(), 2u);
  for (const std::string& footer : spy.footers) {
    EXPECT_EQ(footer, std::string(30, ' ') + "waiting for printer" + std::string(31, ' '));
  }
  EXPECT_EQ(spy.controlCodes, Bytes({27, 71}));
  EXPECT_EQ(TextAt(t.screen, 25, 16, 32), "Use highlighted letter to select");
  ExpectItem(10, "Bold");
}

// Both leaves run on the same fixture machine, so the second starts from the screen the first gave
// back; Down is ignored and each N sends the first item's six codes, twelve bytes in all.
TEST_F(PrinterControlTest, EscAndUpLeaveAndGiveTheAreaBack) {
  for (const std::string& leave : {key::kEsc, key::kUp}) {
    t.keyboard.Press({key::kDown, "N", leave});
    PrinterControl(t.m, 1);
    EXPECT_TRUE(t.keyboard.Empty());
    ExpectAreaGivenBack(8, 16);
  }
  EXPECT_EQ(t.printer.controlCodes, Bytes({27, 120, 1, 27, 107, 1, 27, 120, 1, 27, 107, 1}));
}

TEST_F(PrinterControlTest, ReadsOnlyTheFirstThirteenLines) {
  std::string file = "Twenty Lines\r\n";
  for (int line = 2; line <= 20; ++line) {
    file += std::string(1, static_cast<char>('A' + line - 2)) + "func,";
    file += std::to_string(line) + "\r\n";
  }
  t.disk.WriteAll("KALVOR2.PR1", file);
  t.keyboard.Press({"L", "M", "N", "S"});  // lines 13 and 14 and beyond
  RunUntilScriptEnds(1);
  EXPECT_EQ(t.printer.controlCodes, Bytes({13}));
  for (int line = 2; line <= 13; ++line) {
    ExpectItem(line + 5, std::string(1, static_cast<char>('A' + line - 2)) + "func");
  }
  // Height 13 puts the bottom border on row 19.
  EXPECT_EQ(TextAt(t.screen, 19, 52, 1), "\xC0");
  // The file had content, so it is never replaced by the default.
  EXPECT_EQ(t.disk.ReadAll("KALVOR2.PR1"), file);  // never rewritten
}

// A 21-character title is cut to 15, making the box 15 + 4 = 19 wide; the item name is cut the
// same way, and its code still comes through.
TEST_F(PrinterControlTest, LongNamesAreCutToFifteenCharacters) {
  t.disk.WriteAll("KALVOR2.PR1",
                  "A printer of twenty c\r\nA function named at length,7\r\nShort,8\r\n");
  t.keyboard.Press("A");
  RunUntilScriptEnds(1);
  // Width 15 + 4; the title cut to 15 characters starts at 52 + 2.
  EXPECT_EQ(TextAt(t.screen, 6, 52, 19),
            "\xDA\xC4"
            "A printer of tw"
            "\xC4\xBF");
  ExpectItem(7, "A function name");
  EXPECT_EQ(TextAt(t.screen, 7, 69, 1), " ");
  EXPECT_EQ(t.printer.controlCodes, Bytes({7}));
}

// Two names starting with F: both F and f send the first one's code. A name starting lower case
// gets no hotkey, so L and l send nothing.
TEST_F(PrinterControlTest, DuplicateFirstLettersChooseTheFirstAndLowerCaseNamesNone) {
  t.disk.WriteAll("KALVOR2.PR1", "P\r\nFirst,1\r\nFollowing,2\r\nlower,3\r\n");
  t.keyboard.Press({"F", "f", "L", "l"});
  RunUntilScriptEnds(1);
  EXPECT_EQ(t.printer.controlCodes, Bytes({1, 1}));
}

// The nameless and empty lines give no items and blank rows, the refused line (300 beyond a byte)
// sends nothing when picked, and "," and Enter pick nothing, so only G's 65 goes out.
TEST_F(PrinterControlTest, SlipsInTheFileNeitherEndTheProgramNorSendGarbage) {
  t.disk.WriteAll("KALVOR2.PR1",
                  "Odd\r\n"
                  ",27,71\r\n"      // no name
                  "\r\n"            // empty line
                  "Big,27,300\r\n"  // a code beyond a byte
                  "Good,65\r\n");
  t.keyboard.Press({",", key::kEnter, "B", "G"});
  RunUntilScriptEnds(1);
  EXPECT_EQ(t.printer.controlCodes, Bytes({65}));
  // The nameless lines keep their rows empty; the others stand on their own rows.
  EXPECT_EQ(TextAt(t.screen, 7, 53, 6), std::string(6, ' '));
  EXPECT_EQ(TextAt(t.screen, 8, 53, 6), std::string(6, ' '));
  ExpectItem(9, "Big");
  ExpectItem(10, "Good");
  EXPECT_EQ(TextAt(t.screen, 25, 16, 32), "Use highlighted letter to select");
}

// A menu of up to 13 lines whose names are all cut to 15 gives the 13 by 19 area restored at the
// end.
TEST_F(PrinterControlTest, AnyBytesInTheFileAreShownAsGlyphsAndNeverEndTheProgram) {
  // Every byte value, in lines of every length up to a very long one.
  std::string file;
  for (int line = 0; line < 14; ++line) {
    for (int i = 0; i < line * line * 40; ++i) {
      // 37 is odd, so 256 consecutive values of i give every residue mod 256; any line of at least
      // 256 characters holds every byte value.
      const int value = (i * 37 + line * 11) % 256;
      // Newline bytes are left out so a generated line is not split in two.
      if (value != '\n') file += static_cast<char>(value);
    }
    file += "\r\n";
  }
  t.disk.WriteAll("KALVOR2.PR1", file);
  for (int k = 0; k < 256; ++k) {
    // Every single-byte key except 27 is pressed before the Esc that leaves.
    if (k != 27) t.keyboard.Press(std::string(1, static_cast<char>(k)));
  }
  t.keyboard.Press(key::kEsc);
  PrinterControl(t.m, 1);
  EXPECT_TRUE(t.keyboard.Empty());
  ExpectAreaGivenBack(13, 19);
}

// NLQ's codes stop after the two bytes that went out; once its dialog is answered by "x", the menu
// works again and B sends its codes.
TEST_F(PrinterControlTest, APrinterThatFailsStopsTheRestOfTheFunction) {
  t.printer.FailOn(PrinterOp::kSend, 27, 1, 2);  // the third byte of NLQ
  t.keyboard.Press({"N", "x", "B"});
  RunUntilScriptEnds(1);
  EXPECT_EQ(t.printer.controlCodes, Bytes({27, 120, 27, 71}));
  // The dialog was given back; the menu is drawn again.
  EXPECT_EQ(TextAt(t.screen, 16, 24, 17), std::string(17, ' '));
  EXPECT_EQ(TextAt(t.screen, 25, 16, 32), "Use highlighted letter to select");
}

TEST_F(PrinterControlTest, PrinterNotReadyDialogOfTheUtilitySet) {
  t.printer.FailOn(PrinterOp::kSend, 25);
  t.keyboard.Press("B");
  RunUntilScriptEnds(1);
  EXPECT_EQ(TextAt(t.screen, 16, 24, 17), "PRINTER NOT READY");
  EXPECT_EQ(TextAt(t.screen, 17, 26, 13), "Press any key");
  EXPECT_EQ(TextAt(t.screen, 18, 27, 11), "to continue");
}

// When creating the file fails, the dialog appears and no menu is drawn. Answering it with Esc
// leaves no file and no box, only the two rows a zero-height area covers.
TEST_F(PrinterControlTest, AFileThatCannotBeCreatedShowsTheDialogAndNoMenu) {
  t.disk.FailOn(DiskOp::kOpen, 70, 1, 1);  // the open for appending
  RunUntilScriptEnds(1);
  EXPECT_EQ(TextAt(t.screen, 18, 10, 23), "Disk is write protected");

  t.disk.FailOn(DiskOp::kOpen, 70, 1, 1);
  t.keyboard.Press(key::kEsc);
  PrinterControl(t.m, 1);
  EXPECT_FALSE(t.disk.Exists("KALVOR2.PR1"));
  ExpectAreaGivenBack(0, 16);
  EXPECT_EQ(TextAt(t.screen, 18, 10, 23), std::string(23, ' '));
}

// The single key answers the disk dialog, after which writing goes on: the file ends up whole and
// the full menu, down to its last item on row 13, is drawn.
TEST_F(PrinterControlTest, ARetriedStepGoesOn) {
  t.disk.FailOn(DiskOp::kWrite, 61, 1, 3);  // the fourth default line
  t.keyboard.Press("x");
  RunUntilScriptEnds(1);
  EXPECT_EQ(t.disk.ReadAll("KALVOR2.PR1"), kEpsonFile);
  ExpectItem(13, "Reset");
}

// A read given up with Esc leaves the panel before any menu or printing.
TEST_F(PrinterControlTest, AnAbandonedReadLeavesWithoutAMenu) {
  t.disk.WriteAll("KALVOR2.PR2", kLaserJetFile);
  t.disk.FailOn(DiskOp::kReadLine, 71, 1, 2);
  t.keyboard.Press(key::kEsc);
  PrinterControl(t.m, 2);
  ExpectAreaGivenBack(0, 16);
  EXPECT_TRUE(t.printer.bytes.empty());
}

}  // namespace
