// Costs of the menu bar measured on in-memory devices: the start-up frame,
// an idle poll of the bar (clock refresh included) and a key on the bar, in
// a pull-down or in the help window up to its finished frame. The terminal's
// own share (drawing the frame on a real terminal) is measured elsewhere.
#include <time.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "machine.h"
#include "screen/keys.h"
#include "screen/text_screen.h"

namespace {
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Stop {};

class BenchKeyboard : public Keyboard {
 public:
  std::string ReadKey() override {
    if (firstPoll < 0) firstPoll = CpuSeconds();
    if (keys.empty()) throw Stop{};
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  std::string WaitKey() override { return ReadKey(); }
  std::deque<std::string> keys;
  double firstPoll = -1;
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

class NoDisk : public Disk {
 public:
  std::unique_ptr<DiskFile> Open(const std::string&, FileMode) override {
    throw Failure{failure_code::kFileNotFound};
  }
  bool Exists(const std::string&) override { return false; }
  void Remove(const std::string&) override {}
  void Rename(const std::string&, const std::string&) override {}
};

class NoPrinter : public PrinterPort {
 public:
  void BeginJob() override {}
  void Send(std::string_view) override {}
  void EndJob() override {}
};

struct Run {
  double cpu;       // from the start of RunProgram to its end
  double toFrame;   // from the start to the first poll
  std::uint64_t screenVersion;
};

Run RunWith(std::deque<std::string> keys) {
  TextScreen screen;
  BenchKeyboard keyboard;
  keyboard.keys = std::move(keys);
  NoDisplay display;
  BenchClock clock;
  NoRandom random;
  NoDisk disk;
  NoPrinter printer;
  Machine m{screen, keyboard, display, clock, random, disk, printer};
  double start = CpuSeconds();
  try {
    RunProgram(m);
  } catch (const Stop&) {
  }
  double end = CpuSeconds();
  return Run{end - start, keyboard.firstPoll - start, screen.Version()};
}
}  // namespace

int main() {
  // Start-up to the first complete frame (the first poll of the bar).
  double bestStart = 1e9;
  for (int i = 0; i < 200; ++i) {
    Run r = RunWith({});
    if (r.toFrame < bestStart) bestStart = r.toFrame;
  }
  std::printf("start to first frame: %.1f us CPU (best of 200)\n", bestStart * 1e6);

  // Idle polls: the bar re-reads the clock and compares row 1 each time.
  constexpr int kPolls = 1000000;
  Run idle = RunWith(std::deque<std::string>(kPolls, ""));
  Run none = RunWith({});
  std::printf("idle poll of the bar: %.3f us CPU; screen changes over %d polls: %llu\n",
              (idle.cpu - none.cpu) / kPolls * 1e6, kPolls,
              static_cast<unsigned long long>(idle.screenVersion - none.screenVersion));
  std::printf("  at 4 polls a second: %.6f%% of one core\n",
              (idle.cpu - none.cpu) / kPolls * 4 * 100);

  // Keys: a journey through the bar, the pull-downs and the help pages,
  // repeated; none of it opens another subsystem's screen.
  const std::vector<std::string> journey = {
      key::kRight, key::kRight, key::kRight, key::kEnter, key::kDown, key::kDown,
      key::kDown,  key::kUp,    key::kUp,    key::kRight, key::kEnter, key::kDown,
      key::kDown,  key::kEsc,   key::kRight, key::kDown,  key::kUp,    key::kRight,
      key::kEnter, key::kDown,  key::kDown,  key::kDown,  key::kRight, key::kRight};
  constexpr int kRounds = 20000;
  std::deque<std::string> keys;
  for (int i = 0; i < kRounds; ++i) keys.insert(keys.end(), journey.begin(), journey.end());
  std::size_t keyCount = keys.size();
  Run walk = RunWith(std::move(keys));
  std::printf("key to finished frame: %.2f us CPU on average over %zu keys\n",
              (walk.cpu - none.cpu) / static_cast<double>(keyCount) * 1e6, keyCount);
  return 0;
}
