// The lines of the data file KALVOR2.DAT: one saved format per line, 16
// comma-separated items ended by CR LF. Pure: no disk, no screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/worksheet_format.h"

// One line of the data file as read: the format decoded from it and the
// line's own bytes (without its line end), so that a record nobody changes
// can be written back exactly as it came.
struct FormatRecord {
  WorksheetFormat format;
  std::string line;
  // How the line ended in the file: "\r\n", a lone "\n" from another
  // program, or nothing at the end of a file.
  std::string lineEnd = "\r\n";
  // False when the line is not 16 items of the right kinds; the format then
  // holds what could be taken from it (texts empty, numbers 0 where missing).
  bool wellFormed = true;
  // How many of the 16 items, from the first, the line holds; the format's
  // fields behind them keep their defaults.
  int itemsRead = 16;
  // The UTF-8 byte-order mark that an editor put before the first line,
  // taken off the line (empty for every other line).
  std::string mark;
};

// The UTF-8 byte-order mark some editors write at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The 16 items of a format as one line, without the line end.
std::string EncodeFormatLine(const WorksheetFormat& format);
// Decodes one line (without its line end). Never fails: a malformed line
// gives a record with wellFormed false.
FormatRecord DecodeFormatLine(std::string_view line);
// Where the first item (the name) of a line ends: the bytes [0, result) are
// the name item with its quotes. A rename replaces exactly these bytes.
std::size_t NameItemEnd(std::string_view line);
// The name item of a line as DecodeFormatLine takes it.
std::string_view NameOfLine(std::string_view line);
// The line end a record is written back with: its own, or CR LF for a line
// that had none, so that no later line can join onto it.
std::string_view LineEndOf(const FormatRecord& record);

// Which record a rewrite acts on: every record whose stored name equals
// `name` exactly (the first of them only with `firstOnly`, as the command
// line acts), or, when `recordIndex` is given (0-based in file order), that
// one record only (the entries without a name in the recall list).
struct RewriteRule {
  enum class Kind { kOverwrite, kRename, kDelete };
  Kind kind = Kind::kDelete;
  std::string name;
  std::int32_t recordIndex = -1;
  bool firstOnly = false;
  WorksheetFormat format;  // kOverwrite: the items that replace the stored ones
  std::string newName;     // kRename
};
// What the rule makes of one record: false when it is left out, else the
// line to write in `line` (the record's own bytes when it is not a target).
bool ApplyRewriteRule(const RewriteRule& rule, const FormatRecord& record, std::int32_t index,
                      std::string& line);
// Whether the rule names the record (its first-only limit aside).
bool IsRewriteTarget(const RewriteRule& rule, const FormatRecord& record, std::int32_t index);

enum class SortKey { kName, kType };
// The new order of records given their stored names and type words: indices
// into the input. By name: byte order, equal names in their stored order.
// By type: the groups A, C, D, M, S of the type word's first letter, each in
// stored order, then every other record in stored order.
std::vector<std::size_t> SortedOrder(const std::vector<std::string>& keys, SortKey key);
