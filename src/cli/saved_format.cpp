#include "cli/saved_format.h"

#include <algorithm>
#include <ostream>

#include "cli/headless.h"
#include "cli/list_command.h"
#include "cli/options.h"
#include "formats/format_file.h"

int FindSavedFormat(CommandLineDevices& devices, const std::string& name, const std::string& given,
                    WorksheetFormat& format, std::ostream& err) {
  NoPrinter noPrinter;
  JobMachine reading(devices.clock, devices.random, devices.disk, noPrinter);
  const FormatFileContents contents = ReadFormatFileContents(reading.m);
  if (contents.failureCode != 0) {
    err << DataFileTrouble(contents, devices.folder);
    return exit_status::kFailed;
  }
  const auto found =
      std::find_if(contents.records.begin(), contents.records.end(),
                   [&](const FormatRecord& r) { return AnswersToName(r.format.name, name); });
  if (found == contents.records.end()) {
    err << "kalvor2: no saved format named " << Quoted(given);
    if (contents.exists) {
      err << " in " << kFormatFileName
          << (contents.records.empty() ? " (no saved formats here)" : "") << "\n";
    } else {
      err << ": " << DataFileTrouble(contents, devices.folder).substr(9);
    }
    return exit_status::kNoRecord;
  }
  format = found->format;
  return exit_status::kDone;
}
