// The lock of a data file on the real disk, with the other program played by
// a child process: the lock holds when its lock file is removed or replaced
// meanwhile, a lock taken again uses what is held, the lock file is made so
// that whoever may write the data file may take it, and what is no lock
// file is named as such.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "format_test_util.h"
#include "platform/posix_disk.h"
#include "records/failure.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace fs = std::filesystem;

namespace {

class PosixLock : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kv_lock_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (!FileLocksWorkUnder(folder_)) GTEST_SKIP() << kNoFileLocks;
    disk_ = std::make_unique<PosixDisk>(folder_.string(), DrivePlaces{});
    std::ofstream(folder_ / "KALVOR2.DAT") << "\"a\"\r\n";
  }
  void TearDown() override {
    disk_.reset();
    fs::remove_all(folder_);
  }

  fs::path LockFile() const { return folder_ / ".KALVOR2.DAT.lock"; }

  // Another program that takes the exclusive lock and holds it until told;
  // when `replace` it also puts a new version of the data file in place
  // under the lock, as a rewrite does.
  struct Holder {
    pid_t pid = -1;
    int told[2] = {-1, -1};
    int said[2] = {-1, -1};
    ~Holder() {
      if (pid > 0) {
        Release();
        ::waitpid(pid, nullptr, 0);
      }
      for (int fd : {told[0], told[1], said[0], said[1]}) {
        if (fd >= 0) ::close(fd);
      }
    }
    void Release() {
      if (told[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(told[1], &byte, 1);
        ::close(told[1]);
        told[1] = -1;
      }
    }
  };

  void Hold(Holder& h, bool replace) {
    ASSERT_EQ(::pipe(h.told), 0);
    ASSERT_EQ(::pipe(h.said), 0);
    h.pid = ::fork();
    ASSERT_GE(h.pid, 0);
    if (h.pid == 0) {
      PosixDisk disk(folder_.string(), DrivePlaces{});
      std::unique_ptr<FileLock> lock;
      char byte = disk.TryLock("KALVOR2.DAT", LockMode::kExclusive, lock) == LockTry::kTaken;
      if (byte != 0 && replace) {
        auto file = disk.Open("TEMP.DAT", FileMode::kWrite);
        file->Write("\"b\"\r\n");
        file->Close();
        disk.Rename("TEMP.DAT", "KALVOR2.DAT");
      }
      [[maybe_unused]] ssize_t n = ::write(h.said[1], &byte, 1);
      n = ::read(h.told[0], &byte, 1);
      ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(h.said[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1) << "the other program did not get the lock";
  }

  LockTry Try(LockMode mode) {
    std::unique_ptr<FileLock> lock;
    return disk_->TryLock("KALVOR2.DAT", mode, lock);
  }

  fs::path folder_;
  std::unique_ptr<PosixDisk> disk_;
};

// What happens to the lock file while another program holds the lock, by a
// tidy-up or a file-sync tool: the lock still keeps every other program out,
// readers and writers alike, and lets them in once released.
TEST_F(PosixLock, HoldsWhateverHappensToItsLockFile) {
  struct Case {
    const char* name;
    bool replace;  // the holder puts a new data file in place first
    std::function<void(const fs::path&)> meddle;
  } cases[] = {
      {"removed", false, [](const fs::path& lock) { fs::remove(lock); }},
      {"replaced", false,
       [](const fs::path& lock) {
         fs::remove(lock);
         std::ofstream(lock) << "";
       }},
      {"removed after a rewrite", true, [](const fs::path& lock) { fs::remove(lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Holder holder;
    Hold(holder, c.replace);
    c.meddle(LockFile());
    EXPECT_EQ(Try(LockMode::kExclusive), LockTry::kBusy);
    EXPECT_EQ(Try(LockMode::kShared), LockTry::kBusy);
    holder.Release();
    ::waitpid(holder.pid, nullptr, 0);
    holder.pid = -1;
    EXPECT_EQ(Try(LockMode::kExclusive), LockTry::kTaken);
  }
  EXPECT_EQ(ReadFileBytes(folder_ / "KALVOR2.DAT"), "\"b\"\r\n");
}

// Taken again while held (the reader inside a replacement), the lock uses the
// descriptors held: a lock file removed meanwhile is not made again and no
// other lock is taken.
TEST_F(PosixLock, ALockTakenAgainUsesWhatIsHeld) {
  std::unique_ptr<FileLock> outer;
  ASSERT_EQ(disk_->TryLock("KALVOR2.DAT", LockMode::kExclusive, outer), LockTry::kTaken);
  fs::remove(LockFile());
  std::unique_ptr<FileLock> inner;
  EXPECT_EQ(disk_->TryLock("KALVOR2.DAT", LockMode::kShared, inner), LockTry::kTaken);
  EXPECT_FALSE(fs::exists(LockFile()));
  inner.reset();
  outer.reset();
  EXPECT_EQ(Try(LockMode::kExclusive), LockTry::kTaken);
}

// The lock file takes the data file's permission bits whatever the umask,
// so that whoever may write the data file may take the lock; without a data
// file, the umask's.
TEST_F(PosixLock, TheLockFileIsMadeWithTheDataFilesBits) {
  const mode_t old = ::umask(077);
  struct Case {
    bool dataFile;
    mode_t dataMode;
    mode_t lockMode;
  } cases[] = {{true, 0666, 0666}, {true, 0640, 0640}, {true, 0604, 0604}, {false, 0, 0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataMode);
    fs::remove(LockFile());
    fs::remove(folder_ / "KALVOR2.DAT");
    if (c.dataFile) {
      std::ofstream(folder_ / "KALVOR2.DAT") << "";
      ::chmod((folder_ / "KALVOR2.DAT").c_str(), c.dataMode);
    }
    std::unique_ptr<FileLock> lock;
    ASSERT_EQ(disk_->TryLock("KALVOR2.DAT", LockMode::kShared, lock), LockTry::kTaken);
    struct stat info {};
    ASSERT_EQ(::stat(LockFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.lockMode);
  }
  ::umask(old);
}

// A writer's lock makes the data file when there is none yet, so that there
// is a file to lock; released with nothing written, it leaves none.
TEST_F(PosixLock, AWriterWithNothingToLockLeavesNothingBehind) {
  fs::remove(folder_ / "KALVOR2.DAT");
  {
    std::unique_ptr<FileLock> lock;
    ASSERT_EQ(disk_->TryLock("KALVOR2.DAT", LockMode::kExclusive, lock), LockTry::kTaken);
    EXPECT_TRUE(fs::exists(folder_ / "KALVOR2.DAT"));
    // Until written, it is not there to the program itself: a backup still
    // asks nothing, a rewrite still finds no file.
    EXPECT_FALSE(disk_->Exists("KALVOR2.DAT"));
    EXPECT_EQ(FailureCodeOf([&] { disk_->Open("KALVOR2.DAT", FileMode::kRead); }),
              failure_code::kFileNotFound);
  }
  EXPECT_FALSE(fs::exists(folder_ / "KALVOR2.DAT"));
  {
    std::unique_ptr<FileLock> lock;
    ASSERT_EQ(disk_->TryLock("KALVOR2.DAT", LockMode::kExclusive, lock), LockTry::kTaken);
    auto file = disk_->Open("KALVOR2.DAT", FileMode::kAppend);
    file->Write("\"a\"\r\n");
    file->Close();
  }
  EXPECT_EQ(ReadFileBytes(folder_ / "KALVOR2.DAT"), "\"a\"\r\n");
}

// A folder, a link or a FIFO at the lock file's name is no lock file: its
// own code, for readers and writers, and what stands there is left alone.
TEST_F(PosixLock, WhatIsNoLockFileHasItsOwnCode) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"link to a file", [this](const fs::path& p) { fs::create_symlink(folder_ / "x", p); }},
      {"link to nothing", [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
      {"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }},
  };
  std::ofstream(folder_ / "x") << "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(LockFile());
    c.make(LockFile());
    for (const LockMode mode : {LockMode::kShared, LockMode::kExclusive}) {
      EXPECT_EQ(FailureCodeOf([&] { Try(mode); }), failure_code::kLockNotAFile);
    }
    EXPECT_EQ(ReadFileBytes(folder_ / "x"), "x");
  }
  EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
}
}  // namespace

namespace {
// On the screens the same lock file has a dialog of its own, naming it, with
// the retry and Esc lines: a key once it is moved away reads the file.
TEST(LockFileDialog, NamesTheLockFileAndTriesAgainOnAKey) {
  for (const DialogSet set : {DialogSet::kFormats, DialogSet::kListPrinting, DialogSet::kUtility}) {
    TestMachine t;
    t.disk.WriteAll(kFormatFileName, FileOf({"a", "b"}));
    const fs::path lockFile = t.disk.Dir() / ".KALVOR2.DAT.lock";
    fs::create_directory(lockFile);
    struct Line {
      int row;
      int column;
      std::string text;
    };
    const Line lines[] = {{18, 6, ".KALVOR2.DAT.lock is not a file"},
                          {19, 8, "Correct problem then press"},
                          {20, 11, "any key to continue."},
                          {21, 15, "<Esc> to exit"}};
    std::vector<std::string> shown;
    t.keyboard.onKey = [&] {
      for (const Line& line : lines) {
        shown.push_back(
            TextAt(t.screen, line.row, line.column, static_cast<int>(line.text.size())));
      }
      fs::remove(lockFile);
    };
    t.keyboard.Press("x");
    std::int32_t count = 0;
    EXPECT_TRUE(CountFormatRecords(t.m, set, count));
    EXPECT_EQ(count, 2);
    ASSERT_EQ(shown.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shown[i], lines[i].text);
  }
}
}  // namespace
