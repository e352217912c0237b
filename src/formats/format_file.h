// The data file KALVOR2.DAT: one saved format per line, 16 comma-separated
// items ended by CR LF. The codec is pure; the file operations run every
// open, read, write, close and rename as one guarded step under the caller's
// dialog set, leave AbortFlag for the caller to test, and close every file
// they opened before they return.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error_dialogs.h"
#include "records/worksheet_format.h"

struct Machine;
class DiskFile;

inline constexpr const char* kFormatFileName = "KALVOR2.DAT";
inline constexpr const char* kScratchFileName = "TEMP.DAT";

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
};

// ---- The codec (no disk, no screen) ----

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

// ---- Reading and writing one record on an open file ----
// These are single steps: the caller runs each inside Guarded.

// Reads the next line of the file as a record (the caller tests AtEnd first).
FormatRecord ReadFormatRecord(DiskFile& file);
// Writes the format as one line with CR LF.
void WriteFormatRecord(DiskFile& file, const WorksheetFormat& format);
// Writes a record read earlier exactly as it was read, line end included; a
// line that had none gets CR LF, so that no later line can join onto it.
void WriteFormatRecord(DiskFile& file, const FormatRecord& record);
// The line end a record is written back with.
std::string_view LineEndOf(const FormatRecord& record);

// ---- Operations on KALVOR2.DAT (guarded steps inside) ----

// Opens the data file for appending and closes it: an absent file is created
// empty. AbortFlag is nonzero afterwards when a step was abandoned.
void EnsureFormatFile(Machine& m, DialogSet set = DialogSet::kFormats);
// Counts the records of the data file by their lines (a count needs no item
// of them). False when a step was abandoned.
bool CountFormatRecords(Machine& m, DialogSet set, std::int32_t& count);
// Whether some record's name, trimmed of blanks, equals name exactly.
// Returns false (with AbortFlag set) when a step was abandoned.
bool FindFormat(Machine& m, const std::string& name, DialogSet set = DialogSet::kFormats);
// Appends one record. A last line left without its line end by another
// program gets one first, so the new record never joins onto it.
void AppendFormat(Machine& m, const WorksheetFormat& format, DialogSet set = DialogSet::kFormats);

// Which record a rewrite acts on: every record whose stored name equals
// `name` exactly, or, when `recordIndex` is given (0-based in file order),
// that one record only (the entries without a name in the recall list).
struct RewriteRule {
  enum class Kind { kOverwrite, kRename, kDelete };
  Kind kind = Kind::kDelete;
  std::string name;
  std::int32_t recordIndex = -1;
  WorksheetFormat format;  // kOverwrite: the items that replace the stored ones
  std::string newName;     // kRename
};
// What the rule makes of one record: false when it is left out, else the
// line to write in `line` (the record's own bytes when it is not a target).
bool ApplyRewriteRule(const RewriteRule& rule, const FormatRecord& record, std::int32_t index,
                      std::string& line);
// Rewrites the data file through TEMP.DAT under the rule. TEMP.DAT is written
// completely and flushed before it replaces KALVOR2.DAT in one rename, so the
// data file holds either all of its old or all of its new content at every
// instant. An abandoned step stops the rewrite there with KALVOR2.DAT as it
// was (AbortFlag stays set for the caller).
void RewriteFormatFile(Machine& m, const RewriteRule& rule, DialogSet set = DialogSet::kFormats);

// ---- Sorting ----

enum class SortKey { kName, kType };
// The new order of records given their stored names and type words: indices
// into the input. By name: byte order, equal names in their stored order.
// By type: the groups A, C, D, M, S of the type word's first letter, each in
// stored order, then every other record in stored order.
std::vector<std::size_t> SortedOrder(const std::vector<std::string>& keys, SortKey key);
