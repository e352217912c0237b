// The machine of a command-line job: the print job and the data file's
// reader run the same code as from the screens, on a screen that nobody sees
// and with nobody at the keyboard. The machine is unattended, so a failure
// in any guarded step ends the job with its Failure instead of showing a
// dialog; a key asked for all the same is a fault of the program, thrown as
// std::logic_error, never a wait.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "records/machine.h"
#include "screen/text_screen.h"

class NoKeyboard : public Keyboard {
 public:
  std::string ReadKey() override;
  std::string WaitKey() override;
};

// Shows nothing; a notice (such as the wait for another program's lock on
// the data file) becomes one line on the stream given, when one is.
class NoDisplay : public Display {
 public:
  void Present() override {}
  void Notice(std::string_view line) override;
  std::ostream* notices = nullptr;
};

// The printer of a command that does not print.
class NoPrinter : public PrinterPort {
 public:
  void BeginJob() override;
  void Send(std::string_view bytes) override;
  void EndJob() override;
};

// An unattended machine on the command line's devices.
class JobMachine {
 public:
  JobMachine(Clock& clock, RandomSource& random, Disk& disk, PrinterPort& printer)
      : m{screen_, keyboard_, display_, clock, random, disk, printer} {
    m.unattended = true;
  }
  JobMachine(const JobMachine&) = delete;
  JobMachine& operator=(const JobMachine&) = delete;
  // Where the machine's notices go, as lines starting with "kalvor2: ".
  void NoticesTo(std::ostream& err) { display_.notices = &err; }

 private:
  TextScreen screen_;
  NoKeyboard keyboard_;
  NoDisplay display_;

 public:
  Machine m;
};

// Passes a job to the real port, except its end: the job's end reaches the
// port only through Complete, once the whole job ran through. A job that a
// failure (of the printer or anything else) ends midway is unwound, and the
// print job ends its job as it unwinds; here that end is held back, and the
// caller cancels the job, so that a virtual printer leaves no file of a job
// that was not completed. The first failure of the port is remembered.
class JobPrinter : public PrinterPort {
 public:
  explicit JobPrinter(PrinterPort& port) : port_(port) {}

  void BeginJob() override;
  void Send(std::string_view bytes) override;
  void EndJob() override { ended_ = true; }
  void NoteJob(std::string_view note) override { port_.NoteJob(note); }
  void NameJob(std::string_view stem) override { port_.NameJob(stem); }
  void CancelJob() override { port_.CancelJob(); }
  PageCanvas* Canvas() override { return port_.Canvas(); }
  std::string LastJobFile() const override { return port_.LastJobFile(); }

  // Ends the job on the port when the print job ended it; throws the port's
  // Failure.
  void Complete();
  // The failure code of the port's first failure, 0 when there was none.
  int FailureCode() const { return failure_; }

 private:
  template <typename Step>
  void Run(Step step);

  PrinterPort& port_;
  bool ended_ = false;
  int failure_ = 0;
};

// The failure as the error dialogs name it, in lower case: "printer not
// ready" for 25 and 27, "device unavailable" for 68, and so on.
std::string FailureWords(int code);
