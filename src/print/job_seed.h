// What a job's seed is typed as, wherever a command takes one: a whole number
// (the seed a job told, "seed 4242"), a six-character version code of the
// first class sets, or an eight-character sheet code. One reader for every
// command, so that a seed reprints the same problems whichever command is
// given it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "print/version_code.h"

struct JobSeed {
  std::uint64_t seed = 0;
  // The seed was typed as a code: the job is that version.
  bool isCode = false;
  // A sheet code: the settings it holds settle the job's, and its format
  // check must still fit the format.
  std::optional<SheetCode> sheet;
  std::string code;  // the code as printed
};

// The seed of text: a code (print/version_code.h: either case, blanks around
// it) or digits only that fit 64 bits; none for anything else.
std::optional<JobSeed> ReadJobSeed(std::string_view text);

// Why text is refused as a seed when it is a try at a sheet code ("its check
// character does not fit ..."); empty otherwise.
std::string SeedRefusal(std::string_view text);
