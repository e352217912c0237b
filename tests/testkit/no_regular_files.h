// Things that may stand at a file's name without being a regular file: a
// pipe would hang a reading, /dev/zero would never end. The data file and
// the settings file refuse both.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <vector>

struct NoRegularFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

inline std::vector<NoRegularFile> NoRegularFiles() {
  return {
      {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"a link to /dev/zero",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
  };
}
