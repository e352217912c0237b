#include "cli/list_command.h"

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "cli/command_devices.h"
#include "cli/exit_status.h"
#include "cli/headless.h"
#include "formats/format_screens.h"
#include "records/failure.h"
#include "records/machine.h"
#include "screen/shown_text.h"

namespace {

constexpr std::size_t kColumns = 12;
using Row = std::array<std::string, kColumns>;
// Numbers stand right-aligned under their headings, texts left-aligned.
constexpr std::array<bool, kColumns> kRightAligned = {false, false, true,  true,  true,  true,
                                                      true,  true,  false, false, false, false};

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A line cut short is shown as far as it goes: the cells of the items it
// does not hold stay empty. The texts are UTF-8, control bytes as they are.
Row RowOf(const FormatRecord& record, bool tsv) {
  const WorksheetFormat& f = record.format;
  const int items = record.itemsRead;
  auto number = [&](int item, std::int16_t value) {
    return item < items ? std::to_string(value) : std::string();
  };
  // The table names a format as the recall list does; --tsv gives the whole
  // stored name, for print to find.
  Row row{Cp437Text(tsv ? f.name : DisplayedName(f)), Cp437Text(f.problemType),
          number(2, f.acrossCount), number(3, f.downCount)};
  for (std::size_t k = 1; k <= 4; ++k) {
    const int minItem = 6 + 2 * static_cast<int>(k);
    row[3 + k] = number(3 + static_cast<int>(k), f.digits[k]);
    // A range's leading blank (kept in the file) changes nothing of its value.
    if (minItem < items) {
      row[7 + k] = Cp437Text(Trimmed(f.ranges[k].min) + "-" +
                             (minItem + 1 < items ? Trimmed(f.ranges[k].max) : ""));
    }
  }
  return row;
}

// Columns on a terminal: every character shown here takes one, since each
// stands for one byte of code page 437 or one of an escape.
std::size_t Width(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::string FormatListing(const std::vector<FormatRecord>& records, const ListOptions& options,
                          bool toTerminal) {
  std::vector<std::size_t> order(records.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (options.order) {
    // The sort screen's keys: the stored name as it is, or the type word.
    std::vector<std::string> keys;
    keys.reserve(records.size());
    for (const FormatRecord& r : records) {
      keys.push_back(*options.order == SortKey::kName ? r.format.name : r.format.problemType);
    }
    order = SortedOrder(keys, *options.order);
  }
  std::vector<Row> rows;
  rows.reserve(order.size());
  for (std::size_t index : order) rows.push_back(RowOf(records[index], options.tsv));

  std::string text;
  if (options.tsv) {
    // No field holds a control byte once escaped: the same text suits a
    // pipe and a terminal.
    for (const Row& row : rows) {
      for (std::size_t c = 0; c < kColumns; ++c) text += (c > 0 ? "\t" : "") + TsvField(row[c]);
      text += "\n";
    }
    return text;
  }
  if (rows.empty()) return "no saved formats\n";
  for (Row& row : rows) {
    for (std::string& cell : row) cell = ForOutput(cell, toTerminal);
  }
  rows.insert(rows.begin(), Row{"NAME", "TYPE", "ACROSS", "DOWN", "D1", "D2", "D3", "D4", "RANGE1",
                                "RANGE2", "RANGE3", "RANGE4"});
  std::array<std::size_t, kColumns> widths{};
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], Width(row[c]));
  }
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < kColumns; ++c) {
      const std::string pad(widths[c] - Width(row[c]), ' ');
      if (c > 0) line += "  ";
      line += kRightAligned[c] ? pad + row[c] : row[c] + pad;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  // The printed list orders the four numbers by their place in the picture;
  // this table keeps the data file's order, and says which it is.
  return "D1-D4, RANGE1-RANGE4: numerator 1, numerator 2, denominator 1, denominator 2\n" + text;
}

CommandUsage ListUsage(ListOptions& into) {
  return {"list",
          "",
          "the saved formats of KALVOR2.DAT in the current directory: name, type,\n"
          "across, down, the four digit counts and the four ranges, each in the data\n"
          "file's order: first numerator, second numerator, first denominator,\n"
          "second denominator",
          {ChoiceOption("--by", {"name", "type"},
                        "in the order of the sort screen (the file is not changed)",
                        [&into](const std::string& by) {
                          into.order = by == "name" ? SortKey::kName : SortKey::kType;
                        }),
           Flag("--tsv",
                "tab-separated fields without a header, for scripts: the\n"
                "whole stored name, escaped as --escaped reads it",
                [&into] { into.tsv = true; })}};
}

int ListFormats(CommandLineDevices& devices, const ListOptions& options, std::ostream& out,
                std::ostream& err) {
  NoPrinter noPrinter;
  JobMachine job(devices.clock, devices.random, devices.disk, noPrinter);
  job.NoticesTo(err);
  const FormatFileContents contents = ReadFormatFileContents(job.m);
  err << DataFileTrouble(contents, devices.folder);
  if (contents.failureCode != 0) return exit_status::kFailed;
  out << FormatListing(contents.records, options, devices.outputIsTerminal);
  return exit_status::kDone;
}
