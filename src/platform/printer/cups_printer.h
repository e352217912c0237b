// A CUPS queue: the job's PDF (as the virtual printer makes it) for office
// printers, or the raw byte stream for a raw or dot-matrix queue.
#pragma once

#include <string>
#include <vector>

#include "platform/printer/output_printer.h"
#include "platform/printer/pdf_document.h"
#include "platform/printer/printer_interpreter.h"
#include "platform/settings.h"

class CupsPrinter : public OutputPrinter {
 public:
  // queue: empty for the default destination. raw: hand over the bytes
  // themselves instead of the PDF.
  CupsPrinter(std::string queue, bool raw, Paper paper, Clock& clock,
              BarStyle bars = BarStyle::kRules);

  void BeginJob() override;
  void Send(std::string_view bytes) override;
  // Submits the job; throws Failure{25} when the spooler refuses it, keeping
  // the job so that a repeated EndJob submits it again.
  void EndJob() override;
  // A typeset job draws here; a raw queue takes only the printer's bytes.
  PageCanvas* Canvas() override { return raw_ ? nullptr : &canvas_; }
  // The note becomes the subject of the job's PDF, as on the PDF printer;
  // a raw queue has nowhere to put it.
  void NoteJob(std::string_view note) override { note_ = note; }
  // The job's title on the queue is "STEM-DATE-TIME".
  void NameJob(std::string_view stem) override { stem_ = stem; }

 private:
  void Submit(const std::string& document, const std::string& title);
  // Keeps why a job could not go out (a missing library), once per reason.
  void Remember(const std::string& problem);

  std::string queue_;
  bool raw_;
  Paper paper_;
  BarStyle bars_;
  Clock& clock_;
  PrinterInterpreter interpreter_;
  bool inJob_ = false;
  bool jobWaiting_ = false;
  std::string stamp_;
  std::string stem_ = "kalvor2";
  std::string note_;
  std::string rawJob_;
  // Raw codes sent between jobs go out at the front of the next job rather
  // than as spooler jobs of a byte or two each.
  std::string heldCodes_;
  std::vector<PrintedPage> pages_;
  RecordedCanvas canvas_;
};
