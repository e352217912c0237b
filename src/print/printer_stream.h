// The printer as a stream of code page 437 bytes with a tracked print column.
// Every operation is exactly one guarded step under the dialog set of the
// printing procedure that owns the stream: a step that the user repeats in
// the printer dialog sends its bytes again from the start, and a step that
// the user abandons counts as done, so the column stays where the page
// layout expects it.
#pragma once

#include <string>
#include <string_view>

#include "errors/error_dialogs.h"

struct Machine;

class PrinterStream {
 public:
  PrinterStream(Machine& m, DialogSet set) : m_(m), set_(set) {}

  void PrintText(std::string_view text);
  // " 7 ", "-3 ": the number as an item of its own.
  void PrintNumber(long value);
  void PrintBlanks(int count);
  // Ends the line first when the column is already past c, then sends
  // blanks up to column c.
  void MoveToColumn(int column);
  void EndLine();

 private:
  void Step(std::string bytes, int columnAfter);

  Machine& m_;
  DialogSet set_;
  int column_ = 1;
};

// One print job on the port. Begun on construction as a guarded step: a
// printer that cannot be opened shows its dialog, and when the user gives up
// the job is not begun (Begun() false) and nothing is to be printed. Finish
// ends it as a guarded step too, so that a virtual printer that cannot write
// its file can be retried.
class PrintJob {
 public:
  PrintJob(Machine& m, DialogSet set);
  // A job still open here is being left by an exception (the program ends):
  // it is ended without a dialog.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  bool Begun() const { return open_; }
  // Leaves AbortFlag at kAbandoned when it was so before or the user gave up the end.
  void Finish();

 private:
  Machine& m_;
  DialogSet set_;
  bool open_ = false;
};
