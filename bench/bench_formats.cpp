// Saved formats with a data file of 10,000 formats: opening the recall list,
// paging it, saving a new format, sorting by name and by type, and the
// memory the sort takes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "formats/save_format.h"
#include "platform/posix_disk.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

constexpr int kFormats = 10000;

// A fresh machine of the test kit's devices with the data file in its folder.
// The disk is the program's own, on the test disk's folder: the test disk
// counts every call and checks its failure rules, which would be timed along
// with the file work.
struct BenchMachine {
  explicit BenchMachine(const std::filesystem::path& original) {
    std::filesystem::copy_file(original, t.disk.PathOf(kFormatFileName));
  }
  TestMachine t;
  PosixDisk disk{t.disk.Dir().string(), DrivePlaces{}};
  Machine m{t.screen, t.keyboard, t.display, t.clock, t.random, disk, t.printer};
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

// The peak resident memory of a child process that runs the step alone: the
// sort on the machine, which the parent has made ready, or nothing.
long ChildPeakKilobytes(Machine* machine, SortKey key) {
  const pid_t child = fork();
  if (child == 0) {
    if (machine != nullptr) SortFormatFile(*machine, key);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() try {
  // Only the folder of this disk is used: it holds the untouched data file
  // that each run's machine copies into its own folder.
  TestDisk store;
  const std::filesystem::path original = store.PathOf("ORIGINAL.DAT");
  WriteDataFile(original);
  std::printf("data file: %d formats, %lld bytes\n", kFormats,
              static_cast<long long>(std::filesystem::file_size(original)));

  // The memory figures come first, while this process is still small.
  const long baseline = ChildPeakKilobytes(nullptr, SortKey::kName);
  auto sortPeak = [&](SortKey key) {
    BenchMachine b(original);
    return ChildPeakKilobytes(&b.m, key);
  };
  const long nameSortPeak = sortPeak(SortKey::kName);
  const long typeSortPeak = sortPeak(SortKey::kType);

  const double open = Best(5, [&] {
    BenchMachine b(original);
    b.t.keyboard.Press(key::kEsc);
    auto start = std::chrono::steady_clock::now();
    RecallList(b.m);
    return Milliseconds(start);
  });
  constexpr int kPages = 200;
  const double paging = Best(5, [&] {
    BenchMachine b(original);
    for (int i = 0; i < kPages; ++i) b.t.keyboard.Press(key::kPgDn);
    b.t.keyboard.Press(key::kEsc);
    auto start = std::chrono::steady_clock::now();
    RecallList(b.m);
    return Milliseconds(start);
  });
  const double save = Best(5, [&] {
    BenchMachine b(original);
    b.t.keyboard.Type("NEW FORMAT\ry\r");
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
      BenchMachine b(original);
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
  return 0;
} catch (const ScriptExhausted&) {
  std::fprintf(stderr, "the script ran out of keys\n");
  return 1;
}
