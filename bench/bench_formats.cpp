// Saved formats with a data file of 10,000 formats: opening the recall list,
// paging it, saving a new format, sorting by name and by type, and the
// memory the sort takes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "formats/save_format.h"
#include "machine.h"
#include "platform/posix_disk.h"
#include "screen/keys.h"
#include "screen/text_screen.h"

namespace {

constexpr int kFormats = 10000;

class BenchKeyboard : public Keyboard {
 public:
  std::deque<std::string> keys;
  std::string ReadKey() override { return Next(); }
  std::string WaitKey() override {
    std::string k = Next();
    if (k.size() == 2) {
      keys.push_front(k.substr(1));
      return k.substr(0, 1);
    }
    return k;
  }

 private:
  std::string Next() {
    if (keys.empty()) {
      std::fprintf(stderr, "the script ran out of keys\n");
      std::exit(1);
    }
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
};

class QuietDisplay : public Display {
 public:
  void Present() override {}
};

class StillClock : public Clock {
 public:
  std::string DateText() override { return "03-07-1991"; }
  std::string TimeText() override { return "13:05:00"; }
  double SecondsSinceMidnight() override { return 0; }
  void Sleep(double) override {}
};

class PlainRandom : public RandomSource {
 public:
  void Seed(std::uint64_t s) override { engine_.seed(s); }
  double Next() override { return std::uniform_real_distribution<double>(0, 1)(engine_); }

 private:
  std::mt19937_64 engine_{1};
};

class NoPrinter : public PrinterPort {
 public:
  void BeginJob() override {}
  void Send(std::string_view) override {}
  void EndJob() override {}
};

struct BenchMachine {
  explicit BenchMachine(const std::string& directory) : disk(directory, DrivePlaces{}) {}
  TextScreen screen;
  BenchKeyboard keyboard;
  QuietDisplay display;
  StillClock clock;
  PlainRandom random;
  PosixDisk disk;
  NoPrinter printer;
  Machine m{screen, keyboard, display, clock, random, disk, printer};
};

// 10,000 formats in random name order and of mixed types.
void WriteDataFile(const std::filesystem::path& path) {
  static const char* const kTypes[] = {"Addition", "Subtraction", "Multiplication", "Division",
                                       "Comparison"};
  std::mt19937 random(7);
  std::vector<int> numbers(kFormats);
  for (int i = 0; i < kFormats; ++i) numbers[static_cast<std::size_t>(i)] = i;
  std::shuffle(numbers.begin(), numbers.end(), random);
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < kFormats; ++i) {
    WorksheetFormat format;
    format.name = "Worksheet " + std::to_string(numbers[static_cast<std::size_t>(i)]);
    format.problemType = kTypes[random() % 5];
    format.acrossCount = 4;
    format.downCount = 5;
    format.digits = {0, 1, 2, 1, 2};
    for (std::size_t k = 1; k <= 4; ++k) format.ranges[k] = DefaultRange(format.digits[k]);
    out << EncodeFormatLine(format) << "\r\n";
  }
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

template <typename Run>
double Best(int times, Run run) {
  double best = 1e300;
  for (int i = 0; i < times; ++i) best = std::min(best, run());
  return best;
}

// The peak resident memory of a child process that runs the step alone.
long ChildPeakKilobytes(const std::string& directory, bool sort, SortKey key) {
  const pid_t child = fork();
  if (child == 0) {
    if (sort) {
      BenchMachine b(directory);
      SortFormatFile(b.m, key);
    }
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/kv_bench_formats_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string directory = pattern;
  const std::filesystem::path data = std::filesystem::path(directory) / kFormatFileName;
  const std::filesystem::path copy = std::filesystem::path(directory) / "ORIGINAL.DAT";
  WriteDataFile(copy);
  auto restore = [&] {
    std::filesystem::copy_file(copy, data, std::filesystem::copy_options::overwrite_existing);
  };
  restore();
  std::printf("data file: %d formats, %lld bytes\n", kFormats,
              static_cast<long long>(std::filesystem::file_size(data)));

  // The memory figures come first, while this process is still small.
  const long baseline = ChildPeakKilobytes(directory, false, SortKey::kName);
  const long nameSortPeak = ChildPeakKilobytes(directory, true, SortKey::kName);
  restore();
  const long typeSortPeak = ChildPeakKilobytes(directory, true, SortKey::kType);
  restore();

  const double open = Best(5, [&] {
    BenchMachine b(directory);
    b.keyboard.keys = {key::kEsc};
    auto start = std::chrono::steady_clock::now();
    RecallList(b.m);
    return Milliseconds(start);
  });
  constexpr int kPages = 200;
  const double paging = Best(5, [&] {
    BenchMachine b(directory);
    for (int i = 0; i < kPages; ++i) b.keyboard.keys.push_back(key::kPgDn);
    b.keyboard.keys.push_back(key::kEsc);
    auto start = std::chrono::steady_clock::now();
    RecallList(b.m);
    return Milliseconds(start);
  });
  const double save = Best(5, [&] {
    restore();
    BenchMachine b(directory);
    for (char c : std::string("NEW FORMAT\ry\r")) b.keyboard.keys.emplace_back(1, c);
    WorksheetFormat format;
    format.problemType = "Addition";
    format.acrossCount = 4;
    format.downCount = 5;
    format.digits = {0, 1, 1, 1, 1};
    for (std::size_t k = 1; k <= 4; ++k) format.ranges[k] = DefaultRange(1);
    auto start = std::chrono::steady_clock::now();
    SaveFormat(b.m, format);
    return Milliseconds(start);
  });
  auto sortTime = [&](SortKey key) {
    return Best(3, [&] {
      restore();
      BenchMachine b(directory);
      auto start = std::chrono::steady_clock::now();
      SortFormatFile(b.m, key);
      return Milliseconds(start);
    });
  };
  const double nameSort = sortTime(SortKey::kName);
  const double typeSort = sortTime(SortKey::kType);

  std::printf("open the recall list (count, first page): %8.2f ms\n", open);
  std::printf("each PgDn (average of %d):                %8.3f ms\n", kPages,
              (paging - open) / kPages);
  std::printf("save a new format (find, append):         %8.2f ms\n", save);
  std::printf("sort by name:                             %8.2f ms\n", nameSort);
  std::printf("sort by type:                             %8.2f ms\n", typeSort);
  std::printf("peak memory of a process: idle %ld KB, name sort %ld KB, type sort %ld KB\n",
              baseline, nameSortPeak, typeSortPeak);
  std::filesystem::remove_all(directory);
  return 0;
}
