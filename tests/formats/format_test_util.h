// Small helpers shared by the saved-format tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/format_file.h"
#include "platform/posix_disk.h"
#include "records/worksheet_format.h"
#include "testkit/format_builder.h"
#include "testkit/test_helpers.h"

// The saved-format tests' usual record: a named 4 x 5 format of one- and
// two-digit numbers with the default ranges.
inline WorksheetFormat MakeFormat(const std::string& name, const std::string& type = "Addition",
                                  std::int16_t across = 4, std::int16_t down = 5,
                                  std::array<std::int16_t, 5> digits = {0, 1, 2, 1, 2}) {
  return MakeFormat({name, type, across, down, {digits[1], digits[2], digits[3], digits[4]}, {}});
}

// A record as the data file must hold it, written out here item by item
// (the name and the type quoted, six numbers, the eight range ends quoted,
// CR LF) rather than by the codec under test, so that comparing a file with
// it catches a codec that writes otherwise. FormatCodec.WritesTheDocumentedLine
// holds it to a literal line.
inline std::string Line(const WorksheetFormat& format) {
  const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  std::string line = quoted(format.name) + "," + quoted(format.problemType) + "," +
                     std::to_string(format.acrossCount) + "," + std::to_string(format.downCount);
  for (std::size_t k = 1; k <= 4; ++k) line += "," + std::to_string(format.digits[k]);
  for (std::size_t k = 1; k <= 4; ++k) {
    line += "," + quoted(format.ranges[k].min) + "," + quoted(format.ranges[k].max);
  }
  return line + "\r\n";
}

// A data file of the given names, all "Addition" formats.
inline std::string FileOf(const std::vector<std::string>& names) {
  std::string bytes;
  for (const auto& name : names) bytes += Line(MakeFormat(name));
  return bytes;
}

inline std::string Fixture(const std::string& name) {
  return ReadFileBytes(std::string(KV_SOURCE_DIR) + "/tests/fixtures/" + name);
}

inline std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline bool operator==(const NumberRange& a, const NumberRange& b) {
  return a.min == b.min && a.max == b.max;
}
inline bool SameFormat(const WorksheetFormat& a, const WorksheetFormat& b) {
  return a.name == b.name && a.problemType == b.problemType && a.acrossCount == b.acrossCount &&
         a.downCount == b.downCount && a.digits == b.digits && a.ranges == b.ranges;
}

// Whether the file system under `parent` gives file locks (some network and
// container file systems refuse them), tried in a folder of its own there.
// Where it does not, the program goes on without the lock, and the tests of
// programs kept apart by it skip, saying why: they could prove nothing.
inline bool FileLocksWorkUnder(const std::filesystem::path& parent) {
  std::string folder = (parent / "kv-lock-probe-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + folder);
  LockTry tried = LockTry::kRefused;
  {
    PosixDisk disk(folder, DrivePlaces{});
    std::unique_ptr<FileLock> lock;
    tried = disk.TryLock(kFormatFileName, LockMode::kExclusive, lock);
  }
  std::filesystem::remove_all(folder);
  return tried != LockTry::kRefused;
}

inline constexpr const char* kNoFileLocks =
    "the file system of the temporary folder gives no file locks";
