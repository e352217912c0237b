#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {
[[noreturn]] void CannotWrite(const std::string& path, int error) {
  throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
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
}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, bool replace) {
  if (path.empty() || path.back() == '/') CannotWrite(path, EISDIR);
  struct stat info {};
  if (!replace && ::lstat(path.c_str(), &info) == 0) return false;
  std::string hidden = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
  std::vector<char> pattern(hidden.begin(), hidden.end());
  pattern.push_back('\0');
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) CannotWrite(path, errno);
  hidden = pattern.data();
  int error = 0;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fchmod(fd, 0644) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    if (replace) {
      if (::rename(hidden.c_str(), path.c_str()) != 0) error = errno;
    } else if (::link(hidden.c_str(), path.c_str()) != 0) {
      // A link is the one step that puts the file in place only where
      // nothing stands: a file made there meanwhile is kept. A disk without
      // links (a FAT stick) gets a test and a rename instead.
      error = errno;
      if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK) {
        if (::lstat(path.c_str(), &info) == 0) {
          error = EEXIST;
        } else {
          error = ::rename(hidden.c_str(), path.c_str()) == 0 ? 0 : errno;
        }
      }
    }
  }
  ::unlink(hidden.c_str());
  if (error == EEXIST && !replace) return false;
  if (error != 0) CannotWrite(path, error);
  return true;
}
