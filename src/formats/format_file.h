// The data file KALVOR2.DAT as the screens use it. Every open, read, write,
// close and rename runs as one guarded step under the caller's dialog set:
// a step the user gives up in its dialog leaves AbortFlag set for the caller
// to test, and every file opened is closed (or let go) before the operation
// returns. A file is only ever changed in one of two ways: a record appended
// at its end, or a whole new version put in its place by FileReplacement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error_dialogs.h"
#include "formats/format_codec.h"

struct Machine;
class DiskFile;

inline constexpr const char* kFormatFileName = "KALVOR2.DAT";
inline constexpr const char* kScratchFileName = "TEMP.DAT";

// ---- Reading and writing one record on an open file ----
// These are single steps: the caller runs each guarded.

// Reads the next line of the file as a record (the caller tests AtEnd first).
FormatRecord ReadFormatRecord(DiskFile& file);
// Writes the format as one line with CR LF.
void WriteFormatRecord(DiskFile& file, const WorksheetFormat& format);
// Writes a record read earlier exactly as it was read, line end included; a
// line that had none gets CR LF, so that no later line can join onto it.
void WriteFormatRecord(DiskFile& file, const FormatRecord& record);

// Reads a file of format records from its start. Each call is one guarded
// step; false means the step was given up (AbortFlag tells how) or, for the
// reads, that the file has no more lines.
class FormatReader {
 public:
  FormatReader(Machine& m, DialogSet set, std::string name = kFormatFileName);
  ~FormatReader();
  bool Open();
  // The next record.
  bool Next(FormatRecord& record);
  // The next line as it stands: a count or a name search needs no items.
  bool NextLine(std::string& line);
  bool AtEnd(bool& atEnd);
  bool Position(std::int64_t& position);
  bool Seek(std::int64_t position);
  bool Close();
  // Any other read of the open file, as one guarded step.
  bool Step(const std::function<void(DiskFile&)>& step);
  // Whether the last step was given up rather than run to the end.
  bool Abandoned() const;

 private:
  Machine& m_;
  DialogSet set_;
  std::string name_;
  std::unique_ptr<DiskFile> file_;
};

// A new version of a file, written beside it under a scratch name and put in
// its place by one rename when it is whole on the disk: the file holds all
// of its old or all of its new content at every instant, whatever stops the
// program. Each call is one guarded step; false when it was given up.
class FileReplacement {
 public:
  FileReplacement(Machine& m, DialogSet set, std::string target, std::string scratch);
  ~FileReplacement();
  // Makes the scratch file afresh: never an old file, never through a link.
  bool Begin();
  // Writes bytes at the end of the scratch file. A write the disk cut short
  // may have left part of its bytes; the repeated step first cuts the file
  // back to where this write began, so nothing is written twice.
  bool Write(std::string_view bytes);
  // Pushes the scratch file to the disk, closes it and renames it over the
  // target (the rename makes itself durable).
  bool Commit();
  // Lets go of the scratch file after a step was given up and removes it
  // without a dialog: the target is intact either way.
  void Discard();

 private:
  Machine& m_;
  DialogSet set_;
  std::string target_;
  std::string scratch_;
  std::unique_ptr<DiskFile> file_;
  std::int64_t written_ = 0;
};

// ---- Operations on KALVOR2.DAT ----

// Opens the data file for appending and closes it: an absent file is created
// empty. AbortFlag is set afterwards when a step was abandoned.
void EnsureFormatFile(Machine& m, DialogSet set = DialogSet::kFormats);
// Counts the records of the data file by their lines (a count needs no item
// of them). False when a step was abandoned.
bool CountFormatRecords(Machine& m, DialogSet set, std::int32_t& count);
// The name rule of a search by name (the save dialog's, the rename's check
// for the new name, the command line's): a record answers to name when its
// stored name without outer blanks is name exactly, case and all.
bool AnswersToName(std::string_view storedName, std::string_view name);
// Whether some record answers to name. Returns false (with AbortFlag set)
// when a step was abandoned.
bool FindFormat(Machine& m, const std::string& name, DialogSet set = DialogSet::kFormats);
// Reads every record of the data file in order. False (records as far as
// they were read, AbortFlag set) when a step was abandoned.
bool ReadFormatRecords(Machine& m, DialogSet set, std::vector<FormatRecord>& records);
// Appends one record. A last line left without its line end by another
// program gets one first, so the new record never joins onto it. A write the
// disk cut short is taken back: repeated, it starts where the file ended;
// given up, the file is cut back to its length before the append.
void AppendFormat(Machine& m, const WorksheetFormat& format, DialogSet set = DialogSet::kFormats);
// Rewrites the data file through TEMP.DAT under the rule (see
// FileReplacement). An abandoned step stops the rewrite there with
// KALVOR2.DAT as it was (AbortFlag stays set for the caller).
void RewriteFormatFile(Machine& m, const RewriteRule& rule, DialogSet set = DialogSet::kFormats);
