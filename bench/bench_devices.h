// What the benchmarks need beyond the test kit's in-memory devices
// (testkit/test_machine.h), which they use for everything else.
#pragma once

#include <time.h>

#include <cstddef>
#include <string_view>

#include "records/machine.h"

// A printer that keeps only the number of bytes sent. The test kit's printer
// keeps every byte, which over tens of thousands of printer functions would
// make the run grow and time the copying along with the screen.
class CountingPrinter : public PrinterPort {
 public:
  void BeginJob() override {}
  void Send(std::string_view bytes) override { sent += bytes.size(); }
  void EndJob() override {}
  std::size_t sent = 0;
};

// CPU time of the whole process, for steps too short for a wall clock on a
// machine that others share.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
