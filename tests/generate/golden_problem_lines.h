// The problems of a drawn set as the golden fixtures write them, one line
// per problem, page by page, row by row, left to right.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "records/problem_set.h"
#include "records/worksheet_format.h"

// "page row column  N1/D1 OP N2/D2 = A/B", or for a comparison
// "page row column  N1/D1 REL N2/D2".
inline std::vector<std::string> ProblemLines(const WorksheetFormat& format, const ProblemSet& set) {
  const std::string& type = format.problemType;
  const char* op = type == "Addition"         ? "+"
                   : type == "Subtraction"    ? "-"
                   : type == "Multiplication" ? "x"
                                              : ":";
  std::vector<std::string> lines;
  for (int page = 1; page <= set.pageCount; ++page) {
    for (int row = 1; row <= format.downCount; ++row) {
      for (int column = 1; column <= format.acrossCount; ++column) {
        const auto at = [&](int table) {
          return set.tables[static_cast<std::size_t>(table)][static_cast<std::size_t>(page)]
                           [static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        };
        std::ostringstream text;
        text << page << ' ' << row << ' ' << column << "  " << at(1) << '/' << at(3) << ' ';
        if (type == "Comparison") {
          const std::int16_t code = at(5);
          const char* relation = code == kLess      ? "<"
                                 : code == kGreater ? ">"
                                 : code == kEqual   ? "="
                                                    : "?";
          text << relation << ' ' << at(2) << '/' << at(4);
          if (at(6) != 1) text << " (answer denominator " << at(6) << ")";
        } else {
          text << op << ' ' << at(2) << '/' << at(4) << " = " << at(5) << '/' << at(6);
        }
        lines.push_back(text.str());
      }
    }
  }
  return lines;
}
