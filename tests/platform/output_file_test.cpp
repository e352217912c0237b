// A file a command makes at the user's path: whole or not at all, never over
// what stands there unless told to replace it, with the system's reason when
// it cannot be written, and nothing hidden left beside it.
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "testkit/test_helpers.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  Folder() {
    path = fs::temp_directory_path() / ("kv_output_" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  std::size_t Entries() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path)) ++n;
    return n;
  }
  fs::path path;
};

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
  const std::string file = (folder.path / "quiz.xml").string();
  EXPECT_TRUE(WriteWholeFile(file, "first", false));
  EXPECT_EQ(ReadFileBytes(file), "first");
  EXPECT_FALSE(WriteWholeFile(file, "second", false));
  EXPECT_EQ(ReadFileBytes(file), "first");
  EXPECT_TRUE(WriteWholeFile(file, "third", true));
  EXPECT_EQ(ReadFileBytes(file), "third");
  // A link standing at the name is something there too.
  const std::string link = (folder.path / "link.xml").string();
  fs::create_symlink(folder.path / "nowhere", link);
  EXPECT_FALSE(WriteWholeFile(link, "x", false));
  EXPECT_FALSE(fs::exists(folder.path / "nowhere"));
  EXPECT_EQ(folder.Entries(), 2u) << "no hidden file left";
}

TEST(OutputFile, SaysWhyItCannotWrite) {
  Folder folder;
  const std::string missing = (folder.path / "no" / "quiz.xml").string();
  EXPECT_EQ(FailureOf(missing, false), "cannot write " + missing + ": No such file or directory");
  fs::create_directory(folder.path / "dir");
  const std::string directory = (folder.path / "dir").string();
  EXPECT_EQ(FailureOf(directory, true), "cannot write " + directory + ": Is a directory");
  EXPECT_EQ(folder.Entries(), 1u) << "no hidden file left";
}
}  // namespace
