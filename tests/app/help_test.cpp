// The four help pages: every row, its colours, the page indicator and the
// arrow hint, and the keys that page through them.
#include "app/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {
// One expected row of a help page. Its three pieces are written one after another from column 5,
// with colours 4, 1 and 0 on background 3 in the checks below.
struct HelpRow {
  int page;
  int row;
  std::string label;         // red
  std::string text;          // blue, right after the label
  std::string heading = "";  // black
};

// Rows 4 to 21 of each of the four pages. Rows whose pieces are all empty are checked only as
// blanks on the cyan background.
const HelpRow kRows[] = {
    {1, 4, "", "", " --------------------------< Worksheets >----------------------------"},
    {1, 5, " Create", "   - allows worksheets to be created, printed, and the format"},
    {1, 6, "", "            to be saved with a user defined name. Formats are stored"},
    {1, 7, "", "            in the data file KALVOR2.DAT."},
    {1, 8, " Recall", "   - allows saved worksheet formats to be viewed, renamed or"},
    {1, 9, "", "            deleted and worksheets can be printed using the recalled"},
    {1, 10, "", "            formats. The list of formats can be sorted or printed."},
    {1, 11, "", "", " ----------------------------< Files >-------------------------------"},
    {1, 12, " Load", "     - data file loaded from a floppy disk to the hard drive."},
    {1, 13, " Backup", "   - data file on hard drive backed up to a floppy disk."},
    {1, 14, "", "", " ---------------------------< Utilitys >-----------------------------"},
    {1, 15, " Calendar", " - generates calendars for any date from 1899 - 2099."},
    {1, 16, " 1Printer", " - allows control of selected printer functions. The files"},
    {1, 17, " 2Printer", "   KALVOR2.PR1 and .PR2 contain the codes for the functions."},
    {1, 18, "", "            These files can be edited to accomodate other printers."},
    {1, 19, "", "            The format in the files must be maintained and the command"},
    {1, 20, "", "            codes must be in decimal format. The files can have up to"},
    {1, 21, "", "            12 functions and up to 30 decimal codes per function..."},
    {2, 4, "", "", " -------------------------< Utilitys cont. >-------------------------"},
    {2, 5, "", "          Each function name can be up to 15 characters long and the"},
    {2, 6, "", "          first letter must be unique. If a file becomes corrupted"},
    {2, 7, "", "          while editing, delete it and the program will recreate the"},
    {2, 8, "", "          default files: Epson LX-800 or HP LaserJet."},
    {2, 9, "", ""},
    {2, 10, "       Printers", ""},
    {2, 11, "", "          The only requirement the program places on the printer is"},
    {2, 12, "", "          no top or bottom margins and a 66 line page. It should"},
    {2, 13, "", "          print correctly on Epson or compatible dot matrix printers."},
    {2, 14, "", "          If your printer has defaults other than this, check your"},
    {2, 15, "", "          printer manual for the correct control codes. Edit one of"},
    {2, 16, "", "          the printer files and insert the necessary codes."},
    {2, 17, "", ""},
    {2, 18, "       Hp LaserJet", ""},
    {2, 19, "", "          The LaserJet series presents two problems, nonzero default"},
    {2, 20, "", "          margins and no division (\xF6) sign in the default font. Menu"},
    {2, 21, "", "          selections have been included to handle this situation..."},
    {3, 4, "", "", " -------------------------< Utilitys cont. >-------------------------"},
    {3, 5, "", "          <Set Page> to zero the margins and <PC-8 Font> which"},
    {3, 6, "", "          selects a font that supports the divide sign. This font"},
    {3, 7, "", "          is only resident in the II and III series. Without this"},
    {3, 8, "", "          or an equivalent font the division fractions will print"},
    {3, 9, "", "          with a minus sign. Also the last page will not be auto-"},
    {3, 10, "", "          matically ejected and <Form Feed> on the menu or printer"},
    {3, 11, "", "          must be used."},
    {3, 12, "", ""},
    {3, 13, "", "", " -------------------------< Stored Formats >-------------------------"},
    {3, 14, "  Hard drive:", "  If the program is run on a hard drive the data file"},
    {3, 15, "", "               will be in the same directory as the program. Using"},
    {3, 16, "", "               the Files menu (Load/Backup) allows the data file to"},
    {3, 17, "", "               be kept on a floppy disk."},
    {3, 18, "", ""},
    {3, 19, "  Floppy Disk:", " If the program is run from a floppy drive the data"},
    {3, 20, "", "               file will be stored on the same disk as the program."},
    {3, 21, "", ""},
    {4, 4, "", "", " -------------------------< Miscellaneous >--------------------------"},
    {4, 5, " Problem Selection", ""},
    {4, 6, "", "   This program has many options for number selection and it does"},
    {4, 7, "", "   a lot of checking to ensure problems exist that can satisfy the"},
    {4, 8, "", "   ranges set up. Negative answers are not allowed in subtraction"},
    {4, 9, "", "   so there are checks on the number of digits and the ranges used."},
    {4, 10, "", "   There may be times that the program won't let you select what you"},
    {4, 11, "", "   think is appropriate but there are reasons and the program will"},
    {4, 12, "", "   provide on screen messages prompting for new input."},
    {4, 13, "", ""},
    {4, 14, "", "   For very restrictive ranges the time to select random numbers"},
    {4, 15, "", "   becomes excessive so algorithms are used to help the process"},
    {4, 16, "", "   without biasing the numbers. However for restrictive ranges the"},
    {4, 17, "", "   times will be longer."},
    {4, 18, "", ""},
    {4, 19, "", "   The program will not prompt to print mixed fractions if none are"},
    {4, 20, "", "   possible with the selected ranges and problems or if you select"},
    {4, 21, "", "   the missing number option."},
};

// A desktop with the menu bar's footer, as the bar leaves it for the window.
struct Desk {
  // Clears in colours 1 and 7, so anything the window fails to paint shows up with the wrong
  // background.
  Desk() {
    tm.screen.SetColors(1, 7);
    tm.screen.ClearScreen();
  }
  // Runs the window; true when it closed, false when the script ran out.
  bool Run(const std::vector<std::string>& keys) {
    // All keys are queued before the window starts. Asking for a key past them throws
    // ScriptExhausted, which is how a run ends when the window never closes.
    for (const auto& k : keys) tm.keyboard.Press(k);
    try {
      HelpWindow(tm.m, flag);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  TestMachine tm;
  // Starts at 7, a value none of the exits in these tests sets, so the checks show whether and how
  // HelpWindow wrote it.
  std::int16_t flag = 7;
};

void ExpectPage(const TextScreen& s, int page) {
  for (const HelpRow& r : kRows) {
    if (r.page != page) continue;
    // The three pieces, joined and padded to 70 columns, must fill the row from column 5 to 74.
    std::string whole = r.label + r.text + r.heading;
    whole.resize(70, ' ');
    EXPECT_EQ(TextAt(s, r.row, 5, 70), whole) << "page " << page << " row " << r.row;
    int column = 5;
    // Each piece's colours are checked from the column where the previous piece ended; an empty
    // piece adds nothing to column.
    auto expectColor = [&](const std::string& piece, int color) {
      EXPECT_TRUE(ColorsAre(s, r.row, column, static_cast<int>(piece.size()), color, 3))
          << "page " << page << " row " << r.row << " \"" << piece << "\"";
      column += static_cast<int>(piece.size());
    };
    expectColor(r.label, 4);
    expectColor(r.text, 1);
    expectColor(r.heading, 0);
    // Background 3 must reach from column 4 to 75, one column beyond the text on each side.
    for (int c = 4; c <= 75; ++c) EXPECT_EQ(BackgroundAt(s, r.row, c), 3) << r.row << "," << c;
  }
  // The page indicator sits at row 22, column 37. Page 4 shows only the first arrow of the hint,
  // since no page follows it.
  EXPECT_EQ(TextAt(s, 22, 37, 8), " " + std::to_string(page) + " of 4 ");
  EXPECT_TRUE(ColorsAre(s, 22, 37, 8, 0, 3));
  EXPECT_EQ(TextAt(s, 22, 66, 5), page < 4 ? " \x18 \x19 " : " \x18   ");
  EXPECT_TRUE(ColorsAre(s, 22, 66, 5, 0, 3));
}

TEST(HelpWindow, OpensOnPageOne) {
  Desk d;
  // No key is pressed, so the window stays open and Run ends by exhausting the script.
  EXPECT_FALSE(d.Run({}));
  const TextScreen& s = d.tm.screen;
  // The box, hanging from "Help" on the menu bar.
  EXPECT_EQ(TextAt(s, 3, 4, 72), "\xDA" + std::string(47, '\xC4') + "\xC1\xC4\xC4\xC1" +
                                     std::string(19, '\xC4') + "\xBF");
  EXPECT_TRUE(ColorsAre(s, 3, 4, 72, 1, 3));
  EXPECT_EQ(TextAt(s, 22, 4, 1), "\xC0");
  EXPECT_EQ(TextAt(s, 22, 75, 1), "\xD9");
  // The shadow is a row of one repeated character, two columns right of and one row below the box,
  // plus two such columns beside the box from row 4.
  EXPECT_EQ(TextAt(s, 23, 6, 72), std::string(72, '\xDB'));
  EXPECT_EQ(TextAt(s, 4, 76, 2), "\xDB\xDB");
  // The footer is centred, with 33 blanks on each side of the 14-character text.
  EXPECT_EQ(RowText(s, 25), std::string(33, ' ') + "<Esc> to exit " + std::string(33, ' '));
  EXPECT_TRUE(ColorsAre(s, 25, 1, 80, 3, 1));
  ExpectPage(s, 1);
  // Opening the window without leaving it leaves the flag untouched.
  EXPECT_EQ(d.flag, 7);
}

TEST(HelpWindow, EachPageCoversThePageBefore) {
  Desk d;
  int keys = 0;
  // onKey runs before each key is taken, so it sees the page the previous key produced.
  d.tm.keyboard.onKey = [&] {
    // The page shown before each key: 1, 2, 3, then 4 twice (Down is ignored there).
    ++keys;
    ExpectPage(d.tm.screen, keys < 4 ? keys : 4);
  };
  // The empty key is an idle poll that changes nothing; the run then ends by exhausting the
  // script.
  EXPECT_FALSE(d.Run({key::kDown, key::kPgDn, key::kDown, key::kDown, ""}));
  EXPECT_EQ(keys, 5);
}

TEST(HelpWindow, BackToPageOneDrawsItWhole) {
  Desk d;
  int keys = 0;
  d.tm.keyboard.onKey = [&] {
    // The fourth key is PgUp from page 2, so the spoiling happens while page 2 is shown, and the
    // return to page 1 must repaint all of it.
    if (++keys != 4) return;
    // Spoil what only page 1 draws, on the way back to it.
    d.tm.screen.SetColors(15, 5);
    d.tm.screen.MoveCursor(3, 52);
    d.tm.screen.WriteText("####");
    d.tm.screen.MoveCursor(25, 1);
    d.tm.screen.WriteText(std::string(80, '#'));
    d.tm.screen.MoveCursor(22, 37);
    d.tm.screen.WriteText("########");
  };
  EXPECT_FALSE(d.Run({key::kDown, key::kPgDn, key::kUp, key::kPgUp}));
  const TextScreen& s = d.tm.screen;
  ExpectPage(s, 1);
  // Both joints reappear, even though the spoil wrote over columns 52 to 55.
  EXPECT_EQ(TextAt(s, 3, 52, 1), "\xC1");
  EXPECT_EQ(TextAt(s, 3, 55, 1), "\xC1");
  EXPECT_TRUE(ColorsAre(s, 3, 52, 1, 1, 3));
  EXPECT_TRUE(ColorsAre(s, 3, 55, 1, 1, 3));
  EXPECT_EQ(RowText(s, 25), std::string(33, ' ') + "<Esc> to exit " + std::string(33, ' '));
}

TEST(HelpWindow, LeavingKeysAndTheFlag) {
  struct Case {
    std::vector<std::string> keys;
    std::int16_t flag;
  };
  // Esc, Up and PgUp on the first page leave with 0. Right leaves with 1 from any page, including
  // page 4 after a Down that is ignored there. Keys the window does not use are consumed without
  // effect.
  const Case cases[] = {
      {{key::kEsc}, 0},
      {{key::kUp}, 0},  // page 1 does not wrap to page 4
      {{key::kPgUp}, 0},
      {{key::kRight}, 1},
      {{key::kDown, key::kDown, key::kRight}, 1},
      {{key::kDown, key::kDown, key::kDown, key::kDown, key::kRight}, 1},
      {{key::kDown, key::kDown, key::kDown, key::kEsc}, 0},
      {{key::kDown, key::kUp, key::kUp}, 0},
      {{"x", key::kLeft, key::kEnter, "", key::kEsc}, 0},
  };
  for (const Case& c : cases) {
    Desk d;
    EXPECT_TRUE(d.Run(c.keys));
    EXPECT_EQ(d.flag, c.flag);
    // An empty keyboard shows that the leaving key was the last one read.
    EXPECT_TRUE(d.tm.keyboard.Empty());
    const TextScreen& s = d.tm.screen;
    // After leaving, row 25 holds the bar's arrow-key footer instead of the window's own.
    EXPECT_EQ(TextAt(s, 25, 4, 12), "Arrow keys <");
    EXPECT_EQ(TextAt(s, 25, 39, 17), "<Enter> to select");
    EXPECT_EQ(TextAt(s, 25, 65, 13), "<Esc> to exit");
    EXPECT_TRUE(ColorsAre(s, 25, 1, 80, 3, 1));
  }
}
}  // namespace
