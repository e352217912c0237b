// Small helpers that several test programs share.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What a shell command writes to standard output.
std::string CommandOutput(const std::string& command);
// The failure code a step throws, 0 when it throws none.
int FailureCodeOf(const std::function<void()>& step);
// The text split at LF.
std::vector<std::string> SplitTextLines(const std::string& text);
// The bytes of a file ("" when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& path);
