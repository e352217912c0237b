/*
 * Holds the shared helpers for running a shell command and collecting its output, catching a
 * Failure's code, splitting text at line feeds and reading a whole file as bytes.
 */
#include "testkit/test_helpers.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "records/failure.h"

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // If the pipe cannot be opened, the result is the same empty string as for a command that writes
  // nothing.
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    out.append(buffer.data(), got);
  }
  pclose(pipe);
  return out;
}

int FailureCodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const Failure& failure) {
    // Only Failure is caught; any other exception passes through to the test.
    return failure.code;
  }
  return 0;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
