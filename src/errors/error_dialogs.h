// The error dialogs and the guarded step. A file or printer step runs inside
// Guarded with the dialog set of its caller's family; a Failure thrown by the
// step shows that set's dialog, and the user repeats the step or abandons it
// (AbortFlag tells the caller afterwards). Codes a set does not know end the
// program through the fallback dialog (ProgramEnd is thrown). On an
// unattended machine no dialog is ever shown: the step's Failure is thrown
// on to whoever runs the job.
#pragma once

#include <functional>

struct Machine;

enum class DialogSet {
  kWorksheet,     // the Create flow and printing started from it
  kViewPrinting,  // printing started from the format view
  kListPrinting,  // printing the list of formats
  kFormats,       // the range editor, generation and the saved-format screens
  kUtility,       // load and backup, printer control, the print prompts, ClearArea
  kCalendar,
  kMenu,
};

// Runs one guarded step. Returns after the step succeeded or was abandoned;
// throws ProgramEnd after the fallback dialog, and the step's Failure on an
// unattended machine.
void Guarded(Machine& m, DialogSet set, const std::function<void()>& step);

// The usual form of a step: clears AbortFlag, runs the step guarded, and
// tells whether it went through (AbortFlag still kNone).
bool GuardedStep(Machine& m, DialogSet set, const std::function<void()>& step);
