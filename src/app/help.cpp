/*
 * Shows a four-page help window and reports which key closed it. HelpWindow draws the box once,
 * and DrawPage then redraws the inside for each page: each page function blanks rows 4 to 21 and
 * writes its rows through WriteRow, and DrawPage adds the page number and scroll arrows on row 22.
 * Whatever only page 1 draws (the two joints on row 3, the Esc hint, the " of 4 " text) stays on
 * screen while later pages are shown, because the blanking never reaches it. Keys step between
 * pages until Up on page 1, Right or Esc ends the loop, which sets moveRightFlag and puts the
 * footer hint back.
 */
#include "app/help.h"

#include <initializer_list>
#include <string>

#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
using pc_color::kBlack;
using pc_color::kBlue;
using pc_color::kCyan;
using pc_color::kRed;

// One coloured stretch of a help row.
struct Piece {
  // The foreground colour of this stretch; WriteRow always puts it on a cyan background.
  int color;
  std::string text;
};

// Every row starts at column 5, and each piece continues from where the previous one ended.
// Nothing pads the row to full width, so the cells after the last piece keep whatever BlankInside
// left there.
void WriteRow(TextScreen& screen, int row, std::initializer_list<Piece> pieces) {
  screen.MoveCursor(row, 5);
  for (const Piece& piece : pieces) {
    screen.SetColors(piece.color, kCyan);
    screen.WriteText(piece.text);
  }
}

// The pages differ in length row by row, so the inside is blanked first and a
// page never shows leftovers of the one before.
void BlankInside(TextScreen& screen) {
  screen.SetColors(kBlue, kCyan);
  // Rows 4 to 21 with 70 blanks from column 5 cover every cell a WriteRow call reaches. Row 22,
  // which holds the page number and arrows, is left alone so DrawPage can update only part of it.
  for (int row = 4; row <= 21; ++row) {
    screen.MoveCursor(row, 5);
    screen.WriteText(Blanks(70));
  }
}

void DrawPage1(TextScreen& screen) {
  // These joints on row 3 are written only with page 1. BlankInside starts at row 4, so they stay
  // on screen for the later pages.
  const std::string joint(1, glyph::kBoxUpHorizontal);
  WriteAt(screen, 3, 52, kBlue, kCyan, joint);
  WriteAt(screen, 3, 55, kBlue, kCyan, joint);
  // The Esc hint is drawn only here. Since HelpWindow always shows page 1 first, it stays on
  // screen for the other pages as well.
  DrawEscHint(screen);

  BlankInside(screen);
  WriteRow(screen, 4,
           {{kBlack, " --------------------------< Worksheets >----------------------------"}});
  WriteRow(screen, 5,
           {{kRed, " Create"},
            {kBlue, "   - allows worksheets to be created, printed, and the format"}});
  WriteRow(screen, 6,
           {{kBlue, "            to be saved with a user defined name. Formats are stored"}});
  WriteRow(screen, 7, {{kBlue, "            in the data file KALVOR2.DAT."}});
  WriteRow(
      screen, 8,
      {{kRed, " Recall"}, {kBlue, "   - allows saved worksheet formats to be viewed, renamed or"}});
  WriteRow(screen, 9,
           {{kBlue, "            deleted and worksheets can be printed using the recalled"}});
  WriteRow(screen, 10,
           {{kBlue, "            formats. The list of formats can be sorted or printed."}});
  WriteRow(screen, 11,
           {{kBlack, " ----------------------------< Files >-------------------------------"}});
  WriteRow(
      screen, 12,
      {{kRed, " Load"}, {kBlue, "     - data file loaded from a floppy disk to the hard drive."}});
  WriteRow(
      screen, 13,
      {{kRed, " Backup"}, {kBlue, "   - data file on hard drive backed up to a floppy disk."}});
  WriteRow(screen, 14,
           {{kBlack, " ---------------------------< Utilitys >-----------------------------"}});
  WriteRow(screen, 15,
           {{kRed, " Calendar"}, {kBlue, " - generates calendars for any date from 1899 - 2099."}});
  WriteRow(
      screen, 16,
      {{kRed, " 1Printer"}, {kBlue, " - allows control of selected printer functions. The files"}});
  WriteRow(screen, 17,
           {{kRed, " 2Printer"},
            {kBlue, "   KALVOR2.PR1 and .PR2 contain the codes for the functions."}});
  WriteRow(screen, 18,
           {{kBlue, "            These files can be edited to accomodate other printers."}});
  WriteRow(screen, 19,
           {{kBlue, "            The format in the files must be maintained and the command"}});
  WriteRow(screen, 20,
           {{kBlue, "            codes must be in decimal format. The files can have up to"}});
  WriteRow(screen, 21,
           {{kBlue, "            12 functions and up to 30 decimal codes per function..."}});

  // The full " 1 of 4 " occupies columns 37 to 44. Later pages rewrite only the number and leave
  // the rest of this text in place.
  screen.SetColors(kBlack, kCyan);
  screen.MoveCursor(22, 37);
  screen.WriteText(" 1 of 4 ");
}

void DrawPage2(TextScreen& screen) {
  BlankInside(screen);
  WriteRow(screen, 4,
           {{kBlack, " -------------------------< Utilitys cont. >-------------------------"}});
  WriteRow(screen, 5,
           {{kBlue, "          Each function name can be up to 15 characters long and the"}});
  WriteRow(screen, 6,
           {{kBlue, "          first letter must be unique. If a file becomes corrupted"}});
  WriteRow(screen, 7,
           {{kBlue, "          while editing, delete it and the program will recreate the"}});
  WriteRow(screen, 8, {{kBlue, "          default files: Epson LX-800 or HP LaserJet."}});
  WriteRow(screen, 10, {{kRed, "       Printers"}});
  WriteRow(screen, 11,
           {{kBlue, "          The only requirement the program places on the printer is"}});
  WriteRow(screen, 12,
           {{kBlue, "          no top or bottom margins and a 66 line page. It should"}});
  WriteRow(screen, 13,
           {{kBlue, "          print correctly on Epson or compatible dot matrix printers."}});
  WriteRow(screen, 14,
           {{kBlue, "          If your printer has defaults other than this, check your"}});
  WriteRow(screen, 15,
           {{kBlue, "          printer manual for the correct control codes. Edit one of"}});
  WriteRow(screen, 16, {{kBlue, "          the printer files and insert the necessary codes."}});
  WriteRow(screen, 18, {{kRed, "       Hp LaserJet"}});
  WriteRow(screen, 19,
           {{kBlue, "          The LaserJet series presents two problems, nonzero default"}});
  WriteRow(screen, 20,
           {{kBlue, "          margins and no division (" + std::string(1, glyph::kDivisionSign) +
                        ") sign" + " in the default font. Menu"}});
  WriteRow(screen, 21,
           {{kBlue, "          selections have been included to handle this situation..."}});
}

void DrawPage3(TextScreen& screen) {
  BlankInside(screen);
  WriteRow(screen, 4,
           {{kBlack, " -------------------------< Utilitys cont. >-------------------------"}});
  WriteRow(screen, 5, {{kBlue, "          <Set Page> to zero the margins and <PC-8 Font> which"}});
  WriteRow(screen, 6,
           {{kBlue, "          selects a font that supports the divide sign. This font"}});
  WriteRow(screen, 7,
           {{kBlue, "          is only resident in the II and III series. Without this"}});
  WriteRow(screen, 8,
           {{kBlue, "          or an equivalent font the division fractions will print"}});
  WriteRow(screen, 9,
           {{kBlue, "          with a minus sign. Also the last page will not be auto-"}});
  WriteRow(screen, 10,
           {{kBlue, "          matically ejected and <Form Feed> on the menu or printer"}});
  WriteRow(screen, 11, {{kBlue, "          must be used."}});
  WriteRow(screen, 13,
           {{kBlack, " -------------------------< Stored Formats >-------------------------"}});
  WriteRow(
      screen, 14,
      {{kRed, "  Hard drive:"}, {kBlue, "  If the program is run on a hard drive the data file"}});
  WriteRow(screen, 15,
           {{kBlue, "               will be in the same directory as the program. Using"}});
  WriteRow(screen, 16,
           {{kBlue, "               the Files menu (Load/Backup) allows the data file to"}});
  WriteRow(screen, 17, {{kBlue, "               be kept on a floppy disk."}});
  WriteRow(
      screen, 19,
      {{kRed, "  Floppy Disk:"}, {kBlue, " If the program is run from a floppy drive the data"}});
  WriteRow(screen, 20,
           {{kBlue, "               file will be stored on the same disk as the program."}});
}

void DrawPage4(TextScreen& screen) {
  BlankInside(screen);
  WriteRow(screen, 4,
           {{kBlack, " -------------------------< Miscellaneous >--------------------------"}});
  WriteRow(screen, 5, {{kRed, " Problem Selection"}});
  WriteRow(screen, 6,
           {{kBlue, "   This program has many options for number selection and it does"}});
  WriteRow(screen, 7,
           {{kBlue, "   a lot of checking to ensure problems exist that can satisfy the"}});
  WriteRow(screen, 8,
           {{kBlue, "   ranges set up. Negative answers are not allowed in subtraction"}});
  WriteRow(screen, 9,
           {{kBlue, "   so there are checks on the number of digits and the ranges used."}});
  WriteRow(screen, 10,
           {{kBlue, "   There may be times that the program won't let you select what you"}});
  WriteRow(screen, 11,
           {{kBlue, "   think is appropriate but there are reasons and the program will"}});
  WriteRow(screen, 12, {{kBlue, "   provide on screen messages prompting for new input."}});
  WriteRow(screen, 14,
           {{kBlue, "   For very restrictive ranges the time to select random numbers"}});
  WriteRow(screen, 15,
           {{kBlue, "   becomes excessive so algorithms are used to help the process"}});
  WriteRow(screen, 16,
           {{kBlue, "   without biasing the numbers. However for restrictive ranges the"}});
  WriteRow(screen, 17, {{kBlue, "   times will be longer."}});
  WriteRow(screen, 19,
           {{kBlue, "   The program will not prompt to print mixed fractions if none are"}});
  WriteRow(screen, 20,
           {{kBlue, "   possible with the selected ranges and problems or if you select"}});
  WriteRow(screen, 21, {{kBlue, "   the missing number option."}});
}

// Any page outside 1..3 draws page 4. HelpWindow never lets the page leave 1..4.
void DrawPage(TextScreen& screen, int page) {
  switch (page) {
    case 1: DrawPage1(screen); break;
    case 2: DrawPage2(screen); break;
    case 3: DrawPage3(screen); break;
    default: DrawPage4(screen); break;
  }
  screen.SetColors(kBlack, kCyan);
  // For example, " 2 " covers columns 37 to 39 and gives " 2 of 4 ". This works only while page
  // numbers have one digit. Page 1 rewrites its whole text itself.
  if (page > 1) {
    // Only the number: " of 4 " from page 1 stays behind it.
    screen.MoveCursor(22, 37);
    screen.WriteText(" " + std::to_string(page) + " ");
  }
  screen.MoveCursor(22, 66);
  // Pages 1 to 3 get space, up arrow, space, down arrow, space. Page 4 gets the up arrow followed
  // by three blanks of the same width, which erases the down arrow left by page 3.
  std::string arrows = " ";
  arrows += glyph::kArrowUp;
  arrows += page < 4 ? std::string(" ") + glyph::kArrowDown + " " : Blanks(3);
  screen.WriteText(arrows);
}
}  // namespace

void HelpWindow(Machine& m, std::int16_t& moveRightFlag) {
  TextScreen& screen = m.screen;
  // The box is drawn once per call. Page changes redraw only its inside and row 22.
  DrawBox(screen, 3, 4, 72, 19, kBlue, kCyan);
  int page = 1;
  DrawPage(screen, page);
  // Keys other than the arrows, PgUp, PgDn and Esc are read and ignored, and the current page
  // stays as it is.
  for (;;) {
    std::string pressed = m.keyboard.ReadKey();
    if (pressed == key::kDown || pressed == key::kPgDn) {
      // On page 4, Down and PgDn neither redraw nor leave; the page simply stays.
      if (page < 4) DrawPage(screen, ++page);
    } else if (pressed == key::kUp || pressed == key::kPgUp) {
      // Up or PgUp on the first page leaves the window the same way Esc does, with the flag set to
      // 0.
      if (page == 1) {
        moveRightFlag = 0;
        break;
      }
      DrawPage(screen, --page);
    } else if (pressed == key::kRight || pressed == key::kEsc) {
      // Right gives 1 and Esc gives 0, so the caller can tell the two exits apart. An Up on page 1
      // also reports 0.
      moveRightFlag = pressed == key::kRight ? 1 : 0;
      break;
    }
  }
  // This runs on every exit, whichever key ended the loop.
  DrawFooterHint(screen);
}
