// The system's error numbers as the PC failure codes the error dialogs tell
// apart: a full disk must reach the "disk full" dialogs (61), a read-only or
// forbidden one the write-protected ones (70), and so on. The codes are
// written as numbers, the way the dialogs' tables name them.
#include "platform/failure_codes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct Case {
  int error;
  const char* name;
  int code;
};

TEST(FailureCodes, FileErrorsBecomeTheDialogsCodes) {
  const Case cases[] = {
      {ENOENT, "ENOENT", 53},                                                // file not found
      {ENOSPC, "ENOSPC", 61}, {EDQUOT, "EDQUOT", 61},                        // disk full
      {EACCES, "EACCES", 70}, {EPERM, "EPERM", 70},   {EROFS, "EROFS", 70},  // write-protected
      {ENODEV, "ENODEV", 68}, {ENXIO, "ENXIO", 68},                          // device unavailable
      {EIO, "EIO", 57},       {EISDIR, "EISDIR", 57}, {0, "0", 57},          // device I/O error
  };
  for (const Case& c : cases) EXPECT_EQ(FileFailureCode(c.error), c.code) << c.name;
}

TEST(FailureCodes, PrinterErrorsBecomeTheDialogsCodes) {
  const Case cases[] = {
      {ENOSPC, "ENOSPC", 27},  // out of paper
      {EIO, "EIO", 25},
      {EINVAL, "EINVAL", 25},  // device fault
      {ENOENT, "ENOENT", 68},
      {ENODEV, "ENODEV", 68},
      {ENXIO, "ENXIO", 68},
      {EACCES, "EACCES", 68},
      {EPERM, "EPERM", 68},
      {EROFS, "EROFS", 68},
      {EBUSY, "EBUSY", 68},  // device unavailable
      {ETIMEDOUT, "ETIMEDOUT", 24},
      {EAGAIN, "EAGAIN", 24},  // device timeout
  };
  for (const Case& c : cases) EXPECT_EQ(PrinterFailureCode(c.error), c.code) << c.name;
}

}  // namespace
