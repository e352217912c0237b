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
class Clock;
class Disk;
class DiskFile;
class FileLock;
enum class LockMode;

inline constexpr const char* kFormatFileName = "KALVOR2.DAT";
inline constexpr const char* kScratchFileName = "TEMP.DAT";

// ---- The lock of a data file ----
// Every change to a data file runs under its exclusive lock, every reading
// under its shared lock, so that two programs on one folder never lose each
// other's changes and no reader sees half a line. A lock is held for the file
// operation only, never while the program waits for a key: what was decided
// before it (does the name exist? may it be overwritten?) is checked again
// under it.

// How long a program waits for a lock another program holds before it asks
// the user (the screens) or gives up (the command line).
inline constexpr double kLockWaitSeconds = 10.0;

// Waits for the lock of the file of the name, trying again every tenth of a
// second by the clock. `waiting` is told once, with a line to show, when it
// must wait; `refused` is set when the file system has no locks (the first
// time only: later tries go on without one). Throws Failure{kFileInUse}
// when the time is up.
std::unique_ptr<FileLock> WaitForFileLock(Disk& disk, Clock& clock, const std::string& name,
                                          LockMode mode,
                                          const std::function<void(const std::string&)>& waiting,
                                          bool& refused);

// The lock of a data file for one operation of the screens: a wait is shown
// on row 25 (and told to a display without a screen), a wait that runs out
// is a guarded step the user retries or gives up in the "in use" dialog of
// the set, and a file system without locks is told once.
class DataFileLock {
 public:
  DataFileLock(Machine& m, DialogSet set, std::string name, LockMode mode);
  ~DataFileLock();
  DataFileLock(const DataFileLock&) = delete;
  DataFileLock& operator=(const DataFileLock&) = delete;
  // False when the user gave up (AbortFlag set). Taking it again while
  // held does nothing.
  bool Take();
  void Release();

 private:
  Machine& m_;
  DialogSet set_;
  std::string name_;
  LockMode mode_;
  bool held_ = false;
  std::unique_ptr<FileLock> lock_;
};

// ---- Reading and writing one record on an open file ----
// These are single steps: the caller runs each guarded.

// Reads the next line of the file as a record (the caller tests AtEnd first).
// At the start of the file a byte-order mark is taken off into record.mark.
FormatRecord ReadFormatRecord(DiskFile& file);
// Reads the next record; false at the end of the file, where a file that
// holds nothing but a byte-order mark has its end at once.
bool ReadNextRecord(DiskFile& file, FormatRecord& record);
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
  // The byte-order mark the file starts with, once its first line is read:
  // a new version of the file starts with it too.
  const std::string& Mark() const { return mark_; }

 private:
  Machine& m_;
  DialogSet set_;
  std::string name_;
  DataFileLock lock_;
  std::unique_ptr<DiskFile> file_;
  std::string mark_;
};

// A new version of a file, written beside it under a scratch name and put in
// its place by one rename when it is whole on the disk: the file holds all
// of its old or all of its new content at every instant, whatever stops the
// program. Each call is one guarded step; false when it was given up.
//
// It runs under the target's exclusive lock, so that one writer at a time
// uses the scratch name. A target that is a symbolic link stays one: the file
// it leads to is replaced, from a scratch file beside that file, and the new
// version keeps the old one's mode (and owner where permitted).
class FileReplacement {
 public:
  FileReplacement(Machine& m, DialogSet set, std::string target, std::string scratch);
  ~FileReplacement();
  // Takes the target's lock (when the caller does not hold it already) and
  // makes the scratch file afresh: never an old file, never through a link.
  bool Begin();
  // Writes bytes at the end of the scratch file. A write the disk cut short
  // may have left part of its bytes; the repeated step first cuts the file
  // back to where this write began, so nothing is written twice.
  bool Write(std::string_view bytes);
  // Pushes the scratch file to the disk, closes it and renames it over the
  // target (the rename makes itself durable).
  bool Commit();
  // Lets go of the scratch file after a step was given up and removes it
  // without a dialog: the target is intact either way. A replacement that
  // ends without its Commit does so by itself.
  void Discard();

 private:
  Machine& m_;
  DialogSet set_;
  std::string target_;
  std::string scratch_;
  DataFileLock lock_;
  std::string placedTarget_;
  std::string placedScratch_;
  std::unique_ptr<DiskFile> file_;
  std::int64_t written_ = 0;
  bool committed_ = false;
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
// The F10 save of a name found free before the user confirmed it: under the
// lock the name is looked up again, and the format appended only when it is
// still free. False when another program saved that name meanwhile (nothing
// written) or a step was abandoned (AbortFlag set).
bool AppendNewFormat(Machine& m, const WorksheetFormat& format,
                     DialogSet set = DialogSet::kFormats);
// Rewrites the data file through TEMP.DAT under the rule (see
// FileReplacement). An abandoned step stops the rewrite there with
// KALVOR2.DAT as it was (AbortFlag stays set for the caller).
void RewriteFormatFile(Machine& m, const RewriteRule& rule, DialogSet set = DialogSet::kFormats);
