/*
 * Maps a failure code, within the dialog set of the calling screen family, to one dialog, draws
 * that dialog's box and text, and waits for the keys that decide whether the failed step runs
 * again, is abandoned or ends the program. DialogFor picks the dialog, LayoutOf gives its box and
 * lines, Draw and GiveBack put it up and clear it, and ShowErrorDialog ties these together into a
 * DialogOutcome. Guarded catches the Failure and hands it to ShowErrorDialog only on an attended
 * machine. The outcome, together with the AbortFlag shared on the Machine, is what the caller sees
 * afterwards.
 */
#include "errors/error_dialogs.h"

#include <string>
#include <vector>

#include "records/failure.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {

// Each value has one layout in LayoutOf and one key rule in ShowErrorDialog; a value with no case
// there gets the generic fallback layout and the default key handling.
enum class Dialog {
  kNone,  // answered without a dialog: file not found during load, backup, printer files
  kPrinterWorksheet,
  kPrinterViewPrinting,
  kPrinterListPrinting,
  kPrinterUtility,
  kDiskProtectedOrFull,
  kDiskFullUtility,
  kWriteProtectedUtility,
  kDriveNotReadyPrinting,
  kDriveNotReadyFormats,
  kDriveNotReadyUtility,
  kFileNotFound,
  kDeviceUnavailable,
  kSameFile,
  kFileInUse,     // another program holds the file's lock
  kNotAFile,      // a pipe or a device stands at the file's name
  kLockNotAFile,  // a folder or a link stands at the name of the file's lock file
  kFallback,
};

// What each set shows for each code; every code a set does not know gets the
// fallback, which ends the program.
Dialog DialogFor(DialogSet set, int code) {
  using namespace failure_code;
  // The same code can mean different dialogs per set: kDiskNotReady gives kDriveNotReadyPrinting
  // for the worksheet and list sets, but kDriveNotReadyFormats or kDriveNotReadyUtility elsewhere.
  // kViewPrinting knows only printer, not-found and unavailable codes, so a kDiskFull there ends
  // the program.
  switch (set) {
    case DialogSet::kWorksheet:
      switch (code) {
        case kDeviceFault:
        case kOutOfPaper: return Dialog::kPrinterWorksheet;
        case kFileNotFound: return Dialog::kFileNotFound;
        case kDiskFull:
        case kPermissionDenied: return Dialog::kDiskProtectedOrFull;
        case kDeviceUnavailable: return Dialog::kDeviceUnavailable;
        case kDiskNotReady: return Dialog::kDriveNotReadyPrinting;
        default: return Dialog::kFallback;
      }
    case DialogSet::kViewPrinting:
      switch (code) {
        case kDeviceFault:
        case kOutOfPaper: return Dialog::kPrinterViewPrinting;
        case kFileNotFound: return Dialog::kFileNotFound;
        case kDeviceUnavailable: return Dialog::kDeviceUnavailable;
        default: return Dialog::kFallback;
      }
    case DialogSet::kListPrinting:
      switch (code) {
        case kDeviceFault:
        case kOutOfPaper: return Dialog::kPrinterListPrinting;
        case kFileNotFound: return Dialog::kFileNotFound;
        case kDiskFull:
        case kPermissionDenied: return Dialog::kDiskProtectedOrFull;
        case kDeviceUnavailable: return Dialog::kDeviceUnavailable;
        case kDiskNotReady: return Dialog::kDriveNotReadyPrinting;
        case kFileInUse: return Dialog::kFileInUse;
        case kNotAFile: return Dialog::kNotAFile;
        case kLockNotAFile: return Dialog::kLockNotAFile;
        default: return Dialog::kFallback;
      }
    case DialogSet::kFormats:
      switch (code) {
        case kFileNotFound: return Dialog::kFileNotFound;
        case kDiskFull:
        case kPermissionDenied: return Dialog::kDiskProtectedOrFull;
        case kDeviceUnavailable: return Dialog::kDeviceUnavailable;
        case kDiskNotReady: return Dialog::kDriveNotReadyFormats;
        case kFileInUse: return Dialog::kFileInUse;
        case kNotAFile: return Dialog::kNotAFile;
        case kLockNotAFile: return Dialog::kLockNotAFile;
        default: return Dialog::kFallback;
      }
    case DialogSet::kUtility:
      switch (code) {
        case kDeviceFault:
        case kOutOfPaper: return Dialog::kPrinterUtility;
        // The one mapping to kNone: a missing file during a utility step shows nothing, and
        // ShowErrorDialog records it as AbortState::kFileNotFound instead.
        case kFileNotFound: return Dialog::kNone;
        case kFileAlreadyOpen: return Dialog::kSameFile;
        case kDiskFull: return Dialog::kDiskFullUtility;
        case kPermissionDenied: return Dialog::kWriteProtectedUtility;
        case kDeviceUnavailable: return Dialog::kDeviceUnavailable;
        case kDiskNotReady: return Dialog::kDriveNotReadyUtility;
        case kFileInUse: return Dialog::kFileInUse;
        case kNotAFile: return Dialog::kNotAFile;
        case kLockNotAFile: return Dialog::kLockNotAFile;
        default: return Dialog::kFallback;
      }
    case DialogSet::kCalendar:
    // These two sets know no code at all, so any Failure in them reaches the fallback dialog and,
    // after Esc, ends the program.
    case DialogSet::kMenu: return Dialog::kFallback;
  }
  // Reached only for a set value outside the enumerators, which gets the same fallback.
  return Dialog::kFallback;
}

// One text line of a dialog, placed at an absolute screen row and column, not relative to the box.
struct Line {
  int row;
  int column;
  const char* text;
};

// The box's top-left corner and size as DrawBox takes them, plus its text lines; e.g.
// kPrinterWorksheet's box starts at row 16 and its lines fill rows 17 to 21, just inside it.
struct Layout {
  int top;
  int left;
  int width;
  int height;
  std::vector<Line> lines;
};

Layout LayoutOf(Dialog dialog) {
  switch (dialog) {
    case Dialog::kPrinterWorksheet:
      return {16,
              3,
              25,
              6,
              {{17, 7, "PRINTER NOT READY"},
               {18, 8, "Correct problem"},
               {19, 7, "and press any key"},
               {20, 10, "to continue"},
               {21, 9, "<Esc> to exit"}}};
    // The worksheet printer dialog moved right: the box's left goes from 3 to 50, and each text
    // column moves by the same 47, so 7 becomes 54 and 10 becomes 57.
    case Dialog::kPrinterViewPrinting:
      return {16,
              50,
              25,
              6,
              {{17, 54, "PRINTER NOT READY"},
               {18, 55, "Correct problem"},
               {19, 54, "and press any key"},
               {20, 57, "to continue"},
               {21, 56, "<Esc> to exit"}}};
    case Dialog::kPrinterListPrinting:
      return {15,
              25,
              25,
              6,
              {{16, 29, "PRINTER NOT READY"},
               {17, 30, "Correct problem"},
               {18, 29, "and press any key"},
               {19, 32, "to  continue"},
               {20, 31, "<Esc> to exit"}}};
    case Dialog::kPrinterUtility:
      return {15,
              20,
              25,
              4,
              {{16, 24, "PRINTER NOT READY"}, {17, 26, "Press any key"}, {18, 27, "to continue"}}};
    case Dialog::kDiskProtectedOrFull:
      return {17,
              3,
              37,
              5,
              {{18, 6, "Disk is write protected or full"},
               {19, 8, "Correct problem then press"},
               {20, 11, "any key to continue."},
               {21, 15, "<Esc> to exit"}}};
    case Dialog::kDiskFullUtility:
      return {17,
              3,
              37,
              5,
              {{18, 15, "Disk is full"},
               {19, 8, "Correct problem then press"},
               {20, 11, "any key to continue."},
               {21, 14, "<Esc> to exit"}}};
    case Dialog::kWriteProtectedUtility:
      return {17,
              3,
              37,
              5,
              {{18, 10, "Disk is write protected"},
               {19, 8, "Correct problem then press"},
               {20, 12, "any key to continue"},
               {21, 14, "<Esc> to exit"}}};
    case Dialog::kDriveNotReadyPrinting:
      return {17,
              3,
              40,
              5,
              {{18, 5, "The disk-drive door is open or no"},
               {19, 5, "disk is in the drive.Correct problem"},
               {20, 5, "then press any key to continue"},
               {21, 16, "<Esc> to exit"}}};
    case Dialog::kDriveNotReadyFormats:
      return {17,
              3,
              40,
              5,
              {{18, 5, "The disk-drive door is open or no"},
               {19, 5, "disk is in drive. Correct problem"},
               {20, 5, "then press any key to continue."},
               {21, 16, "<Esc> to exit"}}};
    case Dialog::kDriveNotReadyUtility:
      return {17,
              4,
              37,
              5,
              {{18, 6, "The disk-drive door is open or no"},
               {19, 6, "disk is in drive. Correct problem"},
               {20, 6, "then press any key to continue."},
               {21, 16, "<Esc> to exit"}}};
    case Dialog::kFileNotFound:
      return {17,
              3,
              37,
              5,
              {{18, 14, "File not found"},
               {19, 8, "Correct problem then press"},
               {20, 11, "any key to continue."},
               {21, 15, "<Esc> to exit"}}};
    case Dialog::kDeviceUnavailable:
      // Only two lines, on rows 19 and 20, in a box the size of the disk dialogs; any key
      // dismisses it.
      return {17, 3, 37, 5, {{19, 12, "Device unavailable"}, {20, 9, "Press any key to continue"}}};
    case Dialog::kSameFile:
      return {17,
              4,
              37,
              5,
              {{18, 7, "You are trying to write a file"},
               {19, 7, "to itself. Load or backup must"},
               {20, 7, "be between different drives."},
               {21, 16, "<Esc> to exit"}}};
    case Dialog::kFileInUse:
      return {17,
              3,
              37,
              5,
              {{18, 7, "File in use by another program"},
               {19, 8, "Correct problem then press"},
               {20, 11, "any key to continue."},
               {21, 15, "<Esc> to exit"}}};
    case Dialog::kNotAFile:
      return {17,
              3,
              37,
              5,
              {{18, 6, "The data file is no regular file"},
               {19, 8, "Correct problem then press"},
               {20, 11, "any key to continue."},
               {21, 15, "<Esc> to exit"}}};
    case Dialog::kLockNotAFile:
      return {17,
              3,
              37,
              5,
              {{18, 6, ".KALVOR2.DAT.lock is not a file"},
               {19, 8, "Correct problem then press"},
               {20, 11, "any key to continue."},
               {21, 15, "<Esc> to exit"}}};
    // kNone never gets here in practice, since ShowErrorDialog returns before laying out; both
    // fall to the generic message below.
    case Dialog::kFallback:
    case Dialog::kNone: break;
  }
  return {
      17,
      3,
      37,
      5,
      {{18, 10, "An unanticipated error"}, {19, 15, "has occurred"}, {21, 15, "<Esc> to exit"}}};
}

void Draw(TextScreen& screen, const Layout& layout) {
  // The box is drawn in light grey on red, and the same colors are then set so the text written
  // over it matches the box.
  screen.MoveCursor(screen.CursorRow(), screen.CursorColumn(), false);
  DrawBox(screen, layout.top, layout.left, layout.width, layout.height, pc_color::kLightGrey,
          pc_color::kRed);
  screen.SetColors(pc_color::kLightGrey, pc_color::kRed);
  for (const Line& line : layout.lines) {
    screen.MoveCursor(line.row, line.column);
    screen.WriteText(line.text);
  }
}

// Passes the height and then the width, each grown by 2, the reverse of the width-then-height
// order DrawBox takes.
void GiveBack(TextScreen& screen, const Layout& layout) {
  ClearArea(screen, layout.top, layout.left, layout.height + 2, layout.width + 2);
}

// What Guarded does next: kRepeat runs the step again from its start, kGoOn returns to the caller
// with AbortFlag as the dialog left it, and kEndProgram throws ProgramEnd.
enum class DialogOutcome { kRepeat, kGoOn, kEndProgram };

// Shows the set's dialog for the code, waits for its keys, sets AbortFlag as
// the dialog says and returns what the step should do.
DialogOutcome ShowErrorDialog(Machine& m, DialogSet set, int code) {
  const Dialog dialog = DialogFor(set, code);
  // AbortFlag is still set here, so GuardedStep reports the step as not gone through even though
  // nothing was shown.
  if (dialog == Dialog::kNone) {
    m.AbortFlag = AbortState::kFileNotFound;
    return DialogOutcome::kGoOn;
  }
  const Layout layout = LayoutOf(dialog);
  Draw(m.screen, layout);
  // Loops only for dialogs that ignore some keys: kSameFile and the fallback accept Esc alone, and
  // every other dialog returns on the first key.
  for (;;) {
    const std::string k = m.keyboard.WaitKey();
    const bool esc = k == key::kEsc;
    switch (dialog) {
      case Dialog::kPrinterWorksheet:
      case Dialog::kPrinterViewPrinting:
        if (esc) {
          // The dialog stays until printing closes its area.
          m.AbortFlag = AbortState::kAbandoned;
          return DialogOutcome::kGoOn;
        }
        // Any other key repaints the box at row 16, the top of both printer layouts, in blue on
        // cyan without clearing its area, and the step is retried.
        DrawBox(m.screen, 16, layout.left, 25, 6, pc_color::kBlue, pc_color::kCyan);
        return DialogOutcome::kRepeat;
      // These two take any key, Esc or not, and always abandon; they never offer a retry.
      case Dialog::kPrinterUtility:
      case Dialog::kDeviceUnavailable:
        m.AbortFlag = AbortState::kAbandoned;
        GiveBack(m.screen, layout);
        return DialogOutcome::kGoOn;
      case Dialog::kSameFile:
        if (!esc) continue;
        m.AbortFlag = AbortState::kOntoItself;
        GiveBack(m.screen, layout);
        return DialogOutcome::kGoOn;
      // The whole screen is cleared to light grey on black before the program ends, so no dialog
      // is left behind.
      case Dialog::kFallback:
        if (!esc) continue;
        m.screen.SetColors(pc_color::kLightGrey, pc_color::kBlack);
        m.screen.ClearScreen();
        return DialogOutcome::kEndProgram;
      // All remaining dialogs, the list-printing printer dialog among them: the area is cleared
      // first, then Esc abandons and any other key retries the step.
      default:
        GiveBack(m.screen, layout);
        if (esc) {
          m.AbortFlag = AbortState::kAbandoned;
          return DialogOutcome::kGoOn;
        }
        return DialogOutcome::kRepeat;
    }
  }
}

}  // namespace

// After each kRepeat the step runs again from its start, so whatever it did before throwing is
// done again and it must bear being rerun. Exceptions other than Failure are not caught and pass
// straight through.
void Guarded(Machine& m, DialogSet set, const std::function<void()>& step) {
  for (;;) {
    try {
      step();
      return;
    } catch (const Failure& failure) {
      // Unattended: the Failure goes up unchanged, with no dialog shown and AbortFlag untouched.
      if (m.unattended) throw;
      switch (ShowErrorDialog(m, set, failure.code)) {
        case DialogOutcome::kRepeat: continue;
        case DialogOutcome::kGoOn: return;
        case DialogOutcome::kEndProgram: throw ProgramEnd{failure.code};
      }
    }
  }
}

bool GuardedStep(Machine& m, DialogSet set, const std::function<void()>& step) {
  // Guarded sets AbortFlag only when a dialog abandons or skips the step, so it is cleared first;
  // otherwise a flag left by an earlier step would make a successful one look abandoned. The
  // result is false after any abandon, after kSameFile's kOntoItself, and after the utility
  // file-not-found case.
  m.AbortFlag = AbortState::kNone;
  Guarded(m, set, step);
  return m.AbortFlag == AbortState::kNone;
}
