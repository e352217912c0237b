// A process that rewrites a large data file over and over is killed at random
// moments; every time, KALVOR2.DAT must hold one complete version of the
// file, never a part of one and never nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "format_test_util.h"
#include "formats/format_screens.h"
#include "platform/posix_disk.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace {

const char* const kTypes[] = {"Addition", "Subtraction", "Multiplication", "Division",
                              "Comparison"};

// Runs in the child: sorts by type, then by name, through the same
// operations the sort screen uses, `cycles` times (0: until killed).
[[noreturn]] void Rewrite(const std::string& directory, int cycles) {
  TextScreen screen;
  ScriptedKeyboard keyboard;
  NullDisplay display;
  FixedClock clock;
  TestRandom random;
  PosixDisk disk(directory, DrivePlaces{});
  CapturePrinter printer;
  Machine m{screen, keyboard, display, clock, random, disk, printer};
  try {
    for (int done = 0; cycles == 0 || done < cycles; ++done) {
      SortFormatFile(m, SortKey::kType);
      SortFormatFile(m, SortKey::kName);
    }
  } catch (...) {
    _exit(3);  // a failure asked for a key: the parent reports it
  }
  _exit(0);
}

TEST(CrashSafety, KilledRewritesLeaveACompleteDataFile) {
  char pattern[] = "/tmp/kv_crash_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;

  // Name order and type order of 10,000 formats: every complete sort leaves
  // the file in one of the two.
  std::vector<WorksheetFormat> formats;
  for (int i = 0; i < 10000; ++i) {
    char name[21];
    std::snprintf(name, sizeof name, "F%05d", (i * 7919) % 10000);
    formats.push_back(MakeFormat(name, kTypes[(i * 31) % 5]));
  }
  std::stable_sort(formats.begin(), formats.end(),
                   [](const auto& a, const auto& b) { return a.name < b.name; });
  std::string byName;
  for (const auto& f : formats) byName += Line(f);
  std::stable_sort(formats.begin(), formats.end(), [](const auto& a, const auto& b) {
    return std::string_view("ACDMS").find(a.problemType[0]) <
           std::string_view("ACDMS").find(b.problemType[0]);
  });
  std::string byType;
  for (const auto& f : formats) byType += Line(f);
  {
    std::ofstream out(dir / kFormatFileName, std::ios::binary);
    out << byName;
  }

  // One cycle, timed, so that the kills fall anywhere in a cycle however
  // fast this build runs.
  const auto start = std::chrono::steady_clock::now();
  const pid_t timed = fork();
  ASSERT_GE(timed, 0);
  if (timed == 0) Rewrite(dir.string(), 1);
  int timedStatus = 0;
  waitpid(timed, &timedStatus, 0);
  ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0);
  const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  ASSERT_EQ(ReadFileBytes(dir / kFormatFileName), byName);

  std::mt19937 random(20261212);
  int seenByName = 0;
  int seenByType = 0;
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) Rewrite(dir.string(), 0);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(500, cycle * 3 / 2)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the rewriting process stopped by itself";
    const std::string now = ReadFileBytes(dir / kFormatFileName);
    ASSERT_TRUE(now == byName || now == byType)
        << "round " << round << ": the data file holds " << now.size() << " bytes";
    (now == byName ? seenByName : seenByType)++;
  }
  std::printf("one cycle %ld ms; complete by name %d times, by type %d times\n",
              static_cast<long>(cycle / 1000), seenByName, seenByType);
  std::filesystem::remove_all(dir);
}

}  // namespace
