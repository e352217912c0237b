// Kill -9 trials: a child process runs one operation on a large data file
// over and over and is killed at a random moment; every time, the file must
// hold one complete version, never a part of one and never nothing.
//
// The normal test run makes a dozen trials of each operation; set
// KV_CRASH_TRIALS (scripts/crash-test does) for a long run of that many
// trials per operation.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "format_test_util.h"
#include "platform/posix_disk.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

struct CrashKind {
  std::string name;
  // Lays out the folder before the first trial.
  std::function<void(const std::filesystem::path& dir)> setUp;
  // One cycle of the operation; it runs until the child is killed.
  std::function<void(Machine& m, ScriptedKeyboard& keys)> cycle;
  // The file watched, in the folder, and each complete version it may hold.
  std::string file = kFormatFileName;
  std::vector<std::string> versions;
};

// The trials per operation: the short run's count unless KV_CRASH_TRIALS
// asks for more.
inline int CrashTrialCount(int shortRun) {
  const char* asked = std::getenv("KV_CRASH_TRIALS");
  return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : shortRun;
}

// 10,000 formats as their lines: in name order (the file's first version)
// and in type order.
struct LargeDataFile {
  LargeDataFile() {
    static const char* const kTypes[] = {"Addition", "Subtraction", "Multiplication", "Division",
                                         "Comparison"};
    std::vector<WorksheetFormat> formats;
    for (int i = 0; i < 10000; ++i) {
      char name[21];
      std::snprintf(name, sizeof name, "F%05d", (i * 7919) % 10000);
      formats.push_back(MakeFormat(name, kTypes[(i * 31) % 5]));
    }
    std::stable_sort(formats.begin(), formats.end(),
                     [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& f : formats) byName += Line(f);
    std::stable_sort(formats.begin(), formats.end(), [](const auto& a, const auto& b) {
      return std::string_view("ACDMS").find(a.problemType[0]) <
             std::string_view("ACDMS").find(b.problemType[0]);
    });
    for (const auto& f : formats) byType += Line(f);
  }
  std::string byName;
  std::string byType;
};

// The one large file of the trials, made once per test program.
inline const LargeDataFile& Large() {
  static const LargeDataFile file;
  return file;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs in the child: `cycles` cycles (0: until killed) on the program's own
// disk, with drives A and B in folders "a" and "b" of the directory.
[[noreturn]] inline void RunCycles(const CrashKind& kind, const std::string& directory,
                                   int cycles) {
  TextScreen screen;
  ScriptedKeyboard keyboard;
  NullDisplay display;
  FixedClock clock;
  TestRandom random;
  DrivePlaces places;
  places[0] = directory + "/a";
  places[1] = directory + "/b";
  PosixDisk disk(directory, places);
  CapturePrinter printer;
  Machine m{screen, keyboard, display, clock, random, disk, printer};
  try {
    for (int done = 0; cycles == 0 || done < cycles; ++done) kind.cycle(m, keyboard);
  } catch (...) {
    _exit(3);  // a failure asked for a key: the parent reports it
  }
  _exit(0);
}

struct CrashFigures {
  int trials = 0;
  int torn = 0;
  std::vector<int> seen;  // trials that left each version
};

// Kills one child at `delay` microseconds into its cycles and returns the
// version the file then holds (versions.size() when it holds none of them).
inline std::size_t KillAfter(const CrashKind& kind, const std::filesystem::path& dir, long delay) {
  const pid_t child = fork();
  if (child == 0) RunCycles(kind, dir.string(), 0);
  std::this_thread::sleep_for(std::chrono::microseconds(delay));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << kind.name << ": the process stopped by itself";
  const std::string now = ReadFileBytes(dir / kind.file);
  std::size_t version = 0;
  while (version < kind.versions.size() && kind.versions[version] != now) ++version;
  return version;
}

// Times one cycle, then kills `trials` children at moments spread over one
// and a half cycles and checks the file after each. A run that saw only one
// version would prove nothing about the replacement (an operation that
// never replaced the file would pass), so the trials go on, at random
// moments, until a second version has shown up or three times as many
// trials have passed.
inline CrashFigures RunCrashTrials(const CrashKind& kind, int trials, unsigned seed) {
  char pattern[] = "/tmp/kv_crash_XXXXXX";
  EXPECT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  kind.setUp(dir);
  CrashFigures figures;
  figures.seen.assign(kind.versions.size(), 0);

  const auto start = std::chrono::steady_clock::now();
  const pid_t timed = fork();
  if (timed == 0) RunCycles(kind, dir.string(), 1);
  int timedStatus = 0;
  waitpid(timed, &timedStatus, 0);
  EXPECT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0) << kind.name;
  const long cycle = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count());

  std::mt19937 random(seed);
  const long span = std::max(1000L, cycle * 3 / 2);
  const long slot = std::max(1L, span / std::max(1, trials));
  const auto versionsSeen = [&figures] {
    return std::count_if(figures.seen.begin(), figures.seen.end(), [](int n) { return n > 0; });
  };
  for (int round = 0; round < trials * 3; ++round) {
    if (round >= trials && versionsSeen() >= 2) break;
    // The planned trials each take their own slot of the span; the extra
    // ones anywhere in it.
    const long delay = round < trials ? 500 + round * slot +
                                            std::uniform_int_distribution<long>(0, slot - 1)(random)
                                      : std::uniform_int_distribution<long>(500, span)(random);
    const std::size_t version = KillAfter(kind, dir, delay);
    if (version == kind.versions.size()) {
      ++figures.torn;
      ADD_FAILURE() << kind.name << ", trial " << round << ": " << kind.file << " holds "
                    << ReadFileBytes(dir / kind.file).size() << " bytes, no complete version";
      break;
    }
    ++figures.seen[version];
    ++figures.trials;
  }
  std::printf("%s: one cycle %ld ms, %d trials, versions left:", kind.name.c_str(), cycle / 1000,
              figures.trials);
  for (int n : figures.seen) std::printf(" %d", n);
  std::printf(", torn %d\n", figures.torn);
  std::filesystem::remove_all(dir);
  return figures;
}

// The trials of each kind in turn (see CrashTrialCount), from one seed on.
inline void ExpectCompleteAfterKills(const std::vector<CrashKind>& kinds, unsigned seed) {
  const int trials = CrashTrialCount(12);
  for (const CrashKind& kind : kinds) {
    const CrashFigures figures = RunCrashTrials(kind, trials, seed++);
    EXPECT_GE(figures.trials, trials) << kind.name;
    EXPECT_EQ(figures.torn, 0) << kind.name;
    const auto versionsLeft =
        std::count_if(figures.seen.begin(), figures.seen.end(), [](int n) { return n > 0; });
    EXPECT_GE(versionsLeft, 2) << kind.name << ": every kill left the same version";
  }
}
