// Showing the grid on the terminal: glyphs and colours the terminal can
// show, the size it has, and the cursor.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <sys/ioctl.h>

#include <climits>
#include <cwchar>

#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_internal.h"
#include "screen/cp437.h"

using namespace terminal_internal;

namespace {
// Whether the terminal's line-drawing set has this VT100 letter.
bool HasLineDrawing(char letter) {
  // acsc is a string of pairs: the VT100 letter, then the terminal's own character for it. Only
  // the first of each pair is compared. A capability the terminal lacks is empty and gives false.
  std::string pairs = Capability("acsc");
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == letter) return true;
  }
  return false;
}

// wcrtomb fails where the locale's encoding has no bytes for c. The width test keeps every glyph
// to exactly one cell, so that a row of 80 glyphs fills 80 columns.
bool Representable(wchar_t c) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(buffer, c, &state) != static_cast<std::size_t>(-1) && wcwidth(c) == 1;
}
}  // namespace

void Terminal::LearnCursorShapes() {
  // The cursor starts hidden, and cursorShape_ records that, so PlaceCursor sends a shape only
  // when the screen asks for a different one.
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursorShape_ = 0;
  if (char* shape = StringCapability("Ss"); shape != nullptr) {
    // Ss with parameter 1 is the shape set for the block cursor. A terminal without Ss leaves
    // blockShape_ and shapeReset_ empty, and ShowCursor then falls back on curs_set.
    if (char* block = tiparm(shape, 1); block != nullptr) blockShape_ = block;
    shapeReset_ = Capability("Se");
  }
}

void Terminal::SetUpColors() {
  bool hasColors = has_colors();
  if (hasColors) start_color();
  colorPairs_ = hasColors ? COLOR_PAIRS : 0;
  depth_ = ChooseDepth(hasColors, hasColors ? COLORS : 0, colorPairs_);
  if (depth_ == ColorDepth::kNone) return;
  bool pairZero = UsesPairZero(depth_, colorPairs_);
  // Pair 0 cannot be set by init_pair, so assume_default_colors gives it its colours. It then
  // counts among the pairs needed, and the loop stops one short.
  if (pairZero) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  // Pair 0, when it is used, is light grey on black by the call above.
  int last = pairZero ? PairsNeeded(depth_) - 1 : PairsNeeded(depth_);
  for (int pair = 1; pair <= last; ++pair) {
    PairColors colors = ColorsOfPair(pair, depth_, colorPairs_);
    init_pair(static_cast<short>(pair), colors.foreground, colors.background);
  }
}

void Terminal::BuildGlyphs() {
  glyphs_.resize(256);
  for (int code = 0; code < 256; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    auto wide = static_cast<wchar_t>(Cp437ToUnicode(byte));
    Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
    if (Representable(wide)) {
      glyph = {wide, A_NORMAL};
      continue;
    }
    NarrowGlyph narrow = NarrowGlyphOf(byte);
    // Only what the terminal itself lists: curses' own stand-ins for the
    // rest are poorer than ours ("+" for an arrow to the right).
    chtype lineDrawing = narrow.lineDrawing != 0 && HasLineDrawing(narrow.lineDrawing)
                             ? NCURSES_ACS(static_cast<unsigned char>(narrow.lineDrawing))
                             : 0;
    if (lineDrawing != 0) {
      // The chtype is split into its character and its attribute bits. The alternate character set
      // bit has to reach setcchar in PaintRow, or the letter would show as itself.
      glyph = {static_cast<wchar_t>(lineDrawing & A_CHARTEXT),
               static_cast<unsigned int>(lineDrawing & A_ATTRIBUTES)};
    } else {
      glyph = {static_cast<wchar_t>(narrow.ascii), A_NORMAL};
    }
  }
}

void Terminal::TakeSize() {
  winsize size{};
  // When the size query fails or reports zero, curses keeps the size it had.
  if (ioctl(gTerminal, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  // This has to follow resizeterm, because the emergency restore's cursor move depends on the new
  // size.
  PrepareRestoreBytes();
  bool wasTooSmall = tooSmall_;
  tooSmall_ = LINES < kNeededRows || COLS < kNeededColumns;
  // While the screen is too small, queued keys and a half-taken extended key are dropped, and
  // Enqueue takes no new ones, so nothing typed blind reaches the program.
  if (tooSmall_) {
    keys_.clear();
    halfKey_.clear();
    ShowTooSmall();
  } else if (wasTooSmall || shownAny_) {
    Paint(true);
  }
}

void Terminal::ShowTooSmall() {
  std::string message[] = {
      "The terminal is too small for KALVORINE 2.",
      "It needs " + std::to_string(kNeededColumns) + " columns x " + std::to_string(kNeededRows) +
          " rows,",
      "it has   " + std::to_string(COLS) + " columns x " + std::to_string(LINES) + " rows.",
      "Please make it larger.",
  };
  erase();
  attrset(A_NORMAL);
  int row = 0;
  // Each line is cut to the terminal's width, and lines beyond its height are skipped.
  for (const std::string& line : message) {
    if (row >= LINES) break;
    mvaddnstr(row++, 0, line.c_str(), COLS);
  }
  leaveok(stdscr, TRUE);
  curs_set(0);
  // Hiding the cursor and recording shape 0 lets PlaceCursor show it again on the first paint
  // after the size recovers.
  cursorShape_ = 0;
  refresh();
}

void Terminal::Present() {
  if (!active_) return;
  // Signals are taken before painting, so a pending resize is applied first, and an ending signal
  // throws before any output.
  HandleSignals();
  if (!tooSmall_) Paint(false);
}

void Terminal::Paint(bool everything) {
  std::uint64_t version = screen_.Version();
  // An unchanged screen version means nothing has been written since the last paint, so a normal
  // paint sends nothing.
  if (!everything && shownAny_ && version == shownVersion_) return;
  shownVersion_ = version;
  if (everything || !shownAny_) {
    erase();
    // clearok on curscr makes the next refresh redraw the whole terminal. Resetting shown_ to
    // default cells makes TakeRow copy every cell again.
    clearok(curscr, TRUE);
    shown_.assign(static_cast<std::size_t>(kNeededRows * kNeededColumns), Cell{});
  }
  bool changed = everything || !shownAny_;
  for (int r = 1; r <= kNeededRows; ++r) {
    // TakeRow must stay first in this test, because it is what brings shown_ up to date, full
    // paint or not.
    if (TakeRow(r) || everything || !shownAny_) {
      PaintRow(r);
      changed = true;
    }
  }
  shownAny_ = true;
  const std::string shapeBytes = PlaceCursor(changed);
  // Curses' output goes first and the shape bytes after it. Writing the shape before the refresh
  // would let curses' own cursor commands override it.
  if (changed) refresh();
  // After curses has sent its own, which this would otherwise overtake.
  WriteToTerminal(shapeBytes);
}

bool Terminal::TakeRow(int r) {
  bool rowChanged = false;
  for (int c = 1; c <= kNeededColumns; ++c) {
    Cell& shown = shown_[static_cast<std::size_t>((r - 1) * kNeededColumns + c - 1)];
    if (!(shown == screen_.At(r, c))) {
      shown = screen_.At(r, c);
      rowChanged = true;
    }
  }
  return rowChanged;
}

void Terminal::PaintRow(int r) {
  // The whole row is built first and written in one call with its colour pair per cell. Screen
  // rows and columns count from 1, while curses counts from 0.
  cchar_t row[kNeededColumns];
  for (int c = 1; c <= kNeededColumns; ++c) {
    const Cell& cell = screen_.At(r, c);
    const Glyph& glyph = glyphs_[cell.character];
    CellColors colors = ColorsOf(cell.foreground, cell.background, depth_, colorPairs_);
    attr_t attributes = glyph.attributes;
    if (colors.bold) attributes |= A_BOLD;
    if (colors.reverse) attributes |= A_REVERSE;
    wchar_t text[2] = {glyph.character, L'\0'};
    setcchar(&row[c - 1], text, attributes, colors.pair, nullptr);
  }
  mvadd_wchnstr(r - 1, 0, row, kNeededColumns);
}

std::string Terminal::PlaceCursor(bool& changed) {
  // Shape 0 means hidden. Otherwise it is the shape the screen's cursor lines call for, with 2
  // handled in ShowCursor as the block.
  int shape =
      CursorVisibility(screen_.CursorVisible(), screen_.CursorStart(), screen_.CursorStop());
  std::string shapeBytes;
  if (shape != cursorShape_) {
    shapeBytes = ShowCursor(shape);
    cursorShape_ = shape;
    changed = true;
  }
  if (shape != 0) {
    leaveok(stdscr, FALSE);
    int y = 0;
    int x = 0;
    getyx(stdscr, y, x);
    // The position counts as news only when curses' cursor is elsewhere, so a paint with no
    // changed rows and an unmoved cursor does no refresh.
    if (y != screen_.CursorRow() - 1 || x != screen_.CursorColumn() - 1) changed = true;
    move(screen_.CursorRow() - 1, screen_.CursorColumn() - 1);
  } else {
    // With the cursor hidden, leaveok lets curses leave the terminal's cursor wherever its output
    // ended.
    leaveok(stdscr, TRUE);
  }
  return shapeBytes;
}

std::string Terminal::ShowCursor(int shape) {
  if (shape == 0) {
    curs_set(0);
    return "";
  }
  // Some terminals' "very visible" (tmux, screen) only makes the cursor
  // blink and leaves a hidden one hidden: the normal one always shows it.
  curs_set(1);
  // shaped_ records that the block shape was sent, so that the reset is sent only once, when a
  // later shape leaves the block.
  if (shape == 2 && !blockShape_.empty()) {
    shaped_ = true;
    return blockShape_;
  }
  if (shape == 2) {
    // The Linux console's "very visible" is its block cursor.
    curs_set(2);
    return "";
  }
  if (!shaped_) return "";
  shaped_ = false;
  return shapeReset_;
}
