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
#include "platform/output_file.h"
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
// A lock of this process: the lock file's, which every copy of the program
// takes, and the data file's own, which keeps the lock whole when the lock
// file is removed or replaced meanwhile (a tidy-up, a file-sync tool): only
// a holder of the lock ever replaces the data file, so a lock on the data
// file that its name still leads to excludes every other writer.
//
// flock() locks belong to an open file description, so a second open of a
// lock file within the process would wait for the first: a lock taken again
// while held is counted here instead, by the lock file's path, and uses the
// descriptors held, never the path again.
using LockIdentity = std::pair<unsigned long, unsigned long>;  // device, inode

struct HeldLock {
  int lockFd = -1;
  LockIdentity lockIdentity{};
  int dataFd = -1;  // -1: no data file to lock (absent for a reader, or no regular file)
  std::string dataPath;
  bool madeData = false;  // the lock made the data file, empty, to lock it
  LockMode mode = LockMode::kShared;
  int count = 0;
};

std::map<std::string, HeldLock>& HeldLocks() {
  static std::map<std::string, HeldLock> held;
  return held;
}

LockIdentity IdentityOf(const struct stat& info) {
  return {static_cast<unsigned long>(info.st_dev), static_cast<unsigned long>(info.st_ino)};
}

// Whether the name leads to the file open as fd.
bool NameLeadsTo(const std::string& path, int fd) {
  struct stat named {};
  struct stat held {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &held) == 0 &&
         IdentityOf(named) == IdentityOf(held);
}

class PosixLock : public FileLock {
 public:
  explicit PosixLock(std::string key) : key_(std::move(key)) {}
  ~PosixLock() override {
    auto& held = HeldLocks();
    auto it = held.find(key_);
    if (it == held.end() || --it->second.count > 0) return;
    HeldLock& lock = it->second;
    struct stat info {};
    // A data file the lock made and nobody wrote goes again: a lock leaves
    // nothing behind.
    if (lock.madeData && lock.dataFd >= 0 && ::fstat(lock.dataFd, &info) == 0 &&
        info.st_size == 0 && NameLeadsTo(lock.dataPath, lock.dataFd)) {
      ::unlink(lock.dataPath.c_str());
    }
    if (lock.dataFd >= 0) ::close(lock.dataFd);
    ::close(lock.lockFd);  // drops the lock
    held.erase(it);
  }
  PosixLock(const PosixLock&) = delete;
  PosixLock& operator=(const PosixLock&) = delete;

 private:
  std::string key_;
};

// Opens a file read-write where permitted, read-only where that is refused;
// with create, a new file gets the mode given whatever the umask.
int OpenForLock(const std::string& path, int flags, bool create, mode_t mode, bool& made) {
  made = false;
  flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (create) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0600);
    if (fd >= 0) {
      made = true;
      // The owner may always set the mode of a file just made.
      [[maybe_unused]] const int ignored = ::fchmod(fd, mode);
      return fd;
    }
    if (errno != EEXIST && errno != EACCES && errno != EROFS) return -1;
  }
  const int fd = ::open(path.c_str(), O_RDWR | flags);
  if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
  return ::open(path.c_str(), O_RDONLY | flags);
}

// Whether the path leads to a data file that a lock of this process made
// only to have something to lock, and that nobody has written since: to
// every reader it is not there yet.
bool MadeOnlyToLock(const std::string& path) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || named.st_size != 0) return false;
  for (const auto& [key, lock] : HeldLocks()) {
    struct stat held {};
    if (lock.madeData && lock.dataFd >= 0 && ::fstat(lock.dataFd, &held) == 0 &&
        IdentityOf(held) == IdentityOf(named)) {
      return true;
    }
  }
  return false;
}

mode_t UmaskMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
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
  if (mode == FileMode::kRead && MadeOnlyToLock(path)) Fail(ENOENT);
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
    case FileMode::kWrite:
      fd = CreateAfresh(path);
      // Only a new version is written afresh: it is scratch until Rename
      // puts it in place, removed when its step fails or a signal comes.
      if (fd >= 0) scratch_[path] = ScratchFile(path, fd);
      break;
    case FileMode::kAppend:
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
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
  const std::string path = PathOf(name);
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !MadeOnlyToLock(path);
}

void PosixDisk::Remove(const std::string& name) {
  const std::string path = PathOf(name);
  if (auto it = scratch_.find(path); it != scratch_.end()) {
    // This program's scratch file, and only while it is still that file:
    // another writer's file at the name stays.
    it->second.Remove();
    scratch_.erase(it);
    return;
  }
  if (::unlink(path.c_str()) != 0) Fail(errno);
}

void PosixDisk::ForgetScratch(const std::string& path) {
  if (auto it = scratch_.find(path); it != scratch_.end()) {
    it->second.Keep();
    scratch_.erase(it);
  }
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
  // The new version is locked before it takes the name, as the old one is:
  // a program that opens the name from that instant waits for this lock's
  // end, and nothing is done between the rename and the release unguarded.
  HeldLock* replaced = nullptr;
  for (auto& [key, lock] : HeldLocks()) {
    if (lock.dataFd >= 0 && lock.mode == LockMode::kExclusive && NameLeadsTo(target, lock.dataFd)) {
      replaced = &lock;
    }
  }
  int successor = -1;
  if (replaced != nullptr) {
    bool made = false;
    successor = OpenForLock(source, 0, false, 0, made);
    if (successor >= 0 && ::flock(successor, LOCK_EX | LOCK_NB) != 0) {
      ::close(successor);
      successor = -1;
    }
  }
  if (::rename(source.c_str(), target.c_str()) != 0) {
    const int error = errno;
    if (successor >= 0) ::close(successor);
    Fail(error);
  }
  ForgetScratch(source);
  if (replaced != nullptr) {
    ::close(replaced->dataFd);
    replaced->dataFd = successor;
    replaced->madeData = false;
  }
  SyncDirectory(DirectoryOf(target));
}

std::string PosixDisk::LockPathOf(const std::string& name) const {
  const std::string file = FollowLinks(PathOf(name));
  return DirectoryOf(file) + "/." + BaseOf(file) + ".lock";
}

LockTry PosixDisk::TryLock(const std::string& name, LockMode mode,
                           std::unique_ptr<FileLock>& lock) {
  const std::string path = LockPathOf(name);
  auto& held = HeldLocks();
  auto taken = [&](const std::string& key) {
    HeldLock& again = held[key];
    // Exclusive over this program's own shared lock would have to let go of
    // it first: the operation that writes takes the exclusive lock first.
    if (again.mode == LockMode::kShared && mode == LockMode::kExclusive) return LockTry::kBusy;
    ++again.count;
    lock = std::make_unique<PosixLock>(key);
    return LockTry::kTaken;
  };
  if (held.count(path) > 0) return taken(path);
  if (lockRefused_.count(path) > 0) return LockTry::kTaken;

  const std::string data = FollowLinks(PathOf(name));
  struct stat dataInfo {};
  const bool dataThere = ::stat(data.c_str(), &dataInfo) == 0;
  // Whoever may write the data file may take its lock: the lock file gets
  // the data file's permission bits.
  const mode_t bits = dataThere ? (dataInfo.st_mode & 0666) : UmaskMode();
  bool made = false;
  const int fd = OpenForLock(path, O_NOFOLLOW, true, bits, made);
  if (fd < 0) {
    const int error = errno;
    // A link or a folder at the lock file's name.
    if (error == ELOOP || error == EISDIR) throw Failure{failure_code::kLockNotAFile};
    // A reader in a folder it may not write, with no lock file made yet: no
    // one can write here to begin with; the data file's own lock still holds.
    if (error != ENOENT || mode != LockMode::kShared) Fail(error);
  }
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(error);
  }
  if (fd >= 0 && !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw Failure{failure_code::kLockNotAFile};
  }
  // The same lock file under another name (a drive letter that leads here).
  for (const auto& [key, other] : held) {
    if (fd >= 0 && other.lockFd >= 0 && other.lockIdentity == IdentityOf(info)) {
      ::close(fd);
      return taken(key);
    }
  }
  const int how = (mode == LockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  if (fd >= 0 && ::flock(fd, how) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK || error == EINTR) return LockTry::kBusy;
    if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) {
      lockRefused_.insert(path);
      return LockTry::kRefused;
    }
    Fail(error);
  }

  // The data file itself, made empty for a writer when it is not there yet,
  // so that there is always a file to lock. Locked, its name must still lead
  // to it: a holder that replaced it meanwhile has put a new file there,
  // which is locked in turn.
  HeldLock entry{fd, fd >= 0 ? IdentityOf(info) : LockIdentity{}, -1, data, false, mode, 1};
  for (int round = 0; round < 100; ++round) {
    bool dataMade = false;
    const int dataFd = OpenForLock(data, 0, mode == LockMode::kExclusive, UmaskMode(), dataMade);
    struct stat opened {};
    if (dataFd < 0 || ::fstat(dataFd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      // Nothing to lock (no file for a reader, a folder, a pipe): the reading
      // says what stands there.
      if (dataFd >= 0) ::close(dataFd);
      break;
    }
    if (::flock(dataFd, how) != 0) {
      const int error = errno;
      ::close(dataFd);
      if (error == EWOULDBLOCK || error == EINTR) {
        if (fd >= 0) ::close(fd);
        return LockTry::kBusy;
      }
      break;  // a file system without locks on it: the lock file's stands
    }
    if (NameLeadsTo(data, dataFd)) {
      entry.dataFd = dataFd;
      entry.madeData = dataMade;
      break;
    }
    ::close(dataFd);
  }
  held[path] = entry;
  lock = std::make_unique<PosixLock>(path);
  return LockTry::kTaken;
}

ReplacePlace PosixDisk::PlaceForReplacing(const std::string& name, const std::string& scratch) {
  const std::string path = PathOf(name);
  const std::string file = FollowLinks(path);
  if (file == path) return {name, scratch};
  std::string scratchName = scratch.size() >= 2 && scratch[1] == ':' ? scratch.substr(2) : scratch;
  return {file, DirectoryOf(file) + "/" + BaseOf(scratchName)};
}
