#include "formats/save_format.h"

#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {

void OverwriteFormat(Machine& m, const std::string& name, const WorksheetFormat& format) {
  WriteAt(m.screen, 23, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
  const std::string answer = AskYesNoLine(m, 23, 27, "It will be overwritten Y/N ");
  if (answer == "Y") {
    // Under the lock the name is looked up again: a format another program
    // deleted or renamed meanwhile leaves the name free, and the format is
    // then saved as a new one.
    DataFileLock lock(m, DialogSet::kFormats, kFormatFileName, LockMode::kExclusive);
    if (lock.Take()) {
      const bool stillThere = FindFormat(m, name);
      if (m.AbortFlag == AbortState::kNone) {
        WorksheetFormat named = format;
        named.name = name;
        if (stillThere) {
          RewriteRule rule;
          rule.kind = RewriteRule::Kind::kOverwrite;
          rule.name = name;
          rule.format = format;
          RewriteFormatFile(m, rule);
        } else {
          AppendFormat(m, named);
        }
        if (m.AbortFlag == AbortState::kNone)
          FooterLine(m.screen, pc_color::kBlack, pc_color::kBlue);
      }
    }
  }
  WriteAt(m.screen, 22, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
  WriteAt(m.screen, 23, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
  m.AbortFlag = AbortState::kNone;
}

}  // namespace

void SaveFormat(Machine& m, const WorksheetFormat& format) {
  FooterLine(m.screen, pc_color::kBlack, pc_color::kBlue);
  WriteAt(m.screen, 23, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
  ShowNamePrompt(m);
  const std::string name = InputFormatName(m);
  WriteAt(m.screen, 22, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
  WriteAt(m.screen, 23, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));

  const int nameLength = static_cast<int>(name.size());
  const std::string answer =
      AskYesNoLine(m, 23, 40 - (nameLength + 27) / 2, "Format name will be <" + name + "> Y/N ");
  if (answer == "N") {
    m.screen.MoveCursor(23, 1, false);
    WriteAt(m.screen, 23, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
    return;
  }

  WriteAt(m.screen, 23, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(80));
  EnsureFormatFile(m);
  while (m.AbortFlag == AbortState::kNone) {
    const bool found = FindFormat(m, name);
    // A search that was abandoned has not shown the name to be free.
    if (m.AbortFlag != AbortState::kNone) break;
    if (found) {
      WriteAt(m.screen, 22, 40 - (nameLength + 21) / 2, pc_color::kBlack, pc_color::kLightGrey,
              "Name <" + name + "> already exists");
      OverwriteFormat(m, name, format);
      break;
    }
    FooterLine(m.screen, pc_color::kBlack, pc_color::kBlue);
    WorksheetFormat named = format;
    named.name = name;
    // Another program may have saved the name since it was found free: the
    // user is then asked about overwriting it.
    if (AppendNewFormat(m, named) || m.AbortFlag != AbortState::kNone) break;
  }

  m.screen.MoveCursor(22, 30, false);
  WriteAt(m.screen, 22, 30, pc_color::kBlack, pc_color::kLightGrey, Blanks(50));
  WriteAt(m.screen, 23, 30, pc_color::kBlack, pc_color::kLightGrey, Blanks(50));
  m.AbortFlag = AbortState::kNone;
}
