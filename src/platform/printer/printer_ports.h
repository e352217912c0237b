// The printer port that the settings choose: a virtual PDF printer, a device
// or file, or a CUPS queue.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"
#include "records/machine.h"

class OutputPrinter : public PrinterPort {
 public:
  // The files that this run made (PDF jobs), for the report at the end.
  virtual std::vector<std::string> FilesMade() const { return {}; }
  // Why the port failed in this run (what it tried, on which path, and the
  // system's reason), for standard error at the end: the dialogs only say
  // that the printer is not ready.
  std::vector<std::string> Troubles() const { return troubles_; }
  // The program ends while a job is open: keep what the job has so far, as
  // paper already printed would be kept. Throws nothing.
  virtual void EndCutShort() {}

 protected:
  void NoteTrouble(std::string what);

 private:
  std::vector<std::string> troubles_;
};

// baseDirectory: where relative folders and paths of the settings start.
std::unique_ptr<OutputPrinter> MakePrinterPort(const Settings& settings,
                                               const std::string& baseDirectory, Clock& clock);
