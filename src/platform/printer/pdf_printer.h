// The virtual printer: every job becomes one PDF file in a folder.
#pragma once

#include <string>
#include <vector>

#include "platform/printer/printer_interpreter.h"
#include "platform/printer/printer_ports.h"

class PdfPrinter : public OutputPrinter {
 public:
  // folder: where the files go, made when missing.
  PdfPrinter(std::string folder, Paper paper, Clock& clock);

  void BeginJob() override;
  void Send(std::string_view bytes) override;
  // Writes the job's file; throws Failure{25} when it cannot, keeping the
  // job so that a repeated EndJob tries again.
  void EndJob() override;
  // The note becomes the subject of the job's document.
  void NoteJob(std::string_view note) override { note_ = note; }
  // Drops the job: nothing of it is written.
  void CancelJob() override;
  std::vector<std::string> FilesMade() const override { return filesMade_; }

 private:
  std::string WriteJobFile();

  std::string folder_;
  Paper paper_;
  Clock& clock_;
  PrinterInterpreter interpreter_;
  bool jobWaiting_ = false;  // ended but its file not yet written
  std::vector<PrintedPage> pages_;
  std::string stamp_;
  std::string note_;
  std::vector<std::string> filesMade_;
};
