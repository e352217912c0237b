// The saved formats as a command reads them: the data file's records, a NAME
// as the user gave it turned into the name it looks for, and the record that
// answers to it, with the command line's messages and statuses for a data
// file that cannot be read (1) and a name that is not there (3). Every
// command that takes a NAME (print, export, show, rename, delete) finds its
// format here, so that a name list shows is found by each of them alike.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_devices.h"
#include "cli/options.h"
#include "formats/format_codec.h"
#include "print/job_seed.h"
#include "problems/job_refusal.h"
#include "records/worksheet_format.h"

struct Machine;

// The records of the data file in order, read through the data file's one
// reader on an unattended machine, or the failure code of the disk.
struct FormatFileContents {
  std::vector<FormatRecord> records;
  bool exists = true;  // false: there is no data file, which holds no formats
  int failureCode = 0;
};
FormatFileContents ReadFormatFileContents(Machine& m);

// The line that says the data file could not be read, or that there is none
// in the folder, for standard error.
std::string DataFileTrouble(const FormatFileContents& contents, const std::string& folder);

// A field of list --tsv: a backslash as \\, a tab, line feed and carriage
// return as \t, \n and \r, any other control byte as \xHH (lower-case hex),
// so that no field holds a byte that could end it.
std::string TsvField(std::string_view text);
// The inverse, for --escaped; \xHH takes either case of hex digits.
// UsageError for a backslash that starts none of these.
std::string FromTsvField(std::string_view field);

// A NAME operand: as given, for the messages, and the name it looks for.
struct FormatName {
  std::string given;
  std::string name;  // code page 437, without outer blanks
};

// The NAME of command as given: read as list shows names (UTF-8, each
// character as its code page 437 byte), or as list --tsv writes them when
// escaped; then without outer blanks, as the save dialog drops them. A NAME
// that is not UTF-8, or holds a character code page 437 lacks, is looked for
// byte for byte. UsageError for a bad escape or a NAME that is all blanks.
FormatName ResolveFormatName(const std::string& command, std::string_view given, bool escaped);

// The --escaped flag of every command that takes a NAME; names is what the
// usage calls the operands it applies to ("NAME", "OLD and NEW").
Option EscapedNameFlag(bool& escaped, const std::string& names = "NAME");

// The first record that answers to the name (the screens' own name rule),
// read through the data file's one reader, and its place in the file (from
// 0). The exit status: kDone when found, else the failure said on err.
// Other records that answer to the name too are said on err: the command
// acts on the first alone.
int FindSavedRecord(CommandLineDevices& devices, const FormatName& name, FormatRecord& record,
                    std::int32_t& index, std::ostream& err);
// The same, giving the format alone.
int FindSavedFormat(CommandLineDevices& devices, const FormatName& name, WorksheetFormat& format,
                    std::ostream& err);
// How many of the records answer to the name, and the first of them (nullptr
// when none does); the others are said on err.
std::size_t CountSavedRecords(const std::vector<FormatRecord>& records, const FormatName& name,
                              const FormatRecord*& first, std::ostream& err);

// What every command says of a saved format it cannot use, called `called`
// ("the format \"Weekly\""): the refusal on err, for the job that would
// have `done` it ("printed", "exported"); the status, 4.
int SayJobRefusal(const JobRefusal& refusal, const std::string& called, std::string_view done,
                  std::ostream& err);
// --form missing for a format the screens never offer it for (a Comparison,
// or 5 across with a two-digit number), called `called`: said on err, status
// 2; kDone when the form is offered or not asked for.
int RefuseMissingForm(const WorksheetFormat& format, bool missingNumber, const std::string& called,
                      std::ostream& err);
// A code given for a format whose values (type, layout, digits, ranges)
// changed since it was printed, the format called `called`: said on err,
// with what the code cannot do again ("print", "draw"), status 4; kDone
// when no code was given or the format still fits its check.
int RefuseChangedFormat(const WorksheetFormat& format, const JobSeed& jobSeed,
                        const std::string& called, std::string_view redo, std::ostream& err);
