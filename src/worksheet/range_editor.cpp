/*
 * Lets the user set a minimum and maximum for each of the four numbers, one fraction at a time, by
 * overtyping digits in place. RangeEditor seeds the entries from DefaultRange of each chosen digit
 * count and then calls EditFraction repeatedly. In EditFraction, Tab switches fractions, and Enter
 * returns only once the zero, order and (for subtraction) positive-difference checks all pass;
 * FinishPrompt then either accepts the ranges or sends the user back. Entries are kept in screen
 * order (fraction, then row), while the format is indexed by number. kNumberOfEntry translates
 * between the two both when seeding and when storing, and the accepted ranges pass through
 * StoredRanges before reaching the format.
 */
#include "worksheet/range_editor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "problems/format_rules.h"
#include "records/machine.h"
#include "records/problem_type.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
// One range as the editor works on it. Entries 1 and 2 are the first
// fraction's numerator and denominator (numbers 1 and 3), entries 3 and 4 the
// second fraction's (numbers 2 and 4).
struct Entry {
  // The digit count chosen earlier for this number. It fixes where the max begins on screen and
  // which characters the cursor visits.
  std::int16_t digits = 1;
  std::string min;
  std::string max;
};
using Entries = std::array<Entry, 5>;

// Maps entry to number. Entry 2 (first denominator) is number 3 and entry 3 (second numerator) is
// number 2; index 0 is unused.
constexpr std::array<std::size_t, 5> kNumberOfEntry{0, 1, 3, 2, 4};

// position and character both start at 1. position counts screen columns across "min - max", while
// character counts within the min or the max, so on the max side they differ by digits + 3.
struct Cursor {
  int fraction = 0;   // 0 first, 1 second
  int row = 0;        // 0 numerator, 1 denominator
  int position = 1;   // display position within the shown range
  int character = 1;  // position inside the current text
};

// Fraction 0 gives entries 1 and 2, fraction 1 gives entries 3 and 4, numerator row first.
std::size_t EntryAt(const Cursor& cursor) {
  return static_cast<std::size_t>(cursor.fraction * 2 + cursor.row + 1);
}

void StatusLine(TextScreen& screen) {
  FooterLine(screen, pc_color::kCyan, pc_color::kBlue, Blanks(55) + "<Enter> - finished");
}

void Message(TextScreen& screen, const std::string& text) {
  FooterLine(screen, pc_color::kLightGrey, pc_color::kRed, text);
}

// Fails as soon as any of the four minimums breaks ZeroInFirstPosition; the maximums are not
// passed to it.
bool ZeroCheckPasses(const Entries& entries) {
  for (std::size_t e = 1; e <= 4; ++e) {
    if (ZeroInFirstPosition(entries[e].digits, entries[e].min)) return false;
  }
  return true;
}

// One inverted range is enough to fail the whole check.
bool OrderCheckPasses(const Entries& entries) {
  for (std::size_t e = 1; e <= 4; ++e) {
    if (MinAboveMax(entries[e].min, entries[e].max)) return false;
  }
  return true;
}

// The ranges as typed, by number.
std::array<NumberRange, 5> TypedRanges(const Entries& entries) {
  std::array<NumberRange, 5> ranges;
  for (std::size_t e = 1; e <= 4; ++e) {
    ranges[kNumberOfEntry[e]] = NumberRange{entries[e].min, entries[e].max};
  }
  return ranges;
}

bool SubtractionCheckFails(const Entries& entries) {
  return NoPositiveDifference(TypedRanges(entries));
}

// The checks after a digit, with their message or the status line; returns
// whether the zero check passed.
bool RunChecks(TextScreen& screen, const Entries& entries) {
  if (!ZeroCheckPasses(entries)) {
    Message(screen, Blanks(9) + std::string(kZeroFirstWords) + Blanks(9));
    return false;
  }
  if (!OrderCheckPasses(entries)) {
    Message(screen, Blanks(16) + std::string(kMinAboveMaxWords) + Blanks(15));
  } else {
    StatusLine(screen);
  }
  return true;
}

// The first fraction's text starts at column 52 and the second's at column 66, 14 columns apart.
int FractionColumn(int fraction) { return fraction == 0 ? 52 : 66; }

// Redraws all four "min - max" texts in black on cyan, numerators on row 7 and denominators on row
// 9, which also wipes the previous highlight.
void WriteRanges(TextScreen& screen, const Entries& entries) {
  screen.SetColors(pc_color::kBlack, pc_color::kCyan);
  for (int fraction = 0; fraction <= 1; ++fraction) {
    for (int row = 0; row <= 1; ++row) {
      const Entry& entry = entries[static_cast<std::size_t>(fraction * 2 + row + 1)];
      screen.MoveCursor(row == 0 ? 7 : 9, FractionColumn(fraction));
      screen.WriteText(entry.min + " - " + entry.max);
    }
  }
}

// Rewrites one character in light grey on red at the cursor. The column is the fraction's start
// plus position minus 1, and the text is the min while position lies within the first digits
// columns.
void HighlightCurrent(TextScreen& screen, const Entries& entries, const Cursor& cursor) {
  const Entry& entry = entries[EntryAt(cursor)];
  const std::string& text = cursor.position <= entry.digits ? entry.min : entry.max;
  screen.SetColors(pc_color::kLightGrey, pc_color::kRed);
  screen.MoveCursor(cursor.row == 0 ? 7 : 9, FractionColumn(cursor.fraction) - 1 + cursor.position);
  screen.WriteText(text.substr(static_cast<std::size_t>(cursor.character - 1), 1));
}

// Moves through the digits of the current range, minimum first, round and
// round without leaving the row.
void Advance(Cursor& cursor, int digits) {
  // For digits = 2 the row reads "dd - dd": positions 1 and 2 are the min, 3 to 5 are the " - ",
  // and 6 and 7 are the max. From position 2 the cursor jumps to 6 (digits + 4) with character 1,
  // and from 7 (2 * digits + 3) it wraps back to 1. Otherwise both counters step together.
  if (cursor.position == digits) {
    cursor.position = digits + 4;
    cursor.character = 1;
  } else if (cursor.position == 2 * digits + 3) {
    cursor.position = 1;
    cursor.character = 1;
  } else {
    ++cursor.position;
    ++cursor.character;
  }
}

// Five dashes when both members have one digit, seven otherwise.
std::string Bar(const Entries& entries, std::size_t numerator, std::size_t denominator) {
  return entries[numerator].digits == 1 && entries[denominator].digits == 1 ? "-----" : "-------";
}

void EnterFraction(TextScreen& screen, const Entries& entries, const std::string& operatorText) {
  screen.MoveCursor(4, 55, false);
  screen.SetColors(pc_color::kBlue, pc_color::kCyan);
  screen.WriteText("(Number ranges)");
  screen.MoveCursor(5, 52);
  screen.WriteText("min max       min max");

  const std::string firstBar = Bar(entries, 1, 2);
  // Centres the sign in the 14 columns between the fraction starts. A five-dash bar gives gap 4
  // (52+5+4+1+4 = 66), and a seven-dash bar gives gap 3. A two-character sign takes one blank from
  // after it, so the second bar still starts at column 66.
  const std::size_t gap = (14 - firstBar.size()) / 2;
  const std::size_t gapAfter = operatorText.size() > 1 ? gap - 1 : gap;
  screen.SetColors(pc_color::kBlack, pc_color::kCyan);
  screen.MoveCursor(8, 52);
  screen.WriteText(firstBar + Blanks(static_cast<int>(gap)) + operatorText +
                   Blanks(static_cast<int>(gapAfter)) + Bar(entries, 3, 4));

  const std::string lead = Blanks(22);
  screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
  screen.MoveCursor(21, 1);
  std::string moveHelp =
      lead + "Use arrow <" + glyph::kArrowDown + "> <" + glyph::kArrowRight + "> keys to move ";
  // Pads the first help line to the full screen width, so it overwrites any longer text left on
  // that row.
  moveHelp += Blanks(TextScreen::kColumns - static_cast<int>(moveHelp.size()));
  screen.WriteText(moveHelp);
  screen.MoveCursor(22, 1);
  screen.WriteText(lead + "Use number keys to modify");
  screen.MoveCursor(23, 1);
  screen.WriteText(lead + "Use <Tab> key to switch between fractions");
  StatusLine(screen);
}

// Edits one fraction until the ranges are confirmed (true) or Tab asks for
// the other fraction (false).
bool EditFraction(Machine& m, Entries& entries, Cursor& cursor, bool subtraction) {
  TextScreen& screen = m.screen;
  for (;;) {
    // This runs after the previous key's RunChecks, so whenever the subtraction check fails its
    // message takes the footer.
    if (subtraction && SubtractionCheckFails(entries)) {
      Message(screen, Blanks(3) + std::string(kNoPositiveDifferenceWords) + " ");
    }
    WriteRanges(screen, entries);
    HighlightCurrent(screen, entries, cursor);
    std::string k;
    // Every other key is ignored without redrawing.
    for (;;) {
      k = m.keyboard.ReadKey();
      const bool digit = k.size() == 1 && k[0] >= '0' && k[0] <= '9';
      if (digit || k == key::kDown || k == key::kRight || k == key::kEnter || k == key::kTab) break;
    }
    Entry& entry = entries[EntryAt(cursor)];
    if (k == key::kDown) {
      // Down toggles between numerator and denominator and restarts at the first min digit.
      // Movement is only down and right, and both wrap.
      cursor.row = 1 - cursor.row;
      cursor.position = 1;
      cursor.character = 1;
    } else if (k == key::kRight) {
      Advance(cursor, entry.digits);
    } else if (k == key::kEnter) {
      // A failing Enter changes nothing here; the loop redraws and waits, and the footer keeps
      // whichever message was shown last.
      if (ZeroCheckPasses(entries) && OrderCheckPasses(entries) &&
          !(subtraction && SubtractionCheckFails(entries))) {
        WriteRanges(screen, entries);
        return true;
      }
    } else if (k == key::kTab) {
      // Tab keeps everything typed in entries; the caller flips the fraction and starts a new
      // cursor on the first min digit.
      WriteRanges(screen, entries);
      return false;
    } else {
      // A digit overwrites the character under the cursor in place, so each text keeps its length.
      // When the zero check fails, the cursor stays on that digit.
      std::string& text = cursor.position <= entry.digits ? entry.min : entry.max;
      text[static_cast<std::size_t>(cursor.character - 1)] = k[0];
      if (RunChecks(screen, entries)) Advance(cursor, entry.digits);
    }
  }
}

// Asks whether the ranges stand: true for Enter, false for Esc.
bool FinishPrompt(Machine& m) {
  TextScreen& screen = m.screen;
  for (int row = 21; row <= 23; ++row) {
    // Blanks the three help lines from column 22 before the prompt is shown.
    WriteAt(screen, row, 22, pc_color::kBlack, pc_color::kLightGrey, Blanks(45));
  }
  FooterLine(
      screen, pc_color::kCyan, pc_color::kBlue,
      Blanks(10) + "<Escape> - reselect ranges" + Blanks(18) + "<Enter> - continue" + Blanks(8));
  for (;;) {
    const std::string k = m.keyboard.ReadKey();
    if (k == key::kEnter) return true;
    if (k == key::kEsc) return false;
  }
}

}  // namespace

void RangeEditor(Machine& m, WorksheetFormat& format, const std::string& operatorText) {
  TextScreen& screen = m.screen;
  screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
  Entries entries;
  // Entry e takes the digit count of number kNumberOfEntry[e], so the on-screen layout matches the
  // picture drawn earlier.
  for (std::size_t e = 1; e <= 4; ++e) {
    const std::int16_t digits = format.digits[kNumberOfEntry[e]];
    const NumberRange range = DefaultRange(digits);
    entries[e] = Entry{digits, range.min, range.max};
  }
  DrawBox(screen, 4, 49, 27, 6, pc_color::kBlue, pc_color::kCyan);
  const bool subtraction = TypeOf(format) == ProblemType::kSubtraction;

  int fraction = 0;
  for (;;) {
    Cursor cursor;
    cursor.fraction = fraction;
    EnterFraction(screen, entries, operatorText);
    // A false return means Tab was pressed. A new Cursor starts on the other fraction, and
    // EnterFraction redraws the labels and bars for it.
    if (!EditFraction(m, entries, cursor, subtraction)) {
      fraction = 1 - fraction;
      continue;
    }
    // Esc at the prompt restarts editing on the same fraction with a fresh cursor, and the entries
    // keep what was typed.
    if (FinishPrompt(m)) break;
  }

  // The format is changed only here, after the prompt's Enter.
  format.ranges = StoredRanges(TypeOf(format), TypedRanges(entries));

  FooterLine(screen, pc_color::kCyan, pc_color::kBlue);
  // Clears rows 4 to 12 from column 49 across 29 columns, taking away the range box.
  for (int row = 4; row <= 12; ++row) {
    WriteAt(screen, row, 49, pc_color::kBlack, pc_color::kLightGrey, Blanks(29));
  }
  // The layout entries that follow type behind an underline cursor.
  screen.MoveCursor(screen.CursorRow(), screen.CursorColumn(), true, 7, 7);
}
