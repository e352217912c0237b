// What every printer port of this machine adds to the seam: the files it
// made and the troubles it met, for the report at the end of a run. The
// ports (pdf_printer.h, device_printer.h, cups_printer.h) implement it, and
// printer_ports.h chooses among them.
#pragma once

#include <string>
#include <vector>

#include "records/machine.h"

class OutputPrinter : public PrinterPort {
 public:
  // The files that this run made (PDF jobs), for the report at the end.
  virtual std::vector<std::string> FilesMade() const { return {}; }
  // Why the port failed in this run (what it tried, on which path, and the
  // system's reason), for standard error at the end: the dialogs only say
  // that the printer is not ready.
  virtual std::vector<std::string> Troubles() const { return troubles_; }
  // The program ends while a job is open: keep what the job has so far, as
  // paper already printed would be kept. Throws nothing.
  virtual void EndCutShort() {}

 protected:
  void NoteTrouble(std::string what);

 private:
  std::vector<std::string> troubles_;
};
