#include "cli/saved_format.h"

#include <algorithm>
#include <ostream>

#include "cli/headless.h"
#include "cli/list_command.h"
#include "cli/options.h"
#include "formats/format_file.h"

int FindSavedFormat(CommandLineDevices& devices, const std::string& name, const std::string& given,
                    WorksheetFormat& format, std::ostream& err) {
  FormatRecord record;
  std::int32_t index = 0;
  const int status = FindSavedRecord(devices, name, given, record, index, err);
  if (status == exit_status::kDone) format = record.format;
  return status;
}

int FindSavedRecord(CommandLineDevices& devices, const std::string& name, const std::string& given,
                    FormatRecord& record, std::int32_t& index, std::ostream& err) {
  NoPrinter noPrinter;
  JobMachine reading(devices.clock, devices.random, devices.disk, noPrinter);
  reading.NoticesTo(err);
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
  record = *found;
  index = static_cast<std::int32_t>(found - contents.records.begin());
  return exit_status::kDone;
}
