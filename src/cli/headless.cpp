#include "cli/headless.h"

#include <stdexcept>

#include "records/failure.h"

namespace {
[[noreturn]] void NobodyHere(const char* what) {
  throw std::logic_error(std::string("a command-line job ") + what);
}
}  // namespace

std::string NoKeyboard::ReadKey() { NobodyHere("asked for a key"); }
std::string NoKeyboard::WaitKey() { NobodyHere("waited for a key"); }
void NoPrinter::BeginJob() { NobodyHere("that does not print began a print job"); }
void NoPrinter::Send(std::string_view) { NobodyHere("that does not print sent to the printer"); }
void NoPrinter::EndJob() { NobodyHere("that does not print ended a print job"); }

template <typename Step>
void JobPrinter::Run(Step step) {
  try {
    step();
  } catch (const Failure& failure) {
    // Only the first failure of a job is kept; the rethrow lets the print job go on unwinding.
    if (failure_ == 0) failure_ = failure.code;
    throw;
  }
}

void JobPrinter::BeginJob() {
  // Each job starts with no failure and not ended, so a job that never calls EndJob leaves nothing
  // for Complete to pass on.
  failure_ = 0;
  ended_ = false;
  Run([&] { port_.BeginJob(); });
}

void JobPrinter::Send(std::string_view bytes) {
  Run([&] { port_.Send(bytes); });
}

void JobPrinter::Complete() {
  // When the job was unwound before EndJob, no end reaches the port here; the caller cancels the
  // job instead.
  if (ended_) Run([&] { port_.EndJob(); });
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
    case kLockNotAFile:
      return "its lock file .KALVOR2.DAT.lock is not a regular file (move it away, then try again)";
    default: return "an unanticipated error has occurred";
  }
}

void NoDisplay::Notice(std::string_view line) {
  // With no stream set, a notice is dropped.
  if (notices != nullptr) *notices << "kalvor2: " << line << "\n" << std::flush;
}
