#include "print/version_code.h"

#include <algorithm>

namespace {

// 22 letters and 8 digits: no 0 and O, no 1, I and L, and no U.
constexpr std::string_view kLetters = "ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::string_view kSymbols = "ABCDEFGHJKMNPQRSTVWXYZ23456789";
constexpr std::uint64_t kBase = kSymbols.size();
constexpr std::uint64_t kTail = kBase * kBase * kBase * kBase * kBase;
constexpr std::uint64_t kCodeCount = kLetters.size() * kTail;
// 10^12 microseconds are more than eleven days: no seed from the clock
// reaches the seeds of codes.
constexpr std::uint64_t kCodeSeedBase = 1000000000000ULL;

std::uint64_t Mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

std::string CodeOfValue(std::uint64_t value) {
  std::string code(kVersionCodeLength, ' ');
  std::uint64_t tail = value % kTail;
  code[0] = kLetters[static_cast<std::size_t>(value / kTail)];
  for (std::size_t i = kVersionCodeLength - 1; i >= 1; --i) {
    code[i] = kSymbols[static_cast<std::size_t>(tail % kBase)];
    tail /= kBase;
  }
  return code;
}

std::uint64_t ValueOfCode(std::string_view code) {
  std::uint64_t value = kLetters.find(code[0]);
  for (std::size_t i = 1; i < kVersionCodeLength; ++i)
    value = value * kBase + kSymbols.find(code[i]);
  return value;
}

bool IsCodeSeed(std::uint64_t seed) {
  return seed >= kCodeSeedBase && seed - kCodeSeedBase < kCodeCount;
}

}  // namespace

std::uint64_t SeedOfCode(std::string_view code) { return kCodeSeedBase + ValueOfCode(code); }

std::optional<std::string> CodeOfSeed(std::uint64_t seed) {
  if (!IsCodeSeed(seed)) return std::nullopt;
  return CodeOfValue(seed - kCodeSeedBase);
}

std::optional<std::string> ParseVersionCode(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() != kVersionCodeLength) return std::nullopt;
  std::string code(text);
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (kLetters.find(code[0]) == std::string_view::npos) return std::nullopt;
  for (char c : code) {
    if (kSymbols.find(c) == std::string_view::npos) return std::nullopt;
  }
  return code;
}

VersionCodes::VersionCodes(std::uint64_t jobSeed) {
  value_ = IsCodeSeed(jobSeed) ? jobSeed - kCodeSeedBase : Mixed(jobSeed) % kCodeCount;
}

std::string VersionCodes::Next() {
  if (!given_.empty()) {
    do {
      value_ = Mixed(value_ ^ 0x5851F42D4C957F2DULL) % kCodeCount;
    } while (std::find(given_.begin(), given_.end(), value_) != given_.end());
  }
  given_.push_back(value_);
  return CodeOfValue(value_);
}
