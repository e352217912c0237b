#include "print/modern_job.h"

#include "print/answer_sheet.h"
#include "print/print_frame.h"
#include "print/printer_stream.h"
#include "records/machine.h"
#include "typeset/modern_pages.h"

bool PrintsModernPages(Machine& m) {
  return m.jobSettings.style == PageStyle::kModern && m.printer.Canvas() != nullptr;
}

bool ModernFallsBackToClassic(Machine& m) {
  return m.jobSettings.style == PageStyle::kModern && m.printer.Canvas() == nullptr;
}

void RunModernJob(Machine& m, const WorksheetFormat& format,
                  const std::vector<ClassVersion>& versions, const PrintOrigin& origin,
                  const JobLook& wanted, KeysPlace keys, const std::string& note) {
  m.AbortFlag = AbortState::kNone;
  ShowPrintStatus(m);
  PrintJob printJob(m, origin.dialogs);
  if (!printJob.Begun()) {
    ClosePrintArea(m, origin);
    return;
  }
  m.printer.NoteJob(note);
  PageCanvas& canvas = *m.printer.Canvas();
  int sheets = 0;
  const SheetStarted started = [&](int) { ShowPageProgress(m, origin, ++sheets); };
  auto look = [&](const ClassVersion& v) { return OfferedChoices(format, v.problems, wanted); };
  auto worksheets = [&](const ClassVersion& v) {
    TypesetWorksheets(canvas, format, v.problems, look(v), v.code, started);
  };
  auto key = [&](const ClassVersion& v) {
    TypesetAnswerKey(canvas, format, v.problems, look(v), v.code, started);
  };

  if (keys == KeysPlace::kAfter && wanted.answers != AnswerSheetChoice::kAsk) {
    for (const ClassVersion& v : versions) {
      worksheets(v);
      if (wanted.answers == AnswerSheetChoice::kPrint) key(v);
    }
  } else {
    for (const ClassVersion& v : versions) worksheets(v);
    ClearPrintStatus(m);
    if (AnswerSheetWanted(m, origin, wanted.answers)) {
      ShowPrintStatus(m);
      for (const ClassVersion& v : versions) key(v);
    }
  }
  printJob.Finish();
  ClosePrintArea(m, origin);
}
