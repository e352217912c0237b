// The codes of a class set's versions. A code is six characters that can be
// read aloud and typed without doubt: a letter, then five letters or digits,
// with none of 0, O, 1, I, L or U. Every code stands for one seed, far above
// the seeds the clock gives (the time of day in microseconds), so a code
// and a numeric seed can never be mistaken for each other, and a numeric seed
// still draws what it always drew.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kVersionCodeLength = 6;

// The seed a code draws from.
std::uint64_t SeedOfCode(std::string_view code);

// The code of a seed that a code stands for; none for any other seed.
std::optional<std::string> CodeOfSeed(std::uint64_t seed);

// The code as typed (either case, blanks around it) in its printed form;
// none when it is no code.
std::optional<std::string> ParseVersionCode(std::string_view text);

// The codes of a set in order, from the job's seed: the first is the seed's
// own code when the seed is a code's, so that the first version's code
// reprints the whole set; each further code follows from the one before.
// Codes never repeat within a set.
class VersionCodes {
 public:
  explicit VersionCodes(std::uint64_t jobSeed);
  // The next code of the chain.
  std::string Next();

 private:
  std::uint64_t value_;
  std::vector<std::uint64_t> given_;
};
