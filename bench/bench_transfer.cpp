// Costs of load and backup and of the utilities, on in-memory screen and
// keyboard with a real disk in a temporary folder: a backup of data files of
// growing size (wall time, the flush of the copy included), and the calendar
// and printer control panel from a key to their finished frame (CPU time).
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "machine.h"
#include "platform/posix_disk.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "transfer/transfer_data_file.h"
#include "utilities/calendar.h"
#include "utilities/printer_control.h"

namespace {
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class BenchKeyboard : public Keyboard {
 public:
  std::string ReadKey() override {
    if (keys.empty()) return std::string(key::kEsc);
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  std::string WaitKey() override { return ReadKey(); }
  std::deque<std::string> keys;
};

class BenchClock : public Clock {
 public:
  std::string DateText() override { return "03-07-1991"; }
  std::string TimeText() override { return "13:05:00"; }
  double SecondsSinceMidnight() override { return 47100.0; }
  void Sleep(double) override {}
};

class NoDisplay : public Display {
 public:
  void Present() override {}
};

class NoRandom : public RandomSource {
 public:
  void Seed(std::uint64_t) override {}
  double Next() override { return 0.5; }
};

class CountingPrinter : public PrinterPort {
 public:
  void BeginJob() override {}
  void Send(std::string_view bytes) override { sent += bytes.size(); }
  void EndJob() override {}
  std::size_t sent = 0;
};

struct Bench {
  explicit Bench(const std::filesystem::path& dir)
      : disk(dir.string(), DrivePlaces{(dir / "stick").string(), std::nullopt, dir.string()}) {}
  TextScreen screen;
  BenchKeyboard keyboard;
  NoDisplay display;
  BenchClock clock;
  NoRandom random;
  PosixDisk disk;
  CountingPrinter printer;
  Machine m{screen, keyboard, display, clock, random, disk, printer};
};

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kalvor2-bench-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) std::exit(1);
  return buffer.data();
}
}  // namespace

int main() {
  const std::filesystem::path dir = MakeTempDir();
  std::filesystem::create_directories(dir / "stick");
  Bench b(dir);

  // Backup over an existing backup: count, question, overwrite question, copy.
  const std::string record =
      "\"WEEK 3\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n";
  for (int records : {100, 1000, 10000, 100000}) {
    {
      std::ofstream out(dir / "KALVOR2.DAT", std::ios::binary | std::ios::trunc);
      for (int i = 0; i < records; ++i) out << record;
    }
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
      b.keyboard.keys = {"A", "Y", "Y"};
      const double start = WallSeconds();
      TransferDataFile(b.m, 2);
      times.push_back(WallSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    std::printf("backup of %6d records (%8zu bytes): %8.2f ms wall (median of 5)\n", records,
                static_cast<std::size_t>(records) * record.size(), times[2] * 1e3);
  }

  // The calendar: a month chosen with S to its finished frame.
  constexpr int kMonths = 2000;
  std::deque<std::string> keys;
  for (int i = 0; i < kMonths; ++i) {
    keys.push_back("S");
    for (char c : std::to_string(1899 + i % 201) + "\r" + std::to_string(1 + i % 12) + "\r") {
      keys.push_back(std::string(1, c));
    }
  }
  b.keyboard.keys = keys;
  const std::size_t keyCount = keys.size();
  double start = CpuSeconds();
  CalendarScreen(b.m, 1991, 3, " 7");
  double cpu = CpuSeconds() - start;
  std::printf("calendar: %.2f us CPU per key, %.1f us per month chosen (%d months)\n",
              cpu / static_cast<double>(keyCount) * 1e6, cpu / kMonths * 1e6, kMonths);

  // The printer control panel: reading KALVOR2.PR2, then a function per key.
  constexpr int kFunctions = 20000;
  b.keyboard.keys.assign(kFunctions, "S");
  start = CpuSeconds();
  PrinterControl(b.m, 2);
  cpu = CpuSeconds() - start;
  std::printf("printer control: %.2f us CPU per function key (%d keys, %zu bytes sent)\n",
              cpu / kFunctions * 1e6, kFunctions, b.printer.sent);

  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
