/*
 * Makes a job's file stem from a format's name by keeping ASCII letters, digits, "-" and "_", at
 * most 20 of them.
 */
#include "print/job_name.h"

namespace {
constexpr std::size_t kLongestName = 20;

bool Kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}
}  // namespace

std::string JobFileStem(std::string_view formatName, std::string_view suffix) {
  std::string stem;
  for (const char c : formatName) {
    // The cut counts kept characters only, and the suffix goes on after it.
    if (stem.size() == kLongestName) break;
    if (Kept(c)) stem += c;
  }
  if (stem.empty()) stem = "worksheet";
  if (!suffix.empty()) stem += "-" + std::string(suffix);
  return stem;
}
