// The virtual printer: every job becomes one PDF file in a folder.
#pragma once

#include <string>
#include <vector>

#include "platform/printer/printer_interpreter.h"
#include "platform/printer/printer_ports.h"

class PdfPrinter : public OutputPrinter {
 public:
  // folder: where the files go, made when missing.
  PdfPrinter(std::string folder, Paper paper, Clock& clock, BarStyle bars = BarStyle::kRules);

  void BeginJob() override;
  void Send(std::string_view bytes) override;
  // Writes the job's file; throws Failure{25} when it cannot, keeping the
  // job so that a repeated EndJob tries again.
  void EndJob() override;
  std::vector<std::string> FilesMade() const override { return filesMade_; }
  std::vector<std::string> DeferredMessages() const override { return messages_; }

 private:
  std::string WriteJobFile();

  std::string folder_;
  Paper paper_;
  BarStyle bars_;
  Clock& clock_;
  PrinterInterpreter interpreter_;
  bool jobWaiting_ = false;  // ended but its file not yet written
  std::vector<PrintedPage> pages_;
  std::string stamp_;
  std::vector<std::string> filesMade_;
  std::vector<std::string> messages_;
};
