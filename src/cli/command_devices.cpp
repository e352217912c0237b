#include "cli/command_devices.h"

#include <cerrno>
#include <cstring>
#include <ostream>

bool WroteOutput(std::ostream& out, std::ostream& err) {
  // The stream says only that a write failed. When the last flush is what
  // failed, the system's reason is the one it has just set; of an earlier
  // write it is no longer known.
  const bool goodBefore = out.good();
  errno = 0;
  out.flush();
  if (out.good()) return true;
  const int error = goodBefore ? errno : 0;
  err << "kalvor2: cannot write to standard output" << (error != 0 ? ": " : "")
      << (error != 0 ? std::strerror(error) : "") << "\n";
  return false;
}
