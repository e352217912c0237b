// Costs of the menu bar measured on in-memory devices: the start-up frame,
// an idle poll of the bar (clock refresh included) and a key on the bar, in
// a pull-down or in the help window up to its finished frame. The terminal's
// own share (drawing the frame on a real terminal) is measured elsewhere.
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench_devices.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {
struct Run {
  double cpu;      // from the start of RunProgram to its end
  double toFrame;  // from the start to the first poll
  std::uint64_t screenChanges;
};

// Runs the program on the keys, repeated `times` times, until the script runs
// out, which is how every run ends. The program clears the screen and draws
// its whole frame at the start, so one machine serves every run; a new machine
// per run would make its disk's folder just before the timing starts, which
// leaves the caches colder (about 0.6 us more to the first frame).
Run RunWith(TestMachine& t, const std::vector<std::string>& keys, int times = 1) {
  for (int i = 0; i < times; ++i) {
    for (const std::string& k : keys) t.keyboard.Press(k);
  }
  double firstPoll = -1;
  t.keyboard.onKey = [&] {
    if (firstPoll < 0) firstPoll = CpuSeconds();
  };
  const std::uint64_t version = t.screen.Version();
  double start = CpuSeconds();
  try {
    RunProgram(t.m);
  } catch (const ScriptExhausted&) {
  }
  double end = CpuSeconds();
  t.keyboard.onKey = nullptr;
  return Run{end - start, firstPoll - start, t.screen.Version() - version};
}
}  // namespace

int main() {
  TestMachine t;
  // Start-up to the first complete frame (the first poll of the bar).
  // The one empty key is that poll, which finds no key.
  double bestStart = 1e9;
  for (int i = 0; i < 200; ++i) {
    Run r = RunWith(t, {""});
    if (r.toFrame < bestStart) bestStart = r.toFrame;
  }
  std::printf("start to first frame: %.1f us CPU (best of 200)\n", bestStart * 1e6);

  // Idle polls: the bar re-reads the clock and compares row 1 each time.
  constexpr int kPolls = 1000000;
  Run idle = RunWith(t, {""}, kPolls);
  Run none = RunWith(t, {});
  std::printf("idle poll of the bar: %.3f us CPU; screen changes over %d polls: %llu\n",
              (idle.cpu - none.cpu) / kPolls * 1e6, kPolls,
              static_cast<unsigned long long>(idle.screenChanges - none.screenChanges));
  std::printf("  at 4 polls a second: %.6f%% of one core\n",
              (idle.cpu - none.cpu) / kPolls * 4 * 100);

  // Keys: a journey through the bar, the pull-downs and the help pages,
  // repeated; none of it opens another subsystem's screen.
  const std::vector<std::string> journey = {
      key::kRight, key::kRight, key::kRight, key::kEnter, key::kDown,  key::kDown,
      key::kDown,  key::kUp,    key::kUp,    key::kRight, key::kEnter, key::kDown,
      key::kDown,  key::kEsc,   key::kRight, key::kDown,  key::kUp,    key::kRight,
      key::kEnter, key::kDown,  key::kDown,  key::kDown,  key::kRight, key::kRight};
  constexpr int kRounds = 20000;
  const std::size_t keyCount = journey.size() * kRounds;
  Run walk = RunWith(t, journey, kRounds);
  std::printf("key to finished frame: %.2f us CPU on average over %zu keys\n",
              (walk.cpu - none.cpu) / static_cast<double>(keyCount) * 1e6, keyCount);
  return 0;
}
