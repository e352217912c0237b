#include "platform/posix_disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <vector>

#include "platform/failure_codes.h"
#include "records/failure.h"

namespace {
[[noreturn]] void Fail(int error) { throw Failure{FileFailureCode(error)}; }

std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path that a chain of symbolic links at the end of path leads to (the
// path itself when it is no link, or a link that leads nowhere yet).
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(PATH_MAX);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0) return path;
    const std::string link(target.data(), static_cast<std::size_t>(length));
    if (link.front() == '/') {
      path = link;
    } else {
      path = DirectoryOf(path);
      path += "/";
      path += link;
    }
  }
  return path;
}

void SyncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(errno);
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  // Some file systems cannot sync a directory; the rename itself stands.
  if (result != 0 && error != EINVAL && error != EROFS) Fail(error);
}

class PosixFile : public DiskFile {
 public:
  using Identity = std::pair<unsigned long, unsigned long>;
  PosixFile(int fd, bool reading, std::shared_ptr<std::multiset<Identity>> registry,
            Identity identity)
      : fd_(fd), reading_(reading), registry_(std::move(registry)), identity_(identity) {
    if (reading_) registry_->insert(identity_);
  }
  ~PosixFile() override { Release(); }

  bool AtEnd() override {
    Fill();
    return start_ == buffer_.size();
  }

  std::string ReadLine() override {
    std::string line;
    bool ended = false;
    for (;;) {
      if (start_ == buffer_.size() && !Fill()) break;
      const char* begin = buffer_.data() + start_;
      const void* found = std::memchr(begin, '\n', buffer_.size() - start_);
      if (found != nullptr) {
        std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - begin);
        line.append(begin, length);
        start_ += length + 1;
        ended = true;
        break;
      }
      line.append(begin, buffer_.size() - start_);
      start_ = buffer_.size();
    }
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        Fail(errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  std::int64_t Position() override {
    off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0) Fail(errno);
    return static_cast<std::int64_t>(position) - static_cast<std::int64_t>(buffer_.size() - start_);
  }

  void Seek(std::int64_t position) override {
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) Fail(errno);
    buffer_.clear();
    start_ = 0;
  }

  std::int64_t Size() override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) Fail(errno);
    return static_cast<std::int64_t>(info.st_size);
  }

  void Truncate(std::int64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) Fail(errno);
    Seek(size);
  }

  void Sync() override {
    if (::fsync(fd_) != 0) Fail(errno);
  }

  void Close() override {
    if (fd_ < 0) return;
    int result = ::close(fd_);
    int error = errno;
    fd_ = -1;
    Release();
    if (result != 0 && error != EINTR) Fail(error);
  }

 private:
  // Reads more of the file when the buffer is used up; false at its end.
  bool Fill() {
    if (start_ < buffer_.size()) return true;
    if (fd_ < 0) return false;
    buffer_.resize(kChunk);
    start_ = 0;
    for (;;) {
      ssize_t got = ::read(fd_, buffer_.data(), kChunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        buffer_.clear();
        Fail(errno);
      }
      buffer_.resize(static_cast<std::size_t>(got));
      return got > 0;
    }
  }

  void Release() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (reading_ && registry_) {
      auto it = registry_->find(identity_);
      if (it != registry_->end()) registry_->erase(it);
      registry_.reset();
    }
  }

  static constexpr std::size_t kChunk = 64 * 1024;
  int fd_;
  bool reading_;
  std::shared_ptr<std::multiset<Identity>> registry_;
  Identity identity_;
  std::vector<char> buffer_;
  std::size_t start_ = 0;
};
// The locks this process holds, by the lock file's identity. flock() locks
// belong to an open file description, so a second open of the same lock
// file within the process would wait for the first: a lock taken again
// while held is counted here instead.
struct HeldLock {
  int fd = -1;
  LockMode mode = LockMode::kShared;
  int count = 0;
};
using LockIdentity = std::pair<unsigned long, unsigned long>;

std::map<LockIdentity, HeldLock>& HeldLocks() {
  static std::map<LockIdentity, HeldLock> held;
  return held;
}

class PosixLock : public FileLock {
 public:
  explicit PosixLock(LockIdentity identity) : identity_(identity) {}
  ~PosixLock() override {
    auto& held = HeldLocks();
    auto it = held.find(identity_);
    if (it == held.end() || --it->second.count > 0) return;
    ::close(it->second.fd);  // drops the lock
    held.erase(it);
  }
  PosixLock(const PosixLock&) = delete;
  PosixLock& operator=(const PosixLock&) = delete;

 private:
  LockIdentity identity_;
};
}  // namespace

PosixDisk::PosixDisk(std::string baseDirectory, DrivePlaces places)
    : baseDirectory_(std::move(baseDirectory)),
      places_(std::move(places)),
      openForReading_(std::make_shared<std::multiset<Identity>>()) {}

std::string PosixDisk::PathOf(const std::string& name) const {
  auto within = [&](const std::string& directory, const std::string& file) {
    if (!directory.empty() && directory.front() == '/') return directory + "/" + file;
    return baseDirectory_ + "/" + directory + "/" + file;
  };
  if (name.find('/') != std::string::npos) return name;
  if (name.size() >= 2 && name[1] == ':') {
    char letter = name[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'H') throw Failure{failure_code::kDiskNotReady};
    const auto& place = places_[static_cast<std::size_t>(letter - 'A')];
    if (!place) throw Failure{failure_code::kDiskNotReady};
    std::string directory = within(*place, "");
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      throw Failure{failure_code::kDiskNotReady};
    }
    return within(*place, name.substr(2));
  }
  return baseDirectory_ + "/" + name;
}

namespace {
// A new file made afresh: what stands at the path is removed (a link itself,
// never what it leads to), and the file is created only if nothing stands
// there then. Another process may put something back in between; a few
// rounds settle that.
// It is made readable by its owner only until Rename gives it the mode of
// the file it replaces, so that a private data file is never copied into a
// file that others may read.
int CreateAfresh(const std::string& path) {
  for (int round = 0;; ++round) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail(errno);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST || round == 3) return fd;
  }
}
}  // namespace

std::unique_ptr<DiskFile> PosixDisk::Open(const std::string& name, FileMode mode) {
  std::string path = PathOf(name);
  if (mode != FileMode::kWrite) {
    // A pipe would hang the open or the reading, a device such as /dev/zero
    // would never end: only a regular file is a data file.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) throw Failure{failure_code::kDeviceIoError};
      if (!S_ISREG(info.st_mode)) throw Failure{failure_code::kNotAFile};
      if (mode == FileMode::kAppend &&
          openForReading_->count({static_cast<unsigned long>(info.st_dev),
                                  static_cast<unsigned long>(info.st_ino)}) > 0) {
        throw Failure{failure_code::kFileAlreadyOpen};
      }
    }
  }
  int fd = -1;
  switch (mode) {
    // Without waiting: a pipe put at the name after the look above must not
    // hang the open either.
    case FileMode::kRead: fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); break;
    case FileMode::kWrite: fd = CreateAfresh(path); break;
    case FileMode::kAppend:
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
      break;
  }
  if (fd < 0) Fail(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    Fail(error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    // A folder at the name stays what it always was: an error no dialog
    // knows.
    throw Failure{S_ISDIR(info.st_mode) ? failure_code::kDeviceIoError : failure_code::kNotAFile};
  }
  return std::make_unique<PosixFile>(
      fd, mode == FileMode::kRead, openForReading_,
      Identity{static_cast<unsigned long>(info.st_dev), static_cast<unsigned long>(info.st_ino)});
}

bool PosixDisk::Exists(const std::string& name) {
  struct stat info {};
  return ::stat(PathOf(name).c_str(), &info) == 0;
}

void PosixDisk::Remove(const std::string& name) {
  if (::unlink(PathOf(name).c_str()) != 0) Fail(errno);
}

void PosixDisk::Rename(const std::string& from, const std::string& to) {
  std::string source = PathOf(from);
  std::string target = PathOf(to);
  // The new version keeps what the old file was to its users: its mode, and
  // its owner and group where this user may give them.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::chown(source.c_str(), old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] int ignored = ::chown(source.c_str(), static_cast<uid_t>(-1), old.st_gid);
    }
    if (::chmod(source.c_str(), old.st_mode & 07777) != 0) Fail(errno);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(source.c_str(), 0666 & ~mask) != 0) Fail(errno);
  }
  if (::rename(source.c_str(), target.c_str()) != 0) Fail(errno);
  SyncDirectory(DirectoryOf(target));
}

std::string PosixDisk::LockPathOf(const std::string& name) const {
  const std::string file = FollowLinks(PathOf(name));
  return DirectoryOf(file) + "/." + BaseOf(file) + ".lock";
}

LockTry PosixDisk::TryLock(const std::string& name, LockMode mode,
                           std::unique_ptr<FileLock>& lock) {
  const std::string path = LockPathOf(name);
  if (lockRefused_.count(path) > 0) return LockTry::kTaken;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && mode == LockMode::kShared && (errno == EACCES || errno == EROFS)) {
    // A reader in a folder it may not write: the lock file of the writers,
    // if there is one, still takes a shared lock; where there is none, no
    // one can write here to begin with.
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == EACCES)) return LockTry::kTaken;
  }
  if (fd < 0) Fail(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(error);
  }
  const LockIdentity identity{static_cast<unsigned long>(info.st_dev),
                              static_cast<unsigned long>(info.st_ino)};
  auto& held = HeldLocks();
  if (auto it = held.find(identity); it != held.end()) {
    ::close(fd);
    // Exclusive over this program's own shared lock would have to let go of
    // it first: the operation that writes takes the exclusive lock first.
    if (it->second.mode == LockMode::kShared && mode == LockMode::kExclusive) {
      return LockTry::kBusy;
    }
    ++it->second.count;
    lock = std::make_unique<PosixLock>(identity);
    return LockTry::kTaken;
  }
  if (::flock(fd, (mode == LockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK || error == EINTR) return LockTry::kBusy;
    if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) {
      lockRefused_.insert(path);
      return LockTry::kRefused;
    }
    Fail(error);
  }
  held[identity] = HeldLock{fd, mode, 1};
  lock = std::make_unique<PosixLock>(identity);
  return LockTry::kTaken;
}

ReplacePlace PosixDisk::PlaceForReplacing(const std::string& name, const std::string& scratch) {
  const std::string path = PathOf(name);
  const std::string file = FollowLinks(path);
  if (file == path) return {name, scratch};
  std::string scratchName = scratch.size() >= 2 && scratch[1] == ':' ? scratch.substr(2) : scratch;
  return {file, DirectoryOf(file) + "/" + BaseOf(scratchName)};
}
