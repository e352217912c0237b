// The virtual printer: every job becomes one PDF file in a folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "platform/printer/output_printer.h"
#include "platform/printer/pdf_document.h"
#include "platform/printer/printer_interpreter.h"
#include "platform/settings.h"

class PdfPrinter : public OutputPrinter {
 public:
  // folder: where the files go, made when missing.
  PdfPrinter(std::string folder, Paper paper, Clock& clock, BarStyle bars = BarStyle::kRules);
  ~PdfPrinter() override;
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  // Makes the folder and the job's temporary file; throws Failure{25} when
  // it cannot, so that a printer that cannot work says so before the first
  // page.
  void BeginJob() override;
  void Send(std::string_view bytes) override;
  // Writes the job's file; throws Failure{25} when it cannot, keeping the
  // job so that a repeated EndJob tries again.
  void EndJob() override;
  void EndCutShort() override;
  // The note becomes the subject of the job's document.
  void NoteJob(std::string_view note) override { note_ = note; }
  // The job's file is "STEM-DATE-TIME.pdf"; "kalvor2" when it has no name.
  void NameJob(std::string_view stem) override { stem_ = stem; }
  // Drops the job: nothing of it is written.
  void CancelJob() override;
  std::vector<std::string> FilesMade() const override { return filesMade_; }
  // A typeset job draws here instead of sending bytes.
  PageCanvas* Canvas() override { return &canvas_; }
  std::string LastJobFile() const override { return lastFile_; }
  // Every job to that one file instead of a new name in the folder (print
  // --output), written as OutputFile writes: false, with nothing changed,
  // when a file stands there and replace is not set; throws OutputRefused
  // or std::runtime_error as OutputFile::Open does, before any job. A job
  // into a stream (a FIFO, standard output) makes no file to name.
  bool WriteJobsTo(std::string file, bool replace);

 private:
  void OpenTemporary();
  void DropTemporary();
  [[noreturn]] void NotReady(const std::string& what, const std::string& path, int error);
  std::string WriteJobFile();
  std::string WriteOutputFile();

  std::string folder_;
  Paper paper_;
  BarStyle bars_;
  Clock& clock_;
  PrinterInterpreter interpreter_;
  bool jobWaiting_ = false;  // ended but its file not yet written
  std::vector<PrintedPage> pages_;
  RecordedCanvas canvas_;
  std::string lastFile_;
  std::string stem_ = "kalvor2";
  std::string stamp_;
  std::string temporary_;  // the job's file under its hidden name, while it is there
  int fd_ = -1;
  std::string note_;
  std::vector<std::string> filesMade_;
  std::string file_;  // WriteJobsTo's file, or empty
  bool replace_ = false;
  std::unique_ptr<OutputFile> output_;  // the job's way into file_
  ScratchFile partNote_;                // the part file, while it is there
};
