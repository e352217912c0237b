// How the worksheets drawn on a memory canvas stand, read back as a
// person reads them, for the checks that a job says truly what its sheets
// changed of the format.
#pragma once

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "testkit/memory_canvas.h"

// For each version, in the order drawn, in the words the program uses for
// a change of the format: "5 across do not fit; printed 3 across, 2 sheets
// of 25", or "printed 3 across" where the sheets keep a format of 3 across.
// For versions of one page each: a version's sheets are those that carry
// the same code after their page label, its across that of the first row of
// its first sheet, the count of each sheet that of its numbered problems.
// Answer keys are passed over.
inline std::vector<std::string> DrawnGridWords(const MemoryCanvas& canvas, int across) {
  struct Version {
    std::string code;
    int columns = 0;
    std::vector<int> counts;
  };
  const std::regex number("[0-9]+\\.");
  std::vector<Version> versions;
  for (const DrawnSheet& sheet : canvas.sheets) {
    if (sheet.texts.size() < 2 || sheet.texts[0].text.rfind("Answer key", 0) == 0) continue;
    const std::string& label = sheet.texts[1].text;
    const std::string code = label.substr(std::min(label.find(' '), label.size()));
    std::vector<const DrawnText*> numbers;
    for (const DrawnText& t : sheet.texts) {
      if (t.bold && std::regex_match(t.text, number)) numbers.push_back(&t);
    }
    if (versions.empty() || versions.back().code != code) {
      versions.push_back({code, 0, {}});
      for (const DrawnText* n : numbers) {
        if (std::abs(n->baseline - numbers.front()->baseline) < 1.0) ++versions.back().columns;
      }
    }
    versions.back().counts.push_back(static_cast<int>(numbers.size()));
  }
  std::vector<std::string> words;
  for (const Version& v : versions) {
    std::string said;
    if (v.columns != across) said = std::to_string(across) + " across do not fit; ";
    said += "printed " + std::to_string(v.columns) + " across";
    if (v.counts.size() > 1) {
      said +=
          ", " + std::to_string(v.counts.size()) + " sheets of " + std::to_string(v.counts.front());
      if (v.counts.back() != v.counts.front()) said += " and " + std::to_string(v.counts.back());
    }
    words.push_back(said);
  }
  return words;
}
