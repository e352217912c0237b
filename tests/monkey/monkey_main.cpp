// kalvor2_monkey [KEYS] [SEED]: one key monkey run (see monkey.h). Prints
// the figures of the run; on a finding, what was found, the keys before it
// and the command that replays it, and exits 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "monkey/monkey.h"

// Runs one key monkey with the key count and seed given on the command line, or 100000 keys and
// seed 1 when they are left out, and times the run with the steady clock. A count or seed that
// std::stoull rejects prints the usage and exits 2. With no finding it prints the run's figures
// and exits 0. After a finding it also prints the key index (from 0) it came after, the last keys
// by name and a replay command, then exits 1. The replay command's count is that index plus 1, so
// the replay stops right after the key that showed the finding.
int main(int argc, char** argv) {
  std::uint64_t keys = 100000;
  std::uint64_t seed = 1;
  try {
    if (argc > 1) keys = std::stoull(argv[1]);
    if (argc > 2) seed = std::stoull(argv[2]);
  } catch (const std::exception&) {
    std::fprintf(stderr, "usage: kalvor2_monkey [KEYS] [SEED]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const MonkeyReport r = RunMonkey(keys, seed);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "monkey: %llu keys, seed %llu, %.1f s; %llu starts, %llu exits, %llu fallback ends; "
      "%llu disk and %llu printer failures injected; KALVOR2.DAT checked %llu times, "
      "at most %zu records\n",
      static_cast<unsigned long long>(r.keys), static_cast<unsigned long long>(seed), seconds,
      static_cast<unsigned long long>(r.starts), static_cast<unsigned long long>(r.exits),
      static_cast<unsigned long long>(r.programEnds),
      static_cast<unsigned long long>(r.diskFailures),
      static_cast<unsigned long long>(r.printerFailures),
      static_cast<unsigned long long>(r.dataFileChecks), r.mostRecords);
  if (!r.found) {
    std::printf("monkey: no findings\n");
    return 0;
  }
  std::printf("monkey: FOUND after key #%llu (from 0) of seed %llu: %s\n",
              static_cast<unsigned long long>(r.foundAtKey), static_cast<unsigned long long>(seed),
              r.finding.c_str());
  std::printf("monkey: the last %zu keys:", r.lastKeys.size());
  for (const std::string& k : r.lastKeys) std::printf(" %s", k.c_str());
  std::printf("\nmonkey: replay with: scripts/monkey %llu %llu\n",
              static_cast<unsigned long long>(r.foundAtKey + 1),
              static_cast<unsigned long long>(seed));
  return 1;
}
