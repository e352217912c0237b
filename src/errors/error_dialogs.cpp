#include "errors/error_dialogs.h"

#include "errors/failure.h"
#include "machine.h"

DialogOutcome ShowErrorDialog(Machine& m, DialogSet, int) {
  m.AbortFlag = 1;
  return DialogOutcome::kGoOn;
}

void Guarded(Machine& m, DialogSet set, const std::function<void()>& step) {
  for (;;) {
    try {
      step();
      return;
    } catch (const Failure& failure) {
      switch (ShowErrorDialog(m, set, failure.code)) {
        case DialogOutcome::kRepeat: continue;
        case DialogOutcome::kGoOn: return;
        case DialogOutcome::kEndProgram: throw ProgramEnd{failure.code};
      }
    }
  }
}
