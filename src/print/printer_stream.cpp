#include "print/printer_stream.h"

#include <utility>

#include "records/machine.h"
#include "screen/number_text.h"
#include "screen/text.h"

void PrinterStream::Step(std::string bytes, int columnAfter) {
  // Nothing to send cannot fail; the port never sees an empty step.
  if (!bytes.empty()) Guarded(m_, set_, [&] { m_.printer.Send(bytes); });
  column_ = columnAfter;
}

void PrinterStream::PrintText(std::string_view text) {
  Step(std::string(text), column_ + static_cast<int>(text.size()));
}

void PrinterStream::PrintNumber(long value) { PrintText(NumberItem(value)); }

void PrinterStream::PrintBlanks(int count) {
  if (count > 0) PrintText(Blanks(count));
}

void PrinterStream::MoveToColumn(int column) {
  // The line end and the blanks behind it are one step, so that the printing
  // procedures can test AbortFlag once behind the whole move.
  std::string bytes;
  int from = column_;
  if (from > column) {
    bytes = "\r\n";
    from = 1;
  }
  bytes += Blanks(column - from);
  Step(std::move(bytes), from > column ? from : column);
}

void PrinterStream::EndLine() { Step("\r\n", 1); }

PrintJob::PrintJob(Machine& m, DialogSet set) : m_(m), set_(set) {
  Guarded(m_, set_, [&] {
    m_.printer.BeginJob();
    open_ = true;
  });
}

PrintJob::~PrintJob() {
  if (!open_) return;
  try {
    m_.printer.EndJob();
  } catch (...) {
    // The program is ending anyway; what reached the printer stays there.
  }
}

void PrintJob::Finish() {
  if (!open_) return;
  const auto before = m_.AbortFlag;
  Guarded(m_, set_, [&] { m_.printer.EndJob(); });
  // Given up or not, the port has closed the job by now.
  open_ = false;
  if (before != AbortState::kNone) m_.AbortFlag = before;
}
