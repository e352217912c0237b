#include "cli/headless.h"

#include "records/failure.h"
#include "screen/cp437.h"
#include "screen/keys.h"

std::string EscKeyboard::ReadKey() { return key::kEsc; }
std::string EscKeyboard::WaitKey() { return key::kEsc; }

template <typename Step>
void FailureRecordingPrinter::Run(Step step) {
  try {
    step();
  } catch (const Failure& failure) {
    if (failure_ == 0) failure_ = failure.code;
    throw;
  }
}

void FailureRecordingPrinter::BeginJob() {
  failure_ = 0;
  Run([&] { port_.BeginJob(); });
}

void FailureRecordingPrinter::Send(std::string_view bytes) {
  if (failure_ != 0) return;
  Run([&] { port_.Send(bytes); });
}

void FailureRecordingPrinter::EndJob() {
  if (failure_ != 0) {
    port_.CancelJob();
    return;
  }
  Run([&] { port_.EndJob(); });
}

std::string FailureWords(int code) {
  using namespace failure_code;
  switch (code) {
    case kDeviceTimeout: return "printer timed out";
    case kDeviceFault:
    case kOutOfPaper: return "printer not ready";
    case kFileNotFound: return "file not found";
    case kFileAlreadyOpen: return "file already open";
    case kDeviceIoError: return "device i/o error";
    case kDiskFull: return "disk is full";
    case kDeviceUnavailable: return "device unavailable";
    case kPermissionDenied: return "disk is write protected";
    case kDiskNotReady: return "disk-drive door is open or no disk is in the drive";
    case kNotAFile: return "not a regular file";
    case kFileInUse: return "in use by another program";
    default: return "an unanticipated error has occurred";
  }
}

std::string TerminalText(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      text += "\xEF\xBF\xBD";  // U+FFFD
    } else if (code >= 0x80) {
      text += Cp437ToUtf8(code);
    } else {
      text += c;
    }
  }
  return text;
}

std::string ReadFailureWords(int code) {
  // Reading never meets a write-protected disk: the code means the file may
  // not be read.
  if (code == failure_code::kPermissionDenied) return "permission denied";
  return FailureWords(code);
}
