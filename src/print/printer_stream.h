// The printer as a stream of code page 437 bytes with a tracked print column.
// Every operation is one guarded step under the dialog set of the printing
// procedure that owns the stream.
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
  int Column() const { return column_; }

 private:
  void Send(const std::string& bytes);

  Machine& m_;
  DialogSet set_;
  int column_ = 1;
};

// One print job on the port: begun on construction, ended (a guarded step,
// so a virtual printer that cannot write its file can be retried) by Finish.
class PrintJob {
 public:
  PrintJob(Machine& m, DialogSet set);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  void Finish();

 private:
  Machine& m_;
  DialogSet set_;
  bool open_ = false;
};
