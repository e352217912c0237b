// A rewritten data file must outlive a power cut, not only a killed process:
// the scratch copy reaches the disk before it takes the data file's name,
// and the folder, which holds the name, reaches the disk after the rename.
// Kill trials cannot see either (the page cache survives a kill), so these
// cases watch the real disk's fsync calls as they happen.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "format_test_util.h"
#include "formats/format_screens.h"
#include "platform/posix_disk.h"
#include "testkit/test_machine.h"

namespace {
std::function<void(int)> onFsync;
}  // namespace

// Every fsync of this test program comes here first.
extern "C" int fsync(int fd) {
  using Real = int (*)(int);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
  if (onFsync) onFsync(fd);
  return real(fd);
}

namespace {

struct SyncSeen {
  bool folder = false;
  ino_t inode = 0;          // of what was synced
  ino_t dataFileInode = 0;  // of the file named KALVOR2.DAT at that moment
};

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

struct Case {
  const char* name;
  std::function<void(Machine&)> run;
  std::string after;
};

TEST(DurableReplace, TheCopyIsSyncedBeforeItsRenameAndTheFolderAfter) {
  const Case cases[] = {
      {"sort", [](Machine& m) { SortFormatFile(m, SortKey::kName); }, FileOf({"a", "b", "c", "d"})},
      {"delete",
       [](Machine& m) {
         RewriteRule rule;
         rule.kind = RewriteRule::Kind::kDelete;
         rule.name = "c";
         RewriteFormatFile(m, rule);
       },
       FileOf({"d", "b", "a"})},
      {"rename",
       [](Machine& m) {
         RewriteRule rule;
         rule.kind = RewriteRule::Kind::kRename;
         rule.name = "b";
         rule.newName = "e";
         RewriteFormatFile(m, rule);
       },
       FileOf({"d", "e", "c", "a"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char pattern[] = "/tmp/kv_durable_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const std::filesystem::path dataFile = dir / kFormatFileName;
    {
      std::ofstream out(dataFile, std::ios::binary);
      out << FileOf({"d", "b", "c", "a"});
    }
    const ino_t oldInode = InodeOf(dataFile);

    TextScreen screen;
    ScriptedKeyboard keyboard;
    NullDisplay display;
    FixedClock clock;
    TestRandom random;
    PosixDisk disk(dir.string(), DrivePlaces{});
    CapturePrinter printer;
    Machine m{screen, keyboard, display, clock, random, disk, printer};

    std::vector<SyncSeen> syncs;
    onFsync = [&](int fd) {
      struct stat info {};
      if (::fstat(fd, &info) != 0) return;
      syncs.push_back({S_ISDIR(info.st_mode), info.st_ino, InodeOf(dataFile)});
    };
    c.run(m);
    onFsync = nullptr;

    EXPECT_EQ(ReadFileBytes(dataFile), c.after);
    const ino_t newInode = InodeOf(dataFile);
    ASSERT_NE(newInode, oldInode) << "the data file was not replaced by a rename";
    const ino_t folderInode = InodeOf(dir);

    std::size_t copySynced = syncs.size();
    std::size_t folderSynced = syncs.size();
    for (std::size_t i = 0; i < syncs.size(); ++i) {
      const SyncSeen& s = syncs[i];
      if (!s.folder && s.inode == newInode && s.dataFileInode == oldInode &&
          copySynced == syncs.size())
        copySynced = i;
      if (s.folder && s.inode == folderInode && s.dataFileInode == newInode) folderSynced = i;
    }
    EXPECT_LT(copySynced, syncs.size())
        << "the copy was not synced while it still had its scratch name";
    EXPECT_LT(folderSynced, syncs.size()) << "the folder was not synced after the rename";
    EXPECT_LT(copySynced, folderSynced);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
