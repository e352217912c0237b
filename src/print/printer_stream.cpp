#include "print/printer_stream.h"

#include "machine.h"
#include "screen/number_text.h"

void PrinterStream::Send(const std::string& bytes) {
  Guarded(m_, set_, [&] { m_.printer.Send(bytes); });
}

void PrinterStream::PrintText(std::string_view text) {
  Send(std::string(text));
  column_ += static_cast<int>(text.size());
}

void PrinterStream::PrintNumber(long value) { PrintText(NumberItem(value)); }

void PrinterStream::PrintBlanks(int count) {
  if (count > 0) PrintText(std::string(static_cast<std::size_t>(count), ' '));
}

void PrinterStream::MoveToColumn(int column) {
  if (column_ > column) EndLine();
  PrintBlanks(column - column_);
}

void PrinterStream::EndLine() {
  Send("\r\n");
  column_ = 1;
}

PrintJob::PrintJob(Machine& m, DialogSet set) : m_(m), set_(set) {
  m_.printer.BeginJob();
  open_ = true;
}

PrintJob::~PrintJob() {
  if (!open_) return;
  try {
    m_.printer.EndJob();
  } catch (const Failure&) {
    // Already unwinding or abandoning: what reached the printer stays there.
  }
}

void PrintJob::Finish() {
  if (!open_) return;
  const auto saved = m_.AbortFlag;
  Guarded(m_, set_, [&] { m_.printer.EndJob(); });
  open_ = false;
  m_.AbortFlag = saved == 0 ? m_.AbortFlag : saved;
}
