#include "cli/saved_format.h"

#include <ostream>

#include "cli/command_line.h"
#include "cli/headless.h"
#include "cli/list_command.h"
#include "cli/options.h"
#include "screen/text.h"

int FindSavedFormat(Disk& disk, const std::string& name, WorksheetFormat& format,
                    std::ostream& err) {
  const FormatFileContents contents = ReadFormatFileContents(disk);
  if (contents.failureCode != 0) {
    err << "kalvor2: cannot read " << kFormatFileName << ": " << FailureWords(contents.failureCode)
        << " (code " << contents.failureCode << ")\n";
    return exit_status::kFailed;
  }
  for (const FormatRecord& record : contents.records) {
    if (TrimBlanks(record.format.name) == name) {
      format = record.format;
      return exit_status::kDone;
    }
  }
  err << "kalvor2: no saved format named " << Quoted(name) << " in " << kFormatFileName
      << (contents.records.empty() ? " (no saved formats here)" : "") << "\n";
  return exit_status::kNoRecord;
}
