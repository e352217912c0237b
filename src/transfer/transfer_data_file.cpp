#include "transfer/transfer_data_file.h"

#include <memory>
#include <string>

#include "errors/error_dialogs.h"
#include "formats/format_file.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {

constexpr DialogSet kSet = DialogSet::kUtility;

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
  WriteAt(screen, 13, column, foreground, background, text);
}

void ClearMessageRow(TextScreen& screen) {
  Message(screen, 16, Blanks(48), pc_color::kBlack, pc_color::kCyan);
}

void ShowAccessing(Machine& m) {
  ClearMessageRow(m.screen);
  Message(m.screen, 32, "Accessing Drive", pc_color::kBlack, pc_color::kCyan);
  m.display.Present();
}

// Shows a message in white on red until Esc.
void Report(Machine& m, int column, const std::string& text) {
  DrawEscHint(m.screen);
  Message(m.screen, column, text, pc_color::kLightGrey, pc_color::kRed);
  WaitForEsc(m);
}

// The two ends of one copy of KALVOR2.DAT between the current directory and
// the drive of the letter.
struct Transfer {
  Transfer(bool isLoad, const std::string& driveLetter)
      : load(isLoad),
        letter(driveLetter),
        source(load ? letter + ":" + kFormatFileName : kFormatFileName),
        destination(load ? kFormatFileName : letter + ":" + kFormatFileName),
        // The copy is written beside the destination and takes its place
        // only when it is complete (see FileReplacement): a backup must not
        // destroy the backup before it.
        scratch(load ? std::string("KALVOR2.TMP") : letter + ":KALVOR2.TMP") {}
  bool load;
  std::string letter;
  std::string source;
  std::string destination;
  std::string scratch;
};

// Counts the records of the source; false (after telling the user when the
// source is missing or empty) when there is nothing to copy.
bool SourceHasRecords(Machine& m, const Transfer& t) {
  FormatReader in(m, kSet, t.source);
  if (!in.Open()) {
    if (m.AbortFlag != AbortState::kFileNotFound) return false;
    if (t.load) {
      Report(m, 23, " File KALVOR2.DAT not found on " + t.letter + " ");
    } else {
      Report(m, 17, " File KALVOR2.DAT not found on current drive ");
    }
    return false;
  }
  long records = 0;
  FormatRecord record;
  while (in.Next(record)) ++records;
  if (in.Abandoned() || !in.Close()) return false;
  if (records > 0) return true;
  if (t.load) {
    Report(m, 28, " No Saved Formats on " + t.letter + " ");
  } else {
    Report(m, 23, " No Saved Formats on current drive ");
  }
  return false;
}

// Whether the copy may go ahead over what stands at the destination: an
// existing file is replaced only when the user says so. `exists` tells
// whether there is one.
bool MayOverwrite(Machine& m, const Transfer& t, bool& exists) {
  FormatReader existing(m, kSet, t.destination);
  exists = existing.Open();
  if (!exists) return m.AbortFlag == AbortState::kFileNotFound;
  if (t.load) {
    Message(m.screen, 18, " KALVOR2.DAT already exists - Overwrite Y/N ", pc_color::kLightGrey,
            pc_color::kRed);
  } else {
    Message(m.screen, 17, " KALVOR2.DAT exists on drive " + t.letter + ": Overwrite Y/N ",
            pc_color::kLightGrey, pc_color::kRed);
  }
  if (!existing.Close()) return false;
  return AnswerIsYes(m);
}

enum class Copy { kDone, kGivenUp, kDestinationMade };

// Copies the records line for line into a new version of the destination,
// under the destination's exclusive lock and the source's shared lock (the
// destination's first: the same file on both sides then nests the second
// inside the first). A destination another program made since the user was
// asked goes back to the overwrite question.
Copy CopyRecords(Machine& m, const Transfer& t, bool destinationExists) {
  DataFileLock writing(m, kSet, t.destination, LockMode::kExclusive);
  DataFileLock reading(m, kSet, t.source, LockMode::kShared);
  if (!writing.Take() || !reading.Take()) return Copy::kGivenUp;
  if (!destinationExists && m.disk.Exists(t.destination)) return Copy::kDestinationMade;
  FormatReader in(m, kSet, t.source);
  if (!in.Open()) return Copy::kGivenUp;
  if (destinationExists) {
    // Opened for appending, which changes nothing in it, only so that a
    // destination that is the source itself is refused by its identity
    // (device and inode) while the source is open, whatever names lead to it.
    std::unique_ptr<DiskFile> target;
    if (!GuardedStep(m, kSet, [&] { target = m.disk.Open(t.destination, FileMode::kAppend); })) {
      return Copy::kGivenUp;
    }
  }
  FileReplacement out(m, kSet, t.destination, t.scratch);
  const bool copied = [&] {
    if (!out.Begin()) return false;
    ClearMessageRow(m.screen);
    Message(m.screen, 34, "Copying file", pc_color::kBlack, pc_color::kCyan);
    m.display.Present();
    FormatRecord record;
    bool started = false;
    while (in.Next(record)) {
      // The source's byte-order mark stays the start of the copy.
      const std::string mark = started ? "" : in.Mark();
      if (!out.Write(mark + record.line + std::string(LineEndOf(record)))) return false;
      started = true;
    }
    if (in.Abandoned() || !in.Close()) return false;
    if (!started && !in.Mark().empty() && !out.Write(in.Mark())) return false;
    return out.Commit();
  }();
  if (!copied) out.Discard();
  return copied ? Copy::kDone : Copy::kGivenUp;
}

// Copies KALVOR2.DAT between the current directory and the drive of the
// letter, with every question and message on the way. Returns early wherever
// a step is given up or the user says no; files still open close as they go.
void CopyDataFile(Machine& m, bool load, const std::string& letter) {
  const Transfer t(load, letter);
  WriteAt(m.screen, 25, 1, pc_color::kCyan, pc_color::kBlue, Blanks(80));
  ShowAccessing(m);
  if (!SourceHasRecords(m, t)) return;

  Message(m.screen, 17,
          " KALVOR2.DAT will be copied " + std::string(load ? "from" : "to") + " drive " + letter +
              ": Y/N",
          pc_color::kBlack, pc_color::kCyan);
  if (!AnswerIsYes(m)) return;

  for (;;) {
    ShowAccessing(m);
    bool destinationExists = false;
    if (!MayOverwrite(m, t, destinationExists)) return;
    if (CopyRecords(m, t, destinationExists) != Copy::kDestinationMade) return;
  }
}

}  // namespace

void TransferDataFile(Machine& m, std::int16_t mode) {
  TextScreen& screen = m.screen;
  const bool load = mode == 1;
  DrawBox(screen, 12, 15, 50, 2, pc_color::kBlue, pc_color::kCyan);
  DrawEscHint(screen);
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
  m.AbortFlag = AbortState::kNone;
}
