// A whole file that a command makes at a path of the user's choosing
// (export --output): written beside its place under a hidden name, pushed to
// the disk, then put in place in one step, so that the path never holds part
// of it and an existing file is never touched unless it is to be replaced.
#pragma once

#include <string>
#include <string_view>

// Writes bytes as the file at path (relative to the current folder or
// absolute). False, with nothing written, when something stands at path and
// replace is false. Throws std::runtime_error whose text names the path and
// the system's reason ("cannot write /x/y: No such file or directory").
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool replace);
