// The settings of a job (KALVOR2.INI) as print, export and the review read
// them, once they are about to draw.
#pragma once

#include <iosfwd>
#include <optional>

#include "cli/command_devices.h"
#include "records/job_settings.h"

// The job settings of KALVOR2.INI as a command about to print reads them (the
// defaults when devices has no reader); std::nullopt, with the reason on
// err, when they cannot be read.
std::optional<JobSettings> ReadJobSettings(CommandLineDevices& devices, std::ostream& err);
