/*
 * Decides whether a modern job can print, and runs one on the printer's canvas. RunModernJob
 * begins the job and works out every version's layout change before any sheet. It then typesets
 * worksheets and keys, counting sheets for the progress box through the started callback. Each
 * version's look is worked out again at each use from the same format, problems and wanted
 * choices.
 */
#include "print/modern_job.h"

#include "print/answer_sheet.h"
#include "print/job_name.h"
#include "print/print_frame.h"
#include "print/printer_stream.h"
#include "problems/offered_look.h"
#include "records/machine.h"
#include "screen/shown_text.h"
#include "screen/text.h"
#include "typeset/modern_pages.h"

bool PrintsModernPages(Machine& m) {
  return m.jobSettings.style == PageStyle::kModern && m.printer.Canvas() != nullptr;
}

bool ModernFallsBackToClassic(Machine& m) {
  return m.jobSettings.style == PageStyle::kModern && m.printer.Canvas() == nullptr;
}

std::string RunModernJob(Machine& m, const WorksheetFormat& format,
                         const std::vector<ClassVersion>& versions, const PrintOrigin& origin,
                         const JobLook& wanted, KeysPlace keys, const std::string& note) {
  m.AbortFlag = AbortState::kNone;
  ShowPrintStatus(m);
  PrintJob printJob(m, origin.dialogs);
  // A job that does not begin still gives the print area back, and its empty result means no
  // change line.
  if (!printJob.Begun()) {
    ClosePrintArea(m, origin);
    return {};
  }
  m.printer.NoteJob(note);
  m.printer.NameJob(JobFileStem(format.name));
  PageCanvas& canvas = *m.printer.Canvas();
  int sheets = 0;
  // sheets runs across all versions and keys, so the box shows the job's sheet number, not a
  // version's.
  const SheetStarted started = [&](int) { ShowPageProgress(m, origin, ++sheets); };
  auto look = [&](const ClassVersion& v) { return OfferedChoices(format, v.problems, wanted); };
  // Said before the sheets go out, once for the job: where a version's
  // sheets do not keep the format's across or its page on one sheet.
  std::vector<std::string> changes;
  changes.reserve(versions.size());
  for (const ClassVersion& v : versions) {
    changes.push_back(WorksheetGridChange(canvas, format, v.problems, look(v)));
  }
  std::string change = JobGridChange(changes);
  if (!change.empty()) {
    const std::string name = TrimBlanks(format.name);
    if (!name.empty()) change = name + ": " + change;
    m.display.Notice(ForPerson(Cp437Text(change)));
  }
  auto worksheets = [&](const ClassVersion& v) {
    TypesetWorksheets(canvas, format, v.problems, look(v), v.code, started);
  };
  auto key = [&](const ClassVersion& v) {
    TypesetAnswerKey(canvas, format, v.problems, look(v), v.code, started);
  };

  // Keys go behind each version only when the answer choice is settled already. With kAsk or kEnd,
  // all keys follow all worksheets, so the question is asked once.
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
      // Worked answers or a single version get one key per version; several versions of other
      // answers share one booklet.
      if (wanted.answerStyle == AnswerStyle::kWorked || versions.size() == 1) {
        for (const ClassVersion& v : versions) key(v);
      } else {
        std::vector<KeyVersion> booklet;
        booklet.reserve(versions.size());
        for (const ClassVersion& v : versions) booklet.push_back({&v.problems, v.code, look(v)});
        TypesetKeyBooklet(canvas, format, booklet, started);
      }
    }
  }
  printJob.Finish();
  ClosePrintArea(m, origin);
  return change;
}
