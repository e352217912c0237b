#include "transfer/transfer_data_file.h"

#include <functional>
#include <memory>
#include <string>

#include "errors/error_dialogs.h"
#include "formats/format_file.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text_screen.h"

namespace {
bool Step(Machine& m, const std::function<void()>& step) {
  return GuardedStep(m, DialogSet::kUtility, step);
}

// One answer key, upper-cased. An extended key is taken whole, so that its
// scan code (Up arrives as a zero and "H", Home as a zero and "G") is never
// taken for a drive letter or an answer.
std::string AnswerKey(Machine& m) {
  std::string k = m.keyboard.WaitKey();
  if (k == std::string(1, '\0')) k += m.keyboard.WaitKey();
  return key::Upper(k);
}

bool AnswerIsYes(Machine& m) {
  for (;;) {
    const std::string k = AnswerKey(m);
    if (k == "Y") return true;
    if (k == "N") return false;
  }
}

void WaitForEsc(Machine& m) {
  while (m.keyboard.WaitKey() != key::kEsc) {
  }
}

void Message(TextScreen& screen, int column, const std::string& text, int foreground,
             int background) {
  screen.SetColors(foreground, background);
  screen.MoveCursor(13, column);
  screen.WriteText(text);
}

void ClearMessageRow(TextScreen& screen) { Message(screen, 16, std::string(48, ' '), 0, 3); }

void ExitHint(TextScreen& screen) {
  screen.SetColors(3, 1);
  screen.MoveCursor(25, 1);
  screen.WriteText(std::string(33, ' ') + "<Esc> to exit " + std::string(33, ' '));
}

void ShowAccessing(Machine& m) {
  ClearMessageRow(m.screen);
  Message(m.screen, 32, "Accessing Drive", 0, 3);
  m.display.Present();
}

// Copies KALVOR2.DAT between the current directory and the drive of the
// letter, with every question and message on the way. Returns early wherever
// a step is given up or the user says no; files still open close as they go.
void CopyDataFile(Machine& m, bool load, const std::string& letter) {
  TextScreen& screen = m.screen;
  const std::string driveFile = letter + ":" + kFormatFileName;
  const std::string source = load ? driveFile : std::string(kFormatFileName);
  const std::string destination = load ? std::string(kFormatFileName) : driveFile;
  // The copy is written beside the destination and takes its place only when
  // it is complete, so that a copy given up half way (or a crash) never
  // leaves a destination that holds part of the records: a backup must not
  // destroy the backup before it.
  const std::string scratch = load ? std::string("KALVOR2.TMP") : letter + ":KALVOR2.TMP";

  screen.SetColors(3, 1);
  screen.MoveCursor(25, 1);
  screen.WriteText(std::string(80, ' '));
  ShowAccessing(m);

  std::unique_ptr<DiskFile> in;
  m.AbortFlag = 0;
  Guarded(m, DialogSet::kUtility, [&] { in = m.disk.Open(source, FileMode::kRead); });
  if (m.AbortFlag == 2) {
    ExitHint(screen);
    if (load) {
      Message(screen, 23, " File KALVOR2.DAT not found on " + letter + " ", 7, 4);
    } else {
      Message(screen, 17, " File KALVOR2.DAT not found on current drive ", 7, 4);
    }
    WaitForEsc(m);
    return;
  }
  if (m.AbortFlag != 0) return;

  long records = 0;
  for (;;) {
    bool atEnd = false;
    if (!Step(m, [&] {
          atEnd = in->AtEnd();
          if (!atEnd) ReadFormatRecord(*in);
        })) {
      return;
    }
    if (atEnd) break;
    ++records;
  }
  if (!Step(m, [&] { in->Close(); })) return;
  if (records == 0) {
    ExitHint(screen);
    if (load) {
      Message(screen, 28, " No Saved Formats on " + letter + " ", 7, 4);
    } else {
      Message(screen, 23, " No Saved Formats on current drive ", 7, 4);
    }
    WaitForEsc(m);
    return;
  }

  Message(screen, 17,
          " KALVOR2.DAT will be copied " + std::string(load ? "from" : "to") + " drive " + letter +
              ": Y/N",
          0, 3);
  if (!AnswerIsYes(m)) return;

  ShowAccessing(m);
  std::unique_ptr<DiskFile> existing;
  m.AbortFlag = 0;
  Guarded(m, DialogSet::kUtility, [&] { existing = m.disk.Open(destination, FileMode::kRead); });
  const bool destinationExists = m.AbortFlag == 0;
  if (m.AbortFlag != 0 && m.AbortFlag != 2) return;
  if (destinationExists) {
    if (load) {
      Message(screen, 18, " KALVOR2.DAT already exists - Overwrite Y/N ", 7, 4);
    } else {
      Message(screen, 17, " KALVOR2.DAT exists on drive " + letter + ": Overwrite Y/N ", 7, 4);
    }
    if (!Step(m, [&] { existing->Close(); })) return;
    existing.reset();
    if (!AnswerIsYes(m)) return;
  }

  if (!Step(m, [&] { in = m.disk.Open(source, FileMode::kRead); })) return;
  if (destinationExists) {
    // Opened for appending, which changes nothing in it, only so that a
    // destination that is the source itself is refused by its identity
    // (device and inode) while the source is open, whatever names lead to it.
    std::unique_ptr<DiskFile> target;
    if (!Step(m, [&] { target = m.disk.Open(destination, FileMode::kAppend); })) return;
  }

  std::unique_ptr<DiskFile> out;
  const bool copied = [&] {
    if (!Step(m, [&] { out = m.disk.Open(scratch, FileMode::kWrite); })) return false;
    ClearMessageRow(screen);
    Message(screen, 34, "Copying file", 0, 3);
    m.display.Present();
    for (;;) {
      bool atEnd = false;
      FormatRecord record;
      if (!Step(m, [&] {
            atEnd = in->AtEnd();
            if (!atEnd) record = ReadFormatRecord(*in);
          })) {
        return false;
      }
      if (atEnd) break;
      if (!Step(m, [&] { WriteFormatRecord(*out, record); })) return false;
    }
    return Step(m, [&] { in->Close(); }) && Step(m, [&] { out->Sync(); }) &&
           Step(m, [&] { out->Close(); }) && Step(m, [&] { m.disk.Rename(scratch, destination); });
  }();
  if (!copied) {
    out.reset();
    try {
      m.disk.Remove(scratch);
    } catch (const Failure&) {
      // Nothing was made, or the drive is gone: the destination is intact
      // either way, and a stale copy is emptied by the next transfer.
    }
  }
}
}  // namespace

void TransferDataFile(Machine& m, std::int16_t mode) {
  TextScreen& screen = m.screen;
  const bool load = mode == 1;
  DrawBox(screen, 12, 15, 50, 2, 1, 3);
  ExitHint(screen);
  Message(screen, 23,
          std::string(load ? "Load" : "Backup") + " data file " + (load ? "from" : "to") +
              " which drive ?",
          0, 3);
  for (;;) {
    const std::string k = AnswerKey(m);
    if (k == key::kEsc) break;
    if (k.size() == 1 && k[0] >= 'A' && k[0] <= 'H') {
      CopyDataFile(m, load, k);
      break;
    }
  }
  ClearArea(screen, 12, 1, 10, 76);
  DrawFooterHint(screen);
  m.AbortFlag = 0;
}
