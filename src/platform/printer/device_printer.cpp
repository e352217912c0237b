#include "platform/printer/device_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/failure_codes.h"
#include "platform/output_file.h"
#include "records/failure.h"

DevicePrinter::DevicePrinter(std::string path, double stallSeconds)
    : path_(std::move(path)), stallSeconds_(stallSeconds) {}

DevicePrinter::~DevicePrinter() {
  if (fd_ >= 0) close(fd_);
}

void DevicePrinter::Fail(const char* what, int error) {
  NoteTrouble(std::string("the printer ") + path_ + " cannot be " + what + ": " +
              std::strerror(error));
  // The next step opens the device afresh: a printer that was switched off
  // or plugged in again is found where it is now.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  throw Failure{PrinterFailureCode(error)};
}

void DevicePrinter::Open() {
  // Not blocking in open: a pipe without a reader or a busy port answers at
  // once instead of hanging the program.
  const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  fd_ = open(path_.c_str(), flags);
  if (fd_ < 0 && errno == ENOENT && path_.rfind("/dev/", 0) != 0) {
    // A file standing in for the printer is made when missing; a missing
    // device node is a printer that is not there.
    fd_ = open(path_.c_str(), flags | O_CREAT, 0666);
  }
  if (fd_ < 0) Fail("opened", errno);
  struct stat info {};
  if (fstat(fd_, &info) != 0) Fail("opened", errno);
  waits_ = S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
  if (!waits_) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

void DevicePrinter::Close() {
  if (fd_ < 0) return;
  const int result = close(fd_);
  fd_ = -1;
  if (result != 0 && errno != EINTR) {
    const int error = errno;
    NoteTrouble("the printer " + path_ + " cannot be written: " + std::strerror(error));
    throw Failure{PrinterFailureCode(error)};
  }
}

void DevicePrinter::BeginJob() {
  inJob_ = false;
  if (fd_ < 0) Open();
  inJob_ = true;
}

void DevicePrinter::Send(std::string_view bytes) {
  using Steady = std::chrono::steady_clock;
  const PipeSignalHeld held;
  if (fd_ < 0) Open();
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  auto lastProgress = Steady::now();
  while (left > 0) {
    const ssize_t written = write(fd_, data, left);
    if (written > 0) {
      data += written;
      left -= static_cast<std::size_t>(written);
      lastProgress = Steady::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) Fail("written", errno);
    const double waited = std::chrono::duration<double>(Steady::now() - lastProgress).count();
    if (waited >= stallSeconds_) Fail("written", ETIMEDOUT);
    pollfd ready{fd_, POLLOUT, 0};
    const int wait = static_cast<int>((stallSeconds_ - waited) * 1000.0) + 1;
    const int polled = poll(&ready, 1, wait);
    if (polled < 0 && errno != EINTR) Fail("written", errno);
    if (polled > 0 && (ready.revents & (POLLERR | POLLHUP)) != 0) Fail("written", EIO);
    // Some printer ports say they are ready and then still refuse: a short
    // rest keeps the wait from spinning.
    if (polled > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Codes sent on their own leave the port free between keystrokes.
  if (!inJob_) Close();
}

void DevicePrinter::EndJob() {
  inJob_ = false;
  Close();
}
