#include "platform/printer/pdf_printer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "records/failure.h"
#include "platform/printer/pdf_document.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void NotReady() { throw Failure{failure_code::kDeviceFault}; }

bool WriteAll(int fd, const unsigned char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

// Gives the finished file its name unless that name is taken. Returns false
// when the name is taken; throws when the rename itself fails.
bool NameWithoutOverwriting(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) NotReady();
  // A file system without the no-replace rename: look first.
  std::error_code ec;
  const bool taken = fs::exists(to, ec);
  if (ec) NotReady();
  if (taken) return false;
  if (rename(from.c_str(), to.c_str()) != 0) NotReady();
  return true;
}

}  // namespace

PdfPrinter::PdfPrinter(std::string folder, Paper paper, Clock& clock)
    : folder_(std::move(folder)), paper_(paper), clock_(clock) {}

void PdfPrinter::BeginJob() {
  // A job whose file could not be written and was then given up is dropped.
  jobWaiting_ = false;
  pages_.clear();
  stamp_ = JobStamp(clock_);
  note_.clear();
  interpreter_.BeginJob();
}

void PdfPrinter::CancelJob() {
  // The file of a job is only ever written whole by EndJob (a failed write
  // removes its hidden file), so dropping the pages leaves nothing behind.
  if (interpreter_.InJob()) interpreter_.EndJob();
  jobWaiting_ = false;
  pages_.clear();
}

void PdfPrinter::Send(std::string_view bytes) { interpreter_.Feed(bytes); }

void PdfPrinter::EndJob() {
  if (interpreter_.InJob()) {
    pages_ = interpreter_.EndJob();
    jobWaiting_ = true;
  }
  if (!jobWaiting_) return;
  if (!pages_.empty()) filesMade_.push_back(WriteJobFile());
  jobWaiting_ = false;
  pages_.clear();
}

std::string PdfPrinter::WriteJobFile() {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec || !fs::is_directory(folder_, ec)) NotReady();

  // Written under a hidden name first, so that a file with the job's name is
  // always a complete document.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = (fs::path(folder_) /
                 (".kalvor2-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part"))
                    .string();
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) NotReady();
  }
  auto giveUp = [&] {
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    NotReady();
  };
  try {
    WritePdf(
        pages_, paper_,
        [fd](const unsigned char* data, unsigned int length) { return WriteAll(fd, data, length); },
        note_);
  } catch (const Failure&) {
    giveUp();
  }
  if (fsync(fd) != 0) giveUp();
  const int closed = close(fd);
  fd = -1;
  if (closed != 0) giveUp();

  for (int copy = 1; copy < 10000; ++copy) {
    const std::string name =
        "kalvor2-" + stamp_ + (copy > 1 ? "-" + std::to_string(copy) : "") + ".pdf";
    const std::string path = (fs::path(folder_) / name).lexically_normal().string();
    bool named = false;
    try {
      named = NameWithoutOverwriting(temporary, path);
    } catch (const Failure&) {
      giveUp();
    }
    if (!named) continue;
    // The new name is durable only once the folder is written too.
    const int dir = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return path;
  }
  giveUp();
  return {};
}
