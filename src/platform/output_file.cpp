#include "platform/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// ---- The table of scratch files that a signal handler reads ----
// Fixed slots of plain bytes and a flag: all a handler may safely look at.
// A slot is filled before its flag is set and its flag cleared before it is
// used again, so the handler never reads half a path.
struct ScratchSlot {
  char path[PATH_MAX];
  dev_t device;
  ino_t inode;
  volatile std::sig_atomic_t used;
};
constexpr int kSlots = 32;
ScratchSlot gSlots[kSlots];

int TakeSlot(const std::string& path, dev_t device, ino_t inode) {
  if (path.size() >= sizeof gSlots[0].path) return -1;
  for (int i = 0; i < kSlots; ++i) {
    ScratchSlot& slot = gSlots[i];
    if (slot.used != 0) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.device = device;
    slot.inode = inode;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.used = 1;
    return i;
  }
  return -1;
}

void FreeSlot(int slot) {
  if (slot < 0) return;
  gSlots[slot].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

extern "C" void RemoveScratchAndEnd(int signal) {
  const int saved = errno;
  for (ScratchSlot& slot : gSlots) {
    if (slot.used == 0) continue;
    struct stat info {};
    // Only the file made: another writer's file at the name stays.
    if (::lstat(slot.path, &info) == 0 && info.st_dev == slot.device && info.st_ino == slot.inode) {
      ::unlink(slot.path);
    }
  }
  errno = saved;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The descriptor a path names by itself, without looking at the disk:
// /dev/stdout is the standard output this program was given, whatever it
// is (a pipe, a file opened for appending, a terminal).
std::optional<int> NamedDescriptor(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = path.substr(prefix.size());
    if (digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return std::stoi(digits);
  }
  return std::nullopt;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// ---- Scratch files ----

void RemoveScratchFilesOnSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = RemoveScratchAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

ScratchFile::ScratchFile(std::string path, int fd)
    : path_(std::move(path)), held_(::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {
  struct stat info {};
  if (held_ >= 0 && ::fstat(held_, &info) == 0) {
    device_ = static_cast<unsigned long>(info.st_dev);
    inode_ = static_cast<unsigned long>(info.st_ino);
    slot_ = TakeSlot(path_, info.st_dev, info.st_ino);
  }
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : path_(std::move(other.path_)),
      device_(other.device_),
      inode_(other.inode_),
      slot_(other.slot_),
      held_(other.held_) {
  other.path_.clear();
  other.slot_ = -1;
  other.held_ = -1;
}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
  if (this == &other) return *this;
  Remove();
  path_ = std::move(other.path_);
  device_ = other.device_;
  inode_ = other.inode_;
  slot_ = other.slot_;
  held_ = other.held_;
  other.path_.clear();
  other.slot_ = -1;
  other.held_ = -1;
  return *this;
}

void ScratchFile::Remove() {
  if (path_.empty()) return;
  struct stat info {};
  if (inode_ != 0 && ::lstat(path_.c_str(), &info) == 0 &&
      static_cast<unsigned long>(info.st_dev) == device_ &&
      static_cast<unsigned long>(info.st_ino) == inode_) {
    ::unlink(path_.c_str());
  }
  Keep();
}

void ScratchFile::Keep() {
  FreeSlot(slot_);
  slot_ = -1;
  path_.clear();
  if (held_ >= 0) ::close(held_);
  held_ = -1;
}

PipeSignalHeld::PipeSignalHeld() {
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
}

PipeSignalHeld::~PipeSignalHeld() {
  sigset_t pending;
  sigpending(&pending);
  if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
    const timespec noWait{};
    sigtimedwait(&pipe_, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

// ---- OutputFile ----

void OutputFile::Fail(int error) const {
  throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(error));
}

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, bool replace) {
  std::unique_ptr<OutputFile> out(new OutputFile);
  out->path_ = path;
  out->replace_ = replace;
  const std::string usable = "; --output writes a file, a FIFO or a character device";
  if (path.empty() || path.back() == '/') throw OutputRefused(path + " is a folder" + usable);

  // Followed link by link, so that a link to /dev/stdout is standard output
  // too, and a link to a regular file has that file replaced.
  std::string at = path;
  struct stat info {};
  bool found = false;
  for (int hop = 0;; ++hop) {
    if (const std::optional<int> fd = NamedDescriptor(at)) {
      const int flags = ::fcntl(*fd, F_GETFL);
      if (flags < 0) {
        throw OutputRefused(path + ": descriptor " + std::to_string(*fd) + " is not open");
      }
      if ((flags & O_ACCMODE) == O_RDONLY) {
        throw OutputRefused(path + ": descriptor " + std::to_string(*fd) +
                            " is not open for writing");
      }
      out->fd_ = *fd;
      out->ownDescriptor_ = false;
      return out;
    }
    if (hop == 40) throw OutputRefused(path + ": " + std::strerror(ELOOP));
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno != ENOENT) out->Fail(errno);
      break;
    }
    found = true;
    if (!S_ISLNK(info.st_mode)) break;
    std::vector<char> link(PATH_MAX);
    const ssize_t length = ::readlink(at.c_str(), link.data(), link.size());
    if (length < 0) out->Fail(errno);
    const std::string next(link.data(), static_cast<std::size_t>(length));
    if (next.front() == '/') {
      at = next;
    } else {
      at = FolderOf(at);
      at += '/';
      at += next;
    }
  }
  out->target_ = at;
  // Something at the path (a link that leads nowhere yet included) is
  // replaced only when the user said so.
  if (found && !replace && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) return nullptr;
  if (found && S_ISLNK(info.st_mode)) found = false;  // the file it leads to is made

  if (found && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
    // Written into as it is: nothing is replaced. A FIFO with no reader
    // would hold the program forever; it is refused at once.
    const int fd = ::open(at.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO && S_ISFIFO(info.st_mode)) {
      throw OutputRefused(path + " is a FIFO that no program reads from");
    }
    if (fd < 0) out->Fail(errno);
    out->fd_ = fd;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) out->Fail(errno);
    if (!S_ISFIFO(opened.st_mode) && !S_ISCHR(opened.st_mode)) {
      throw OutputRefused(path + " changed while it was opened");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return out;
  }
  if (found && !S_ISREG(info.st_mode)) {
    const char* what = S_ISDIR(info.st_mode)    ? " is a folder"
                       : S_ISSOCK(info.st_mode) ? " is a socket"
                       : S_ISBLK(info.st_mode)  ? " is a block device"
                                                : " is no regular file";
    throw OutputRefused(path + (at == path ? what : " leads to " + at + ", which" + what) + usable);
  }

  // A new version, beside the file it becomes (a rename does not cross file
  // systems), readable by this user only until Finish gives it its mode.
  out->existed_ = found;
  std::string hidden = FolderOf(at) + "/." + NameOf(at) + ".XXXXXX";
  std::vector<char> pattern(hidden.begin(), hidden.end());
  pattern.push_back('\0');
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) out->Fail(errno);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  out->fd_ = fd;
  out->scratch_ = pattern.data();
  out->note_ = ScratchFile(out->scratch_, fd);
  return out;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0 && ownDescriptor_) ::close(fd_);
  // An unfinished new version goes with its note.
}

void OutputFile::Write(std::string_view bytes) {
  const PipeSignalHeld held;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void OutputFile::Finish() {
  if (scratch_.empty()) {
    // A stream: what a device or a file behind a descriptor holds is on its
    // way; a pipe or a terminal cannot be synced, and need not be.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) Fail(errno);
    return;
  }
  // The new version is what the old file was to its users: its mode, and
  // its owner and group where this user may give them.
  struct stat old {};
  mode_t mode = NewFileMode();
  if (existed_ && ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
    }
    mode = old.st_mode & 07777;
  }
  if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) Fail(errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) Fail(errno);
  int error = 0;
  if (replace_) {
    if (::rename(scratch_.c_str(), target_.c_str()) != 0) error = errno;
    if (error == 0) note_.Keep();
  } else if (::link(scratch_.c_str(), target_.c_str()) == 0) {
    note_.Remove();  // the scratch name only: the file has its own
  } else {
    // A link is the one step that puts the file in place only where
    // nothing stands: a file made there meanwhile is kept. A disk without
    // links (a FAT stick) gets a test and a rename instead.
    error = errno;
    struct stat there {};
    if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK) {
      if (::lstat(target_.c_str(), &there) == 0) {
        error = EEXIST;
      } else if (::rename(scratch_.c_str(), target_.c_str()) == 0) {
        error = 0;
        note_.Keep();
      } else {
        error = errno;
      }
    }
  }
  if (error != 0) {
    note_.Remove();
    Fail(error);
  }
  SyncFolder(FolderOf(target_));
}

WholeFile WriteWholeFile(const std::string& path, std::string_view bytes, bool replace) {
  const std::unique_ptr<OutputFile> out = OutputFile::Open(path, replace);
  if (!out) return WholeFile::kExists;
  out->Write(bytes);
  out->Finish();
  return out->MakesFile() ? WholeFile::kMade : WholeFile::kStreamed;
}
