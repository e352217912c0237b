/*
 * Reads the saved formats through a printerless job machine and turns a missing or unreadable file
 * into a message. It then finds a format by its name, warning when other saved formats share that
 * name and using the first. NAMEs are taken either as typed or in the escaped form of list --tsv:
 * TsvField writes that form and FromTsvField reads it back. The shared refusals each write one
 * line to err and return the exit status that the print and export commands pass on.
 */
#include "cli/saved_format.h"

#include <algorithm>
#include <ostream>

#include "cli/exit_status.h"
#include "cli/headless.h"
#include "formats/format_file.h"
#include "print/version_code.h"
#include "problems/offered_look.h"
#include "records/failure.h"
#include "records/machine.h"
#include "screen/shown_text.h"
#include "screen/text.h"

FormatFileContents ReadFormatFileContents(Machine& m) {
  FormatFileContents contents;
  try {
    // Records are cleared on any failure, so a partial read is never used. A missing file only
    // clears exists, and every other failure keeps its code.
    ReadFormatRecords(m, DialogSet::kFormats, contents.records);
  } catch (const Failure& failure) {
    contents.records.clear();
    if (failure.code == failure_code::kFileNotFound) {
      contents.exists = false;
    } else {
      contents.failureCode = failure.code;
    }
  }
  return contents;
}

std::string DataFileTrouble(const FormatFileContents& contents, const std::string& folder) {
  if (contents.failureCode != 0) {
    // Reading never meets a write-protected disk: 70 means the file may not
    // be read.
    const std::string words = contents.failureCode == failure_code::kPermissionDenied
                                  ? "permission denied"
                                  : FailureWords(contents.failureCode);
    return "kalvor2: cannot read " + std::string(kFormatFileName) + ": " + words + " (code " +
           std::to_string(contents.failureCode) + ")\n";
  }
  // A missing file is reported separately from a read failure; when neither applies, the result is
  // empty.
  if (!contents.exists)
    return "kalvor2: no " + std::string(kFormatFileName) + " in " + folder + "\n";
  return {};
}

// Backslash, tab and line ends get letter escapes, other control bytes and 0x7F become \xHH in
// lower case, and bytes from 0x80 up pass unchanged. For example, "a<tab>b" gives "a\tb" and byte
// 0x01 gives "\x01".
std::string TsvField(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': field += "\\\\"; break;
      case '\t': field += "\\t"; break;
      case '\n': field += "\\n"; break;
      case '\r': field += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          constexpr const char* kHex = "0123456789abcdef";
          field += "\\x";
          field += kHex[byte >> 4];
          field += kHex[byte & 0x0F];
        } else {
          field += c;
        }
    }
  }
  return field;
}

// This is the inverse of TsvField. It also accepts upper-case hex and throws on any other
// backslash, including one at the very end.
std::string FromTsvField(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    const char next = i + 1 < field.size() ? field[i + 1] : '\0';
    auto hex = [](char h) -> int {
      if (h >= '0' && h <= '9') return h - '0';
      if (h >= 'a' && h <= 'f') return h - 'a' + 10;
      if (h >= 'A' && h <= 'F') return h - 'A' + 10;
      return -1;
    };
    if (next == '\\' || next == 't' || next == 'n' || next == 'r') {
      text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
      ++i;
    } else if (next == 'x' && i + 3 < field.size() && hex(field[i + 2]) >= 0 &&
               hex(field[i + 3]) >= 0) {
      text += static_cast<char>(hex(field[i + 2]) * 16 + hex(field[i + 3]));
      i += 3;
    } else {
      throw UsageError{"--escaped: a backslash stands only before \\\\, t, n, r or xHH, not in " +
                       Quoted(field)};
    }
  }
  return text;
}

FormatName ResolveFormatName(const std::string& command, std::string_view given, bool escaped) {
  const std::string text = escaped ? FromTsvField(given) : std::string(given);
  // given is kept as typed for messages, while name is converted to CP437, falling back to the
  // unconverted text when that fails. A NAME of only blanks trims to empty and is refused.
  FormatName name{std::string(given), TrimBlanks(Cp437FromText(text).value_or(text))};
  if (name.name.empty()) throw UsageError{command + " needs a NAME that is not blank"};
  return name;
}

Option EscapedNameFlag(bool& escaped, const std::string& names) {
  return Flag("--escaped",
              names +
                  " as list --tsv writes names: \\\\ for a\n"
                  "backslash, \\t for a tab, \\n and \\r for the line ends,\n"
                  "\\xHH for the byte HH",
              [&escaped] { escaped = true; });
}

int FindSavedFormat(CommandLineDevices& devices, const FormatName& name, WorksheetFormat& format,
                    std::ostream& err) {
  FormatRecord record;
  std::int32_t index = 0;
  // The record's index is not needed here, only its format.
  const int status = FindSavedRecord(devices, name, record, index, err);
  if (status == exit_status::kDone) format = record.format;
  return status;
}

int FindSavedRecord(CommandLineDevices& devices, const FormatName& name, FormatRecord& record,
                    std::int32_t& index, std::ostream& err) {
  NoPrinter noPrinter;
  // Reading needs no printer, and notices raised while reading go to err.
  JobMachine reading(devices.clock, devices.random, devices.disk, noPrinter);
  reading.NoticesTo(err);
  const FormatFileContents contents = ReadFormatFileContents(reading.m);
  // Only a failed read stops here; a missing file falls through to the not-found message below.
  if (contents.failureCode != 0) {
    err << DataFileTrouble(contents, devices.folder);
    return exit_status::kFailed;
  }
  const FormatRecord* first = nullptr;
  CountSavedRecords(contents.records, name, first, err);
  if (first == nullptr) {
    err << "kalvor2: no saved format named " << Quoted(name.given);
    if (contents.exists) {
      err << " in " << kFormatFileName
          << (contents.records.empty() ? " (no saved formats here)" : "") << "\n";
    } else {
      // substr(9) drops the leading "kalvor2: " so the trouble reads as the rest of this sentence.
      err << ": " << DataFileTrouble(contents, devices.folder).substr(9);
    }
    return exit_status::kNoRecord;
  }
  record = *first;
  // The index is the position of the first match within the records read.
  index = static_cast<std::int32_t>(first - contents.records.data());
  return exit_status::kDone;
}

std::size_t CountSavedRecords(const std::vector<FormatRecord>& records, const FormatName& name,
                              const FormatRecord*& first, std::ostream& err) {
  first = nullptr;
  std::size_t count = 0;
  for (const FormatRecord& record : records) {
    if (!AnswersToName(record.format.name, name.name)) continue;
    if (first == nullptr) first = &record;
    ++count;
  }
  // For example, three matches give "2 other saved formats share".
  if (count > 1) {
    const std::size_t others = count - 1;
    err << "kalvor2: " << others
        << (others == 1 ? " other saved format shares" : " other saved formats share")
        << " the name " << Quoted(name.given) << "; the first one is used\n";
  }
  return count;
}

int SayJobRefusal(const JobRefusal& refusal, const std::string& called, std::string_view done,
                  std::ostream& err) {
  err << "kalvor2: " << refusal.Sentence(called, done) << "\n";
  return exit_status::kCannotDraw;
}

int RefuseMissingForm(const WorksheetFormat& format, bool missingNumber, const std::string& called,
                      std::ostream& err) {
  // Nothing is refused unless the missing-number form was asked for and the format does not offer
  // it.
  if (!missingNumber || MissingNumberFormOffered(format)) return exit_status::kDone;
  err << "kalvor2: --form missing is not offered for " << called
      << " (a Comparison, or 5 across with a two-digit number)\n";
  return exit_status::kUsage;
}

int RefuseChangedFormat(const WorksheetFormat& format, const JobSeed& jobSeed,
                        const std::string& called, std::string_view redo, std::ostream& err) {
  // Without a code there is nothing to compare, and a format whose check still matches the code's
  // passes.
  if (!jobSeed.sheet || FormatCheck(format) == jobSeed.sheet->formatCheck) {
    return exit_status::kDone;
  }
  err << "kalvor2: the format " << called << " has changed since the code " << jobSeed.code
      << " was printed (its type, layout, digits or ranges differ): the code cannot " << redo
      << " its sheet again\n";
  return exit_status::kCannotDraw;
}
