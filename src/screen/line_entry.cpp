/*
 * Keyboard line entry at the cursor: LineEntry echoes printable keys and returns on Enter, and
 * InputText and InputNumber put a prompt before it. InputNumber keeps the row, column and colours
 * where its prompt began, so each refused entry is redrawn in the same place and colours.
 */
#include "screen/line_entry.h"

#include "records/machine.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

std::string LineEntry(Machine& m, int maxLength) {
  TextScreen& screen = m.screen;
  // The cursor's position, visibility and shape are read first: typing starts at that column, and
  // the visibility is put back once Enter ends the entry.
  const int row = screen.CursorRow();
  const int startColumn = screen.CursorColumn();
  const bool wasVisible = screen.CursorVisible();
  const int start = screen.CursorStart();
  const int stop = screen.CursorStop();
  // Example: starting at column 71 of 80 gives room 9; maxLength 5 narrows it to 5, while
  // maxLength 20 leaves 9.
  int room = TextScreen::kColumns - startColumn;  // keep the last cell for the cursor
  if (maxLength > 0 && maxLength < room) room = maxLength;
  std::string line;
  for (;;) {
    // Before each key wait the cursor is shown, in its saved shape, at the cell after the text.
    screen.MoveCursor(row, startColumn + static_cast<int>(line.size()), true, start, stop);
    std::string k = m.keyboard.ReadKey();
    if (k == key::kEnter) break;
    // Backspace or DEL drops the last character and blanks its cell; on an empty line nothing
    // happens.
    if (k == key::kBackspace || k == "\x7f") {
      if (!line.empty()) {
        line.pop_back();
        screen.MoveCursor(row, startColumn + static_cast<int>(line.size()));
        screen.WriteText(" ");
      }
      continue;
    }
    // Extended keys and control characters (Esc among them) are not typed text.
    if (k.size() != 1 || static_cast<unsigned char>(k[0]) < 32) continue;
    // A key past the room is ignored rather than ending the entry.
    if (static_cast<int>(line.size()) >= room) continue;
    screen.MoveCursor(row, startColumn + static_cast<int>(line.size()));
    screen.WriteText(k);
    line += k;
  }
  // The cursor stays just after the text, visible or hidden as it was found.
  screen.MoveCursor(row, startColumn + static_cast<int>(line.size()), wasVisible, start, stop);
  screen.WriteText("", true);
  return line;
}

std::string InputText(Machine& m, std::string_view prompt, bool questionMark) {
  m.screen.WriteText(prompt);
  if (questionMark) m.screen.WriteText("? ");
  return TrimBlanks(LineEntry(m));
}

// Loops until IsNumberEntry accepts the line; an empty line is accepted and gives 0.
double InputNumber(Machine& m, std::string_view prompt, bool questionMark) {
  TextScreen& screen = m.screen;
  const int row = screen.CursorRow();
  const int column = screen.CursorColumn();
  const int foreground = screen.Foreground();
  const int background = screen.Background();
  for (;;) {
    screen.MoveCursor(row, column);
    screen.SetColors(foreground, background);
    screen.WriteText(prompt);
    if (questionMark) screen.WriteText("? ");
    const int entryColumn = screen.CursorColumn();
    std::string line = LineEntry(m);
    if (IsNumberEntry(line)) return NumericValue(line);
    // Wipe the refused text so the entry starts afresh in its place.
    screen.MoveCursor(row, entryColumn);
    // Blanks from the entry column through the last column: entry column 10 of 80 gives 71 blanks.
    screen.WriteText(Blanks(TextScreen::kColumns - entryColumn + 1));
    // On the bottom row there is no row below, so the message is left out.
    if (row < TextScreen::kRows) {
      screen.MoveCursor(row + 1, 1);
      screen.WriteText("Redo from start");
    }
  }
}
