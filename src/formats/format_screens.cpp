/*
 * Supplies the shared pieces of the saved-format screens: a Y/N question answered by a typed line,
 * the check of a name given whole, the save dialog's name entry, the recall hint, the name a list
 * shows and the lookup that finds a listed record again. FindSelected reads the data file through
 * a FormatReader and matches records by their whole line, taking the match nearest the place the
 * list saw, so an entry still finds its record when another program has moved it.
 */
#include "formats/format_screens.h"

#include <algorithm>
#include <cstdlib>

#include "records/machine.h"
#include "screen/keys.h"
#include "screen/line_entry.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

std::string AskYesNoLine(Machine& m, int row, int column, std::string_view question) {
  for (;;) {
    WriteAt(m.screen, row, column, pc_color::kBlack, pc_color::kLightGrey, question);
    m.screen.WriteText("? ");
    // A refused answer would otherwise still stand behind the new prompt.
    const int entryColumn = m.screen.CursorColumn();
    m.screen.WriteText(Blanks(TextScreen::kColumns - entryColumn));
    m.screen.MoveCursor(row, entryColumn);
    // The line is trimmed and upper-cased, so " y " counts as "Y"; any other answer redraws the
    // question and asks again.
    std::string answer = UpperCase(TrimBlanks(LineEntry(m)));
    if (answer == "Y" || answer == "N") return answer;
  }
}

std::optional<std::string> FormatNameFault(std::string_view name) {
  if (TrimBlanks(name).empty()) return "a format's name cannot be empty";
  // This is tested after emptiness, so a name of blanks only is reported as empty rather than as
  // having outer blanks.
  if (TrimBlanks(name) != name) return "a format's name has no blanks at either end";
  if (name.size() > kMostNameCharacters) {
    return "a format's name has at most " + std::to_string(kMostNameCharacters) + " characters";
  }
  for (const char c : name) {
    // Only a to z are raised, so a letter outside that range is not in the upper-case set and the
    // name is refused.
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (c == '\0' || kNameCharacterSet.find(upper) == std::string_view::npos) {
      return "a format's name holds letters, digits, blanks and ;:',.<>/?\\|=+-_()!@#$%^&*{}[] "
             "only";
    }
  }
  return std::nullopt;
}

void ShowNamePrompt(Machine& m) {
  WriteAt(m.screen, 22, 22, pc_color::kBlack, pc_color::kLightGrey,
          "  Input Name (max of" + NumberItem(20) + "characters)");
}

std::string InputFormatName(Machine& m) {
  for (;;) {
    WriteAt(m.screen, 23, 30, pc_color::kBlue, pc_color::kCyan, "<");
    WriteAt(m.screen, 23, 31, pc_color::kBlack, pc_color::kBlue, Blanks(20));
    WriteAt(m.screen, 23, 51, pc_color::kBlue, pc_color::kCyan, ">");
    std::string name;
    bool restart = false;
    // Each key fills the next of 20 cells. A key outside the set, such as Esc or an arrow, clears
    // the field and starts over. Enter ends the entry early, and the 20th character ends it at
    // once.
    for (int g = 1; g <= 20; ++g) {
      m.screen.MoveCursor(23, 30 + g, true, 0, 7);
      const std::string k = m.keyboard.WaitKey();
      const std::string upper = key::Upper(k);
      if (upper.size() == 1 && upper[0] != '\0' &&
          kNameCharacterSet.find(upper[0]) != std::string_view::npos) {
        name += k;
        WriteAt(m.screen, 23, 31, pc_color::kLightGrey, pc_color::kRed, name);
      } else if (k == key::kEnter) {
        break;
      } else {
        restart = true;
        break;
      }
    }
    if (restart) continue;
    m.screen.MoveCursor(2, 31, false);
    std::string trimmed = TrimBlanks(name);
    // A name of blanks only is refused by drawing an empty field again.
    if (!trimmed.empty()) return trimmed;
  }
}

void DrawRecallHint(Machine& m) {
  m.screen.MoveCursor(25, 1, false);
  WriteAt(m.screen, 25, 1, pc_color::kCyan, pc_color::kBlue,
          std::string("   Arrow key <") + glyph::kArrowDown + "> to move   " + Blanks(5) +
              " <Enter> to select" + Blanks(9) + "    <Esc> to exit   ");
  WriteAt(m.screen, 25, 80, pc_color::kCyan, pc_color::kBlue, " ");
}

std::string DisplayedName(const WorksheetFormat& format) {
  // A record with no name but with a type and a positive across count shows as "UnNamed"; one
  // lacking either of those shows its empty name.
  if (format.name.empty() && !format.problemType.empty() && format.acrossCount > 0) {
    return "UnNamed";
  }
  // A name longer than any this program stores would run out of the list box.
  return TrimBlanks(format.name).substr(0, 20);
}

Selected FindSelected(Machine& m, SelectedFormat& selected, FormatRecord& record) {
  FormatReader reader(m, DialogSet::kFormats);
  if (!reader.Open()) return Selected::kAbandoned;
  std::int32_t best = -1;
  FormatRecord read;
  for (std::int32_t index = 0; reader.Next(read); ++index) {
    // Of equal lines, the one nearest to where the list saw it; once past
    // the place by more than the best one's distance, none can be nearer.
    const std::int32_t distance = std::abs(index - selected.recordIndex);
    if (read.line == selected.line &&
        (best < 0 || distance < std::abs(best - selected.recordIndex))) {
      best = index;
      record = read;
    }
    // Example: the entry is at 10 and a match is found at 7, a distance of 3. Reading goes on to
    // 13, where 13 - 10 >= 3 stops it; a match at 11 on the way would replace 7.
    if (best >= 0 && index - selected.recordIndex >= std::abs(best - selected.recordIndex)) break;
  }
  // A failed read or close counts as abandoned even when a match is in hand.
  if (reader.Abandoned() || !reader.Close()) return Selected::kAbandoned;
  if (best < 0) {
    selected.gone = true;
    return Selected::kGone;
  }
  // The entry takes the found place, so later actions search from there.
  selected.recordIndex = best;
  return Selected::kFound;
}
