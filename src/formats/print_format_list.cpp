#include <optional>
#include <vector>

#include "errors/error_dialogs.h"
#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "print/job_notice.h"
#include "print/modern_job.h"
#include "print/printer_stream.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"
#include "typeset/modern_pages.h"

namespace {

// A text taken from the data file, as it goes to the printer. The file may
// come from elsewhere and hold control bytes, which the screen shows as
// glyphs but a printer obeys (a form feed, shift out, the start of an escape
// sequence); each goes out as a blank, which also keeps the print column true.
std::string PrintableText(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return text;
}

// The list typeset as a table: the records are read first, as a whole, so
// that a read given up prints nothing.
void TypesetList(Machine& m) {
  std::vector<WorksheetFormat> formats;
  {
    FormatReader reader(m, DialogSet::kListPrinting);
    if (!reader.Open()) return;
    FormatRecord record;
    while (reader.Next(record)) formats.push_back(record.format);
    if (reader.Abandoned() || !reader.Close()) return;
  }
  std::optional<PrintJob> job;
  if (!GuardedStep(m, DialogSet::kListPrinting,
                   [&] { job.emplace(m, DialogSet::kListPrinting); })) {
    return;
  }
  TypesetFormatList(*m.printer.Canvas(), formats, m.clock.DateText());
  GuardedStep(m, DialogSet::kListPrinting, [&] { job->Finish(); });
}

// The heading and the records. Within one printed line a step abandoned at
// the printer skips the rest of that line, so one refusal shows one dialog.
void PrintList(Machine& m) {
  std::optional<PrintJob> job;
  if (!GuardedStep(m, DialogSet::kListPrinting,
                   [&] { job.emplace(m, DialogSet::kListPrinting); })) {
    return;
  }
  PrinterStream out(m, DialogSet::kListPrinting);
  auto at = [&](int column, std::string_view text) {
    if (m.AbortFlag != AbortState::kNone) return;
    out.MoveToColumn(column);
    if (m.AbortFlag == AbortState::kNone) out.PrintText(text);
  };
  auto number = [&](int column, long value) {
    if (m.AbortFlag != AbortState::kNone) return;
    out.MoveToColumn(column);
    if (m.AbortFlag == AbortState::kNone) out.PrintNumber(value);
  };
  auto endLine = [&] {
    if (m.AbortFlag == AbortState::kNone) out.EndLine();
    return m.AbortFlag == AbortState::kNone;
  };

  m.AbortFlag = AbortState::kNone;
  if (!endLine() || !endLine()) return;
  at(5, m.clock.DateText());
  at(33, "SAVED FORMATS");
  if (!endLine() || !endLine()) return;
  at(43, "_____________RANGES______________");
  if (!endLine()) return;
  at(5, "NAME");
  at(26, "TYPE");
  at(32, "NPH");
  at(37, "NPV");
  at(43, "Top");
  at(52, "Bottom");
  at(61, "Top");
  at(70, "Bottom");
  if (!endLine()) return;
  at(43, "Left");
  at(52, "Left");
  at(61, "Right");
  at(70, "Right");
  if (!endLine() || !endLine()) return;

  // The records are read whole first: the file's lock is not held while a
  // printer dialog waits for a key.
  std::vector<FormatRecord> records;
  FormatReader reader(m, DialogSet::kListPrinting);
  if (!reader.Open()) return;
  for (FormatRecord record; reader.Next(record);) records.push_back(std::move(record));
  if (reader.Abandoned() || !reader.Close()) return;
  for (const FormatRecord& record : records) {
    const WorksheetFormat& format = record.format;
    auto range = [&](std::size_t k) {
      return PrintableText(format.ranges[k].min + "-" + format.ranges[k].max);
    };
    at(5, PrintableText(format.name));
    at(28, PrintableText(format.problemType.substr(0, 1)));
    number(32, format.acrossCount);
    number(37, format.downCount);
    at(43, range(1));
    at(52, range(3));
    at(61, range(2));
    at(70, range(4));
    if (!endLine() || !endLine()) return;
  }
  GuardedStep(m, DialogSet::kListPrinting, [&] { job->Finish(); });
}

}  // namespace

void PrintFormatList(Machine& m) {
  m.screen.MoveCursor(25, 1, false);
  WriteAt(m.screen, 25, 1, pc_color::kCyan, pc_color::kBlue,
          Blanks(15) + "Turn on printer               Set to top of form" + Blanks(15));
  std::string k;
  do {
    WriteAt(m.screen, 22, 22, pc_color::kBlack, pc_color::kLightGrey,
            "List of formats will be printed Y/N ?");
    k = key::Upper(m.keyboard.ReadKey());
  } while (k != "Y" && k != "N");
  WriteAt(m.screen, 22, 1, pc_color::kBlack, pc_color::kLightGrey, Blanks(78));

  std::int32_t count = 0;
  // KALVOR2.INI as it is now, edited or not since the last job.
  if (k == "Y" && ReadSettingsForJob(m)) {
    EnsureFormatFile(m, DialogSet::kListPrinting);
    if (m.AbortFlag == AbortState::kNone &&
        CountFormatRecords(m, DialogSet::kListPrinting, count)) {
      if (count == 0) {
        DrawBox(m.screen, 10, 15, 20, 2, pc_color::kBlue, pc_color::kCyan);
        WriteAt(m.screen, 11, 17, pc_color::kLightGrey, pc_color::kRed, "No Saved Formats");
        DrawEscHint(m.screen);
        while (m.keyboard.ReadKey() != key::kEsc) {
        }
      } else {
        DrawPrinterWaitLine(m.screen);
        if (PrintsModernPages(m)) {
          TypesetList(m);
        } else {
          PrintList(m);
        }
        NoticeJobEnd(m, ModernFallsBackToClassic(m));
      }
    }
  }
  ClearArea(m.screen, 10, 15, 4, 22);
  DrawFooterHint(m.screen);
  m.AbortFlag = AbortState::kNone;
}
