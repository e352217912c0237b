// What a command writes at the user's path: a regular file whole or not at
// all, replaced only when told and then with its mode kept; a link kept with
// its file replaced; a FIFO, a device or an open descriptor written into as
// it is; anything else refused at once; and no scratch file left behind,
// neither on failure nor when a signal ends the program.
#include "platform/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "testkit/test_helpers.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  Folder() {
    path = fs::temp_directory_path() / ("kv_output_" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  std::size_t Entries(const fs::path& in) const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(in)) ++n;
    return n;
  }
  std::size_t Entries() const { return Entries(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// The umask for one test.
struct Umask {
  explicit Umask(mode_t mask) : old(::umask(mask)) {}
  ~Umask() { ::umask(old); }
  mode_t old;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

std::string FailureOf(const std::string& path, bool replace) {
  try {
    WriteWholeFile(path, "x", replace);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(OutputFile, WritesWholeAndNeverOverAFileUnlessToldTo) {
  Folder folder;
  const std::string file = folder / "quiz.xml";
  EXPECT_EQ(WriteWholeFile(file, "first", false), WholeFile::kMade);
  EXPECT_EQ(ReadFileBytes(file), "first");
  EXPECT_EQ(WriteWholeFile(file, "second", false), WholeFile::kExists);
  EXPECT_EQ(ReadFileBytes(file), "first");
  EXPECT_EQ(WriteWholeFile(file, "third", true), WholeFile::kMade);
  EXPECT_EQ(ReadFileBytes(file), "third");
  // A link standing at the name is something there too.
  const std::string link = folder / "link.xml";
  fs::create_symlink(folder.path / "nowhere", link);
  EXPECT_EQ(WriteWholeFile(link, "x", false), WholeFile::kExists);
  EXPECT_FALSE(fs::exists(folder.path / "nowhere"));
  EXPECT_EQ(folder.Entries(), 2u) << "no hidden file left";
}

TEST(OutputFile, SaysWhyItCannotWrite) {
  Folder folder;
  const std::string missing = folder / "no/quiz.xml";
  EXPECT_EQ(FailureOf(missing, false), "cannot write " + missing + ": No such file or directory");
  EXPECT_EQ(folder.Entries(), 0u) << "no hidden file left";
}

TEST(OutputFile, ANewFileTakesTheUmaskAReplacedOneKeepsItsMode) {
  Folder folder;
  const Umask mask(027);
  const std::string made = folder / "new.pdf";
  ASSERT_EQ(WriteWholeFile(made, "x", false), WholeFile::kMade);
  EXPECT_EQ(ModeOf(made) & 07777, 0640u);
  const std::string kept = folder / "kept.pdf";
  WriteWholeFile(kept, "old", false);
  ::chmod(kept.c_str(), 0604);
  ASSERT_EQ(WriteWholeFile(kept, "new", true), WholeFile::kMade);
  EXPECT_EQ(ModeOf(kept) & 07777, 0604u);
  EXPECT_EQ(ReadFileBytes(kept), "new");
}

TEST(OutputFile, ALinkStaysALinkAndItsFileIsReplacedFromBesideIt) {
  Folder folder;
  fs::create_directory(folder.path / "elsewhere");
  const std::string file = folder / "elsewhere/sheet.pdf";
  WriteWholeFile(file, "old", false);
  ::chmod(file.c_str(), 0600);
  const std::string link = folder / "sheet.pdf";
  fs::create_symlink("elsewhere/sheet.pdf", link);
  // The scratch file must be made beside the file: a folder the link's side
  // cannot write shows it (a rename across file systems would fail too).
  ASSERT_EQ(WriteWholeFile(link, "new", true), WholeFile::kMade);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(ModeOf(file) & 07777, 0600u);
  EXPECT_EQ(folder.Entries(), 2u);
  EXPECT_EQ(folder.Entries(folder.path / "elsewhere"), 1u) << "no hidden file left";
}

// Standing at the path: what is refused at once, never waited on, never
// replaced, and without leaving anything.
TEST(OutputFile, RefusesWhatIsNoFileFifoOrDevice) {
  Folder folder;
  fs::create_directory(folder.path / "dir");
  fs::create_symlink("dir", folder.path / "to-dir");
  ::mkfifo((folder / "fifo").c_str(), 0600);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder / "sock";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int readOnly = ::open("/dev/null", O_RDONLY);
  struct Case {
    std::string path;
    std::string says;
  } cases[] = {
      {folder / "dir", " is a folder"},
      {folder / "dir/", " is a folder"},
      {folder / "to-dir", "which is a folder"},
      {folder / "sock", " is a socket"},
      {folder / "fifo", " is a FIFO that no program reads from"},
      {"/dev/fd/" + std::to_string(readOnly), " is not open for writing"},
      {"/dev/fd/999", "descriptor 999 is not open"},
  };
  for (const Case& c : cases) {
    for (const bool replace : {false, true}) {
      const auto start = std::chrono::steady_clock::now();
      std::string said;
      try {
        WriteWholeFile(c.path, "x", replace);
      } catch (const OutputRefused& e) {
        said = e.what();
      }
      EXPECT_NE(said.find(c.says), std::string::npos) << c.path << ": " << said;
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path;
    }
  }
  EXPECT_TRUE(fs::is_directory(folder.path / "dir"));
  EXPECT_TRUE(fs::is_fifo(folder.path / "fifo"));
  EXPECT_TRUE(fs::is_socket(folder.path / "sock"));
  EXPECT_EQ(folder.Entries(), 4u) << "no hidden file left";
  ::close(sock);
  ::close(readOnly);
}

TEST(OutputFile, WritesIntoAFifoWithAReaderAsItIs) {
  Folder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
    ::close(fd);
  });
  // The reader opens in its own time; the writer refuses only while none is
  // there, so it tries until the reader is.
  WholeFile how = WholeFile::kExists;
  for (int i = 0; i < 200; ++i) {
    try {
      how = WriteWholeFile(fifo, "through the pipe", false);
      break;
    } catch (const OutputRefused&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  reader.join();
  EXPECT_EQ(how, WholeFile::kStreamed);
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(folder.Entries(), 1u);
}

TEST(OutputFile, WritesIntoAnOpenDescriptorAndADeviceWithoutReplacingThem) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const std::string named = "/dev/fd/" + std::to_string(pipeEnds[1]);
  EXPECT_EQ(WriteWholeFile(named, "held", false), WholeFile::kStreamed);
  ::close(pipeEnds[1]);
  char buffer[16] = {};
  EXPECT_EQ(::read(pipeEnds[0], buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer), "held");
  ::close(pipeEnds[0]);
  // As root this once made /dev/null a regular file.
  EXPECT_EQ(WriteWholeFile("/dev/null", "gone", true), WholeFile::kStreamed);
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
}

TEST(ScratchFile, RemovesOnlyTheFileItMade) {
  Folder folder;
  const std::string path = folder / "TEMP.DAT";
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ScratchFile mine(path, fd);
    ::close(fd);
  }
  EXPECT_FALSE(fs::exists(path)) << "an unkept scratch file goes with its note";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ScratchFile mine(path, fd);
  ::close(fd);
  // Another program's file at the name since (this one was removed, as by
  // a tidy-up, and another writer made its own).
  fs::remove(path);
  { std::ofstream(path) << "another writer's"; }
  mine.Remove();
  EXPECT_EQ(ReadFileBytes(path), "another writer's");
}

// A child that writes a new version and is ended by each signal while its
// scratch file is there; a second scratch name holds another program's file
// by then, which must stay.
TEST(ScratchFile, ASignalRemovesTheScratchFilesStillOwned) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    Folder folder;
    const std::string theirs = folder / "theirs.tmp";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RemoveScratchFilesOnSignals();
      const std::unique_ptr<OutputFile> out = OutputFile::Open(folder / "big.pdf", false);
      out->Write(std::string(1 << 20, 'x'));
      const int fd = ::open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      const ScratchFile lost(theirs, fd);
      ::unlink(theirs.c_str());
      const int other = ::open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      ::close(other);
      ::raise(signal);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(fs::exists(theirs)) << "another program's file was removed";
    EXPECT_EQ(folder.Entries(), 1u) << "the scratch file of the new version is left";
  }
}
}  // namespace
