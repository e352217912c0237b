// The key monkey: random keys over the whole program in process, on the test
// kit's devices, with disk, drive and printer failures injected at random.
// After every key it checks that nothing left the program but its designed
// ends, that KALVOR2.DAT holds only complete records, and that no screen
// reached past the 80 x 25 grid. A run is fixed by its seed and key count,
// so a finding replays with the same two numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MonkeyReport {
  std::uint64_t keys = 0;          // keys handed to the program
  std::uint64_t starts = 0;        // times the program was started
  std::uint64_t exits = 0;         // left with Esc on the menu bar
  std::uint64_t programEnds = 0;   // ended by the fallback dialog
  std::uint64_t diskFailures = 0;  // failure rules armed on the disk and drives
  std::uint64_t printerFailures = 0;
  std::uint64_t dataFileChecks = 0;  // times KALVOR2.DAT was read and checked
  std::size_t mostRecords = 0;
  bool found = false;
  std::uint64_t foundAtKey = 0;  // index (from 0) of the key after which it was seen
  std::string finding;
  std::vector<std::string> lastKeys;  // the keys before the finding, by name
};

MonkeyReport RunMonkey(std::uint64_t keys, std::uint64_t seed);

// A key text by name ("Up", "F10", "'a'").
std::string KeyName(const std::string& key);
