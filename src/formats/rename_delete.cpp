/*
 * Renames or deletes the format chosen in the recall list. Each asks on rows 22 and 23 and waits
 * for Y or N. Then, under an exclusive lock on the data file, it finds the selected record again
 * and has RewriteFormatFile apply a rename or delete rule. Both end by blanking the question rows
 * and resetting AbortFlag.
 */
#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
// Blanks the question rows 22 and 23 up to their last two columns.
void ClearQuestionRows(Machine& m) {
  WriteAt(m.screen, 22, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(78));
  WriteAt(m.screen, 23, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(78));
}
}  // namespace

void RenameFormat(Machine& m, SelectedFormat& selected) {
  // Every path out of a pass breaks. Only Enter after the "already exists" notice runs the loop
  // again to ask for another name.
  for (;;) {
    ClearQuestionRows(m);
    FooterLine(m.screen, pc_color::kBlack, pc_color::kBlue);
    WriteAt(m.screen, 23, 30, pc_color::kBlack, pc_color::kLightGrey, Blanks(50));
    ShowNamePrompt(m);
    const std::string newName = InputFormatName(m);
    m.screen.MoveCursor(22, 1, false);
    ClearQuestionRows(m);

    const int lengths = static_cast<int>(selected.name.size() + newName.size());
    // The text is the two names plus about 30 characters, so the column roughly centres it in 80.
    // For example, names of 5 and 7 characters give column 40 - 42/2 = 19.
    const std::string answer =
        AskYesNoLine(m, 22, 40 - (lengths + 30) / 2,
                     "<" + selected.name + "> will be changed to <" + newName + "> Y/N ");
    if (answer == "N") break;

    WriteAt(m.screen, 22, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
    FormatReader check(m, DialogSet::kFormats);
    // The file is opened and closed once before locking, so a file that cannot be read ends the
    // rename without taking the lock.
    if (!check.Open() || !check.Close()) break;
    // The record and the new name's absence are checked under the lock that
    // the rewrite then runs under.
    DataFileLock lock(m, DialogSet::kFormats, kFormatFileName, LockMode::kExclusive);
    if (!lock.Take()) break;
    FormatRecord record;
    // A record changed or removed since the list was drawn gives something other than kFound, and
    // nothing is written.
    if (FindSelected(m, selected, record) != Selected::kFound) break;
    const bool found = FindFormat(m, newName);
    // An abandoned search has not shown the new name to be free.
    if (m.AbortFlag != AbortState::kNone) break;

    if (!found) {
      RewriteRule rule;
      rule.kind = RewriteRule::Kind::kRename;
      rule.name = selected.name;
      rule.recordIndex = selected.recordIndex;
      rule.newName = newName;
      RewriteFormatFile(m, rule);
      break;
    }
    // The lock is let go before waiting for a key, so it is never held while the user decides.
    lock.Release();
    FooterLine(m.screen, pc_color::kBlack, pc_color::kBlue);
    WriteAt(m.screen, 22, 40 - (static_cast<int>(newName.size()) + 22) / 2, pc_color::kBlack,
            pc_color::kLightGrey, "Name <" + newName + "> already exists");
    m.screen.MoveCursor(25, 1, false);
    WriteAt(m.screen, 25, 1, pc_color::kCyan, pc_color::kBlue,
            Blanks(32) + " <Enter> to reselect" + Blanks(7) + "    <Esc> to exit   ");
    std::string k;
    do {
      k = m.keyboard.ReadKey();
    } while (k != key::kEnter && k != key::kEsc);
    if (k == key::kEsc) break;
  }
  ClearQuestionRows(m);
  FooterLine(m.screen, pc_color::kBlack, pc_color::kBlue);
  m.AbortFlag = AbortState::kNone;
}

void DeleteFormat(Machine& m, SelectedFormat& selected) {
  ClearQuestionRows(m);
  // The message is the name plus 23 characters, so a 6-character name starts at column 40 - 29/2 =
  // 26.
  const int column = 40 - (static_cast<int>(selected.name.size()) + 23) / 2;
  std::string k;
  do {
    WriteAt(m.screen, 22, column, pc_color::kBlack, pc_color::kLightGrey,
            "<" + selected.name + "> will be deleted Y/N ?");
    k = key::Upper(m.keyboard.ReadKey());
  } while (k != "Y" && k != "N");

  if (k == "Y") {
    ClearQuestionRows(m);
    if (AskYesNoLine(m, 22, 32, "Are you sure Y/N ") == "Y") {
      DataFileLock lock(m, DialogSet::kFormats, kFormatFileName, LockMode::kExclusive);
      FormatRecord record;
      // A lock not taken or a record no longer found leaves the file as it was.
      if (lock.Take() && FindSelected(m, selected, record) == Selected::kFound) {
        RewriteRule rule;
        rule.kind = RewriteRule::Kind::kDelete;
        rule.name = selected.name;
        rule.recordIndex = selected.recordIndex;
        RewriteFormatFile(m, rule);
      }
    }
  }
  ClearQuestionRows(m);
  m.AbortFlag = AbortState::kNone;
}
