#include "platform/printer/cups_printer.h"

#include <cups/cups.h>

#include <algorithm>

#include "platform/printer/pdf_document.h"
#include "platform/printer/shared_library.h"
#include "records/failure.h"

namespace {
[[noreturn]] void NotReady() { throw Failure{failure_code::kDeviceFault}; }

// libcups would ask for a password on the terminal, under the program's
// screen; a spooler that wants one refuses the job instead.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// The few functions of libcups that a job uses, found at the first job.
struct CupsApi {
  decltype(&cupsSetPasswordCB2) setPasswordCB2;
  decltype(&cupsGetNamedDest) getNamedDest;
  decltype(&cupsFreeDests) freeDests;
  decltype(&cupsAddOption) addOption;
  decltype(&cupsFreeOptions) freeOptions;
  decltype(&cupsCreateJob) createJob;
  decltype(&cupsStartDocument) startDocument;
  decltype(&cupsWriteRequestData) writeRequestData;
  decltype(&cupsFinishDocument) finishDocument;
  decltype(&cupsCancelJob2) cancelJob2;
  decltype(&cupsLastErrorString) lastErrorString;
};

// Null, with the reason in problem, when libcups cannot be used.
const CupsApi* Cups(std::string& problem) {
  static SharedLibrary library("libcups.so.2");
  static CupsApi api{};
  static bool loaded = false;
  if (loaded) return &api;
  loaded = library.Find("cupsSetPasswordCB2", api.setPasswordCB2) &&
           library.Find("cupsGetNamedDest", api.getNamedDest) &&
           library.Find("cupsFreeDests", api.freeDests) &&
           library.Find("cupsAddOption", api.addOption) &&
           library.Find("cupsFreeOptions", api.freeOptions) &&
           library.Find("cupsCreateJob", api.createJob) &&
           library.Find("cupsStartDocument", api.startDocument) &&
           library.Find("cupsWriteRequestData", api.writeRequestData) &&
           library.Find("cupsFinishDocument", api.finishDocument) &&
           library.Find("cupsCancelJob2", api.cancelJob2) &&
           library.Find("cupsLastErrorString", api.lastErrorString);
  if (!loaded) {
    problem = library.Problem();
    return nullptr;
  }
  return &api;
}
}  // namespace

CupsPrinter::CupsPrinter(std::string queue, bool raw, Paper paper, Clock& clock, BarStyle bars)
    : queue_(std::move(queue)),
      raw_(raw),
      paper_(paper),
      bars_(bars),
      clock_(clock),
      canvas_(paper) {}

void CupsPrinter::BeginJob() {
  inJob_ = true;
  jobWaiting_ = false;
  stamp_ = JobStamp(clock_);
  stem_ = "kalvor2";
  note_.clear();
  rawJob_.clear();
  pages_.clear();
  canvas_.Clear();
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
  const std::string title = stem_ + "-" + stamp_;
  if (raw_ && !rawJob_.empty()) {
    Submit(rawJob_, title);
  } else if (!raw_ && (!pages_.empty() || !canvas_.Empty())) {
    std::string pdf;
    const PdfSink toMemory = [&pdf](const unsigned char* data, unsigned int length) {
      pdf.append(reinterpret_cast<const char*>(data), length);
      return true;
    };
    try {
      WriteJobPdf(canvas_, pages_, paper_, bars_, note_, toMemory);
    } catch (const Failure&) {
      Remember(PdfLibraryProblem());
      throw;
    }
    Submit(pdf, title);
  }
  jobWaiting_ = false;
  rawJob_.clear();
  pages_.clear();
  canvas_.Clear();
}

void CupsPrinter::Remember(const std::string& problem) {
  if (problem.empty()) return;
  NoteTrouble("the CUPS printer could not print: " + problem);
}

void CupsPrinter::Submit(const std::string& document, const std::string& title) {
  std::string problem;
  const CupsApi* cups = Cups(problem);
  if (cups == nullptr) {
    Remember(problem);
    NotReady();
  }
  cups->setPasswordCB2(NoPassword, nullptr);
  // The spooler's own words for a refusal, for the user to read when the
  // program ends: "printer not ready" alone does not say what to put right.
  const auto withReason = [cups](const std::string& what) {
    const char* reason = cups->lastErrorString();
    return what + (reason != nullptr && *reason != '\0' ? std::string(": ") + reason : "");
  };
  std::string destination = queue_;
  if (destination.empty()) {
    cups_dest_t* chosen = cups->getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (chosen == nullptr) {
      Remember(withReason("no default destination was found"));
      NotReady();
    }
    destination = chosen->name;
    cups->freeDests(1, chosen);
  }

  int optionCount = 0;
  cups_option_t* options = nullptr;
  // Office printers cannot print to the edge of the sheet; the page is
  // scaled into their printable area instead of losing its outer columns.
  if (!raw_) optionCount = cups->addOption("fit-to-page", "true", optionCount, &options);
  const int job =
      cups->createJob(CUPS_HTTP_DEFAULT, destination.c_str(), title.c_str(), optionCount, options);
  cups->freeOptions(optionCount, options);
  if (job == 0) {
    Remember(withReason("queue " + destination + " refused the job"));
    NotReady();
  }

  const char* format = raw_ ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
  bool sent = cups->startDocument(CUPS_HTTP_DEFAULT, destination.c_str(), job,
                                  (title + (raw_ ? ".prn" : ".pdf")).c_str(), format,
                                  1) == HTTP_STATUS_CONTINUE;
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t at = 0; sent && at < document.size(); at += kChunk) {
    const std::size_t length = std::min(kChunk, document.size() - at);
    sent = cups->writeRequestData(CUPS_HTTP_DEFAULT, document.data() + at, length) ==
           HTTP_STATUS_CONTINUE;
  }
  const ipp_status_t finished = cups->finishDocument(CUPS_HTTP_DEFAULT, destination.c_str());
  if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
    // The reason is read before the cancel, which has a status of its own.
    const std::string trouble = withReason(
        "queue " + destination + (sent ? " refused the job" : " did not take the whole job"));
    // A half-delivered job must not print: it would be repeated in full.
    cups->cancelJob2(CUPS_HTTP_DEFAULT, destination.c_str(), job, 0);
    Remember(trouble);
    NotReady();
  }
}
