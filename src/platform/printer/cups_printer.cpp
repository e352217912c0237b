#include "platform/printer/cups_printer.h"

#include <cups/cups.h>

#include <algorithm>

#include "records/failure.h"
#include "platform/printer/pdf_document.h"

namespace {
[[noreturn]] void NotReady() { throw Failure{failure_code::kDeviceFault}; }

// libcups would ask for a password on the terminal, under the program's
// screen; a spooler that wants one refuses the job instead.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }
}  // namespace

CupsPrinter::CupsPrinter(std::string queue, bool raw, Paper paper, Clock& clock)
    : queue_(std::move(queue)), raw_(raw), paper_(paper), clock_(clock) {}

void CupsPrinter::BeginJob() {
  inJob_ = true;
  jobWaiting_ = false;
  stamp_ = JobStamp(clock_);
  rawJob_.clear();
  pages_.clear();
  interpreter_.BeginJob();
}

void CupsPrinter::Send(std::string_view bytes) {
  if (!raw_) {
    interpreter_.Feed(bytes);
  } else if (inJob_) {
    rawJob_.append(bytes);
  } else {
    heldCodes_.append(bytes);
  }
}

void CupsPrinter::EndJob() {
  if (inJob_) {
    inJob_ = false;
    jobWaiting_ = true;
    if (raw_) {
      if (!rawJob_.empty()) rawJob_.insert(0, heldCodes_);
      heldCodes_.clear();
    } else {
      pages_ = interpreter_.EndJob();
    }
  }
  if (!jobWaiting_) return;
  const std::string title = "kalvor2-" + stamp_;
  if (raw_ && !rawJob_.empty()) {
    Submit(rawJob_, title);
  } else if (!raw_ && !pages_.empty()) {
    std::string pdf;
    WritePdf(pages_, paper_, [&pdf](const unsigned char* data, unsigned int length) {
      pdf.append(reinterpret_cast<const char*>(data), length);
      return true;
    });
    Submit(pdf, title);
  }
  jobWaiting_ = false;
  rawJob_.clear();
  pages_.clear();
}

void CupsPrinter::Submit(const std::string& document, const std::string& title) {
  cupsSetPasswordCB2(NoPassword, nullptr);
  std::string destination = queue_;
  if (destination.empty()) {
    cups_dest_t* chosen = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (chosen == nullptr) NotReady();
    destination = chosen->name;
    cupsFreeDests(1, chosen);
  }

  int optionCount = 0;
  cups_option_t* options = nullptr;
  // Office printers cannot print to the edge of the sheet; the page is
  // scaled into their printable area instead of losing its outer columns.
  if (!raw_) optionCount = cupsAddOption("fit-to-page", "true", optionCount, &options);
  const int job =
      cupsCreateJob(CUPS_HTTP_DEFAULT, destination.c_str(), title.c_str(), optionCount, options);
  cupsFreeOptions(optionCount, options);
  if (job == 0) NotReady();

  const char* format = raw_ ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
  bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, destination.c_str(), job,
                                (title + (raw_ ? ".prn" : ".pdf")).c_str(), format,
                                1) == HTTP_STATUS_CONTINUE;
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t at = 0; sent && at < document.size(); at += kChunk) {
    const std::size_t length = std::min(kChunk, document.size() - at);
    sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.data() + at, length) ==
           HTTP_STATUS_CONTINUE;
  }
  const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, destination.c_str());
  if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
    // A half-delivered job must not print: it would be repeated in full.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, destination.c_str(), job, 0);
    NotReady();
  }
}
