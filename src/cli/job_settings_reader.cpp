/*
 * Without a reader the defaults are used; an exception from the reader puts its message on err and
 * returns std::nullopt.
 */
#include "cli/job_settings_reader.h"

#include <exception>
#include <ostream>

std::optional<JobSettings> ReadJobSettings(CommandLineDevices& devices, std::ostream& err) {
  if (!devices.jobSettings) return JobSettings{};
  try {
    return devices.jobSettings();
  } catch (const std::exception& e) {
    err << "kalvor2: " << e.what() << "\n";
    return std::nullopt;
  }
}
