// The printer port that the settings choose: a virtual PDF printer, a device
// or file, or a CUPS queue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "records/machine.h"
#include "platform/settings.h"

class OutputPrinter : public PrinterPort {
 public:
  // The files that this run made (PDF jobs), for the report at the end.
  virtual std::vector<std::string> FilesMade() const { return {}; }
  // Lines for standard error once the terminal is given back: why a printer
  // could not print (a library it needs is missing), each said once.
  virtual std::vector<std::string> DeferredMessages() const { return {}; }
};

// baseDirectory: where relative folders and paths of the settings start.
std::unique_ptr<OutputPrinter> MakePrinterPort(const Settings& settings,
                                               const std::string& baseDirectory, Clock& clock);
