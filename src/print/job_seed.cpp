/*
 * Reads a typed seed by trying a version code first, then a sheet code, then plain digits, so text
 * that reads as a code never becomes a number.
 */
#include "print/job_seed.h"

#include <charconv>

std::optional<JobSeed> ReadJobSeed(std::string_view text) {
  if (const std::optional<std::string> code = ParseVersionCode(text)) {
    return JobSeed{SeedOfCode(*code), true, std::nullopt, *code};
  }
  if (const SheetCodeReading reading = ReadSheetCode(text); reading.code) {
    return JobSeed{DrawSeedOfSheetCode(*reading.code), true, reading.code,
                   SheetCodeText(*reading.code)};
  }
  // Digits only: no sign, no blanks, no base prefix.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t seed = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
  // from_chars refuses a number above 2^64-1, such as twenty nines, with result_out_of_range.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return JobSeed{seed, false, std::nullopt, {}};
}

std::string SeedRefusal(std::string_view text) { return ReadSheetCode(text).refusal; }
