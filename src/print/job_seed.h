// What a job's seed is typed as, wherever a command takes one: a whole number
// (the seed a job told, "seed 4242") or a version code printed on a class
// set's pages. One reader for every command, so that a seed reprints the same
// problems whichever command is given it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "print/version_code.h"

struct JobSeed {
  std::uint64_t seed = 0;
  // The seed was typed as a version code: the job is that version.
  bool isCode = false;
  // An eight-character sheet code: what its sheet was drawn with (seed is
  // then the seed its problems are drawn from).
  std::optional<SheetCode> sheet;
};

// The seed of text: a version code or a sheet code (print/version_code.h:
// either case, blanks around it) or digits only that fit 64 bits; none for
// anything else.
std::optional<JobSeed> ReadJobSeed(std::string_view text);
