// Stand-ins for the person at the screen while the command line prints: the
// print job runs the same code as from the screens, on a screen that nobody
// sees, and every dialog it raises is answered at once with Esc.
#pragma once

#include <string>
#include <string_view>

#include "records/machine.h"

// Answers every key request with Esc: a printer dialog gives up the job, the
// dialog of an unknown failure ends it, and nothing ever waits.
class EscKeyboard : public Keyboard {
 public:
  std::string ReadKey() override;
  std::string WaitKey() override;
};

class NoDisplay : public Display {
 public:
  void Present() override {}
};

// Passes a job to the real port and remembers its first failure. Once the
// port has failed, the job is dead: the rest of its bytes are dropped rather
// than sent into the dialog loop again, and its end cancels it, so that a
// virtual printer leaves no file of a job that was not completed.
class FailureRecordingPrinter : public PrinterPort {
 public:
  explicit FailureRecordingPrinter(PrinterPort& port) : port_(port) {}

  void BeginJob() override;
  void Send(std::string_view bytes) override;
  void EndJob() override;
  void NoteJob(std::string_view note) override { port_.NoteJob(note); }
  void CancelJob() override { port_.CancelJob(); }
  PageCanvas* Canvas() override { return port_.Canvas(); }
  std::string LastJobFile() const override { return port_.LastJobFile(); }

  // The failure code of the first failure, 0 when there was none.
  int FailureCode() const { return failure_; }

 private:
  template <typename Step>
  void Run(Step step);

  PrinterPort& port_;
  int failure_ = 0;
};

// The failure as the error dialogs name it, in lower case: "printer not
// ready" for 25 and 27, "device unavailable" for 68, and so on.
std::string FailureWords(int code);

// Bytes of code page 437 as text that is safe on a terminal: printable ASCII
// as it is, the upper half as its Unicode character, and the control bytes
// (0 to 31 and 127) as U+FFFD, never raw.
std::string TerminalText(std::string_view cp437);
