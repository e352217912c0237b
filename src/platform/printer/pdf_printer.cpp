#include "platform/printer/pdf_printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/output_file.h"
#include "platform/printer/pdf_document.h"
#include "records/failure.h"

namespace {

namespace fs = std::filesystem;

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
// when the name is taken, else 0 or the error of the rename.
bool NameWithoutOverwriting(const std::string& from, const std::string& to, int& error) {
  error = 0;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    error = errno;
    return false;
  }
  // A file system without the no-replace rename: look first.
  struct stat info {};
  if (lstat(to.c_str(), &info) == 0) return false;
  if (errno != ENOENT) {
    error = errno;
    return false;
  }
  if (rename(from.c_str(), to.c_str()) != 0) {
    error = errno;
    return false;
  }
  return true;
}

bool IsPartName(const char* name) {
  const std::string_view n(name);
  return n.size() > 14 && n.substr(0, 9) == ".kalvor2-" && n.substr(n.size() - 5) == ".part";
}

// Removes the part files that no living job holds: each job keeps its part
// file locked while it writes, and the system drops that lock when the
// program dies, however it dies. A process id says nothing here: it may be
// used again, or belong to another machine sharing the folder.
void RemoveStaleParts(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (!IsPartName(entry->d_name)) continue;
    const std::string path = (fs::path(folder) / entry->d_name).string();
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A link at such a name is none of this program's: planted there, it is
    // removed (the link itself, never what it leads to).
    if (fd < 0 && errno == ELOOP) unlink(path.c_str());
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev) {
      unlink(path.c_str());
    }
    close(fd);
  }
  closedir(dir);
}

}  // namespace

PdfPrinter::PdfPrinter(std::string folder, Paper paper, Clock& clock, BarStyle bars)
    : folder_(std::move(folder)), paper_(paper), bars_(bars), clock_(clock), canvas_(paper) {}

PdfPrinter::~PdfPrinter() { DropTemporary(); }

void PdfPrinter::NotReady(const std::string& what, const std::string& path, int error) {
  NoteTrouble("the PDF printer cannot " + what + " " + path + ": " + std::strerror(error));
  throw Failure{failure_code::kDeviceFault};
}

void PdfPrinter::DropTemporary() {
  partNote_.Remove();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  temporary_.clear();
}

void PdfPrinter::OpenTemporary() {
  DropTemporary();
  if (!file_.empty()) {
    // The file of every job: the first was opened when it was named, a later
    // job opens it again, over what the earlier one made.
    if (output_) return;
    try {
      output_ = OutputFile::Open(file_, replace_ || !filesMade_.empty());
    } catch (const std::exception& e) {
      NoteTrouble(std::string("the PDF printer cannot ") + e.what());
      throw Failure{failure_code::kDeviceFault};
    }
    if (!output_) NotReady("write", file_, EEXIST);
    return;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) NotReady("make the folder", folder_, ec.value());
  if (!fs::is_directory(folder_, ec)) NotReady("use the folder", folder_, ENOTDIR);

  // Written under a hidden name first, so that a file with the job's name is
  // always a complete document. The file is made afresh without following a
  // link (a name taken by anything else gets a number), and locked while the
  // job writes it, so that a later run can tell it from one a dead job left.
  RemoveStaleParts(folder_);
  const std::string stem = (fs::path(folder_) / (".kalvor2-" + std::to_string(getpid()))).string();
  for (int copy = 1; copy < 1000;) {
    const std::string path = stem + (copy > 1 ? "-" + std::to_string(copy) : "") + ".part";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
      ++copy;
      continue;
    }
    if (fd < 0) NotReady("create", path, errno);
    struct stat info {};
    if (flock(fd, LOCK_EX) != 0 || fstat(fd, &info) != 0) {
      const int error = errno;
      close(fd);
      unlink(path.c_str());
      NotReady("lock", path, error);
    }
    if (info.st_nlink == 0) {
      // Another run took it for a stale one between its making and its
      // lock, and removed it: made again.
      close(fd);
      continue;
    }
    fd_ = fd;
    temporary_ = path;
    partNote_ = ScratchFile(path, fd);
    return;
  }
  NotReady("create", stem + ".part", EEXIST);
}

void PdfPrinter::BeginJob() {
  // A job whose file could not be written and was then given up is dropped.
  jobWaiting_ = false;
  pages_.clear();
  canvas_.Clear();
  lastFile_.clear();
  stamp_ = JobStamp(clock_);
  OpenTemporary();
  note_.clear();
  stem_ = "kalvor2";
  interpreter_.BeginJob();
}

void PdfPrinter::CancelJob() {
  // A job's file gets its name only when EndJob has written it whole, so
  // dropping the pages and the hidden file leaves nothing behind.
  if (interpreter_.InJob()) interpreter_.EndJob();
  jobWaiting_ = false;
  pages_.clear();
  canvas_.Clear();
  DropTemporary();
  output_.reset();
}

void PdfPrinter::Send(std::string_view bytes) { interpreter_.Feed(bytes); }

void PdfPrinter::EndJob() {
  if (interpreter_.InJob()) {
    pages_ = interpreter_.EndJob();
    jobWaiting_ = true;
  }
  if (!jobWaiting_) {
    DropTemporary();
    return;
  }
  if (!pages_.empty() || !canvas_.Empty()) {
    lastFile_ = WriteJobFile();
    if (!lastFile_.empty()) filesMade_.push_back(lastFile_);
  }
  DropTemporary();
  jobWaiting_ = false;
  pages_.clear();
  canvas_.Clear();
}

void PdfPrinter::EndCutShort() {
  if (!interpreter_.InJob()) return;
  try {
    EndJob();
  } catch (const Failure&) {
    // The reason is among the troubles, told at the end.
  }
  DropTemporary();
}

std::string PdfPrinter::WriteJobFile() {
  if (!file_.empty()) return WriteOutputFile();
  // A retry starts from an empty file: nothing of a write cut short stays.
  if (fd_ >= 0 && (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0)) DropTemporary();
  if (fd_ < 0) OpenTemporary();
  auto giveUp = [&](const std::string& what, int error) {
    DropTemporary();
    NotReady(what, folder_, error);
  };
  int writeError = 0;
  const PdfSink toFile = [this, &writeError](const unsigned char* data, unsigned int length) {
    const bool written = WriteAll(fd_, data, length);
    if (!written) writeError = errno;
    return written;
  };
  try {
    WriteJobPdf(canvas_, pages_, paper_, bars_, note_, toFile);
  } catch (const Failure&) {
    if (writeError != 0) giveUp("write a file in", writeError);
    DropTemporary();
    const std::string library = PdfLibraryProblem();
    NoteTrouble(library.empty() ? "the PDF printer cannot draw the pages of a job for " + folder_
                                : "the PDF printer could not print: " + library);
    throw;
  }
  if (fsync(fd_) != 0) giveUp("write a file in", errno);
  // The lock stays with a second descriptor of the file until it has its
  // name: a part file closed but not yet named is not a stale one.
  struct Holder {
    int fd;
    ~Holder() {
      if (fd >= 0) close(fd);
    }
  } holder{dup(fd_)};
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) giveUp("write a file in", errno);

  for (int copy = 1; copy < 10000; ++copy) {
    const std::string name =
        stem_ + "-" + stamp_ + (copy > 1 ? "-" + std::to_string(copy) : "") + ".pdf";
    std::string path = (fs::path(folder_) / name).lexically_normal().string();
    int error = 0;
    const bool named = NameWithoutOverwriting(temporary_, path, error);
    if (error != 0) giveUp("name a file in", error);
    if (!named) continue;
    partNote_.Keep();
    temporary_.clear();
    // The new name is durable only once the folder is written too.
    const int dir = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return path;
  }
  giveUp("find a free name in", EEXIST);
  return {};
}

bool PdfPrinter::WriteJobsTo(std::string file, bool replace) {
  output_ = OutputFile::Open(file, replace);
  if (!output_) return false;
  file_ = std::move(file);
  replace_ = replace;
  return true;
}

std::string PdfPrinter::WriteOutputFile() {
  // A retry writes the job again from its start: a new version of a file
  // is made afresh; what reached a stream stays there.
  if (!output_) OpenTemporary();
  std::string trouble;
  const PdfSink toFile = [this, &trouble](const unsigned char* data, unsigned int length) {
    try {
      output_->Write(std::string_view(reinterpret_cast<const char*>(data), length));
      return true;
    } catch (const std::runtime_error& e) {
      trouble = e.what();
      return false;
    }
  };
  try {
    WriteJobPdf(canvas_, pages_, paper_, bars_, note_, toFile);
    output_->Finish();
  } catch (const Failure&) {
    output_.reset();
    const std::string library = PdfLibraryProblem();
    NoteTrouble(!trouble.empty()  ? "the PDF printer cannot " + trouble
                : library.empty() ? "the PDF printer cannot draw the pages of a job for " + file_
                                  : "the PDF printer could not print: " + library);
    throw;
  } catch (const std::runtime_error& e) {
    output_.reset();
    NoteTrouble(std::string("the PDF printer cannot ") + e.what());
    throw Failure{failure_code::kDeviceFault};
  }
  const bool made = output_->MakesFile();
  output_.reset();
  return made ? file_ : std::string();
}
