// A failed file or printer step, carrying the PC failure code that the error
// dialogs know (25 device fault, 27 out of paper, 53 file not found, ...).
#pragma once

#include <string>

struct Failure {
  int code;
};

// Thrown when the fallback dialog ends the program; main restores the terminal.
struct ProgramEnd {
  int code;
};

// Failure codes of the PC that the program tells apart.
namespace failure_code {
inline constexpr int kOverflow = 6;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
// Bad file name: what stands at the name is no regular file (a pipe, a
// device), so it is not read or written as one.
inline constexpr int kNotAFile = 64;
// File already exists: something other than a lock file (a folder, a link)
// stands at the name of a data file's lock file.
inline constexpr int kLockNotAFile = 58;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
// Path/file access error: another program holds the file's lock and kept it
// longer than the program waits.
inline constexpr int kFileInUse = 75;
}  // namespace failure_code
