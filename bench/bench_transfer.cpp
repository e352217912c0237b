// Costs of load and backup and of the utilities, on in-memory screen and
// keyboard with a real disk in a temporary folder: a backup of data files of
// growing size (wall time, the flush of the copy included), and the calendar
// and printer control panel from a key to their finished frame (CPU time).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_devices.h"
#include "platform/posix_disk.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"
#include "transfer/transfer_data_file.h"
#include "utilities/calendar.h"
#include "utilities/printer_control.h"

namespace {
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The test kit's devices with a printer that only counts. The disk is the
// program's own, on the test disk's folder with drive A a folder inside it:
// the test disk counts every call and checks its failure rules, which would
// be timed along with the copy.
struct Bench {
  TestMachine t;
  std::filesystem::path driveA = t.disk.MakeDrive('A');
  PosixDisk disk{t.disk.Dir().string(),
                 DrivePlaces{driveA.string(), std::nullopt, t.disk.Dir().string()}};
  CountingPrinter printer;
  Machine m{t.screen, t.keyboard, t.display, t.clock, t.random, disk, printer};
};
}  // namespace

int main() try {
  Bench b;
  // Each script must be used up by its screen, or the next would start with
  // keys meant for this one.
  auto checkAllKeysTaken = [&](const char* what) {
    if (!b.t.keyboard.Empty()) throw std::runtime_error(std::string(what) + " left keys unused");
  };

  // Backup over an existing backup: count, question, overwrite question, copy.
  const std::string record =
      "\"WEEK 3\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n";
  for (int records : {100, 1000, 10000, 100000}) {
    {
      std::ofstream out(b.t.disk.PathOf("KALVOR2.DAT"), std::ios::binary | std::ios::trunc);
      for (int i = 0; i < records; ++i) out << record;
    }
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
      // The overwrite question comes only once there is a backup.
      b.t.keyboard.Press({"A", "Y"});
      if (b.disk.Exists("A:KALVOR2.DAT")) b.t.keyboard.Press("Y");
      const double start = WallSeconds();
      TransferDataFile(b.m, 2);
      times.push_back(WallSeconds() - start);
      checkAllKeysTaken("the backup");
    }
    std::sort(times.begin(), times.end());
    std::printf("backup of %6d records (%8zu bytes): %8.2f ms wall (median of 5)\n", records,
                static_cast<std::size_t>(records) * record.size(), times[2] * 1e3);
  }

  // The calendar: a month chosen with S to its finished frame.
  constexpr int kMonths = 2000;
  std::size_t keyCount = 0;
  for (int i = 0; i < kMonths; ++i) {
    const std::string keys =
        "S" + std::to_string(1899 + i % 201) + "\r" + std::to_string(1 + i % 12) + "\r";
    b.t.keyboard.Type(keys);
    keyCount += keys.size();
  }
  b.t.keyboard.Press(key::kEsc);
  double start = CpuSeconds();
  CalendarScreen(b.m, 1991, 3, " 7");
  double cpu = CpuSeconds() - start;
  checkAllKeysTaken("the calendar");
  std::printf("calendar: %.2f us CPU per key, %.1f us per month chosen (%d months)\n",
              cpu / static_cast<double>(keyCount) * 1e6, cpu / kMonths * 1e6, kMonths);

  // The printer control panel: reading KALVOR2.PR2, then a function per key.
  constexpr int kFunctions = 20000;
  b.t.keyboard.Type(std::string(kFunctions, 'S'));
  b.t.keyboard.Press(key::kEsc);
  start = CpuSeconds();
  PrinterControl(b.m, 2);
  cpu = CpuSeconds() - start;
  checkAllKeysTaken("the printer control");
  std::printf("printer control: %.2f us CPU per function key (%d keys, %zu bytes sent)\n",
              cpu / kFunctions * 1e6, kFunctions, b.printer.sent);
  return 0;
} catch (const ScriptExhausted&) {
  std::fprintf(stderr, "a screen asked for more keys than its script has\n");
  return 1;
} catch (const std::exception& e) {
  std::fprintf(stderr, "%s\n", e.what());
  return 1;
}
