// kalvor2 print: one saved format printed as the screens would print it, with
// the choices given on the command line instead of asked.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/choice_options.h"
#include "cli/command_devices.h"
#include "cli/format_values.h"
#include "cli/options.h"
#include "cli/saved_format.h"
#include "print/class_set.h"
#include "print/version_code.h"
#include "records/job_settings.h"

struct Machine;

struct PrintOptions {
  FormatName name;
  // Two or more NAMEs: a review sheet with a section of each, in this order.
  std::vector<FormatName> names;
  std::optional<int> each;  // problems from each format of a review
  bool pagesGiven = false;
  bool escaped = false;  // NAME is written as list --tsv writes names
  std::int16_t pages = 1;
  bool missingNumber = false;
  bool mixedLeft = false;
  bool mixedRight = false;
  bool answers = true;
  std::optional<std::uint64_t> seed;  // none: drawn from the clock as the screens do
  // The seed was given as a version code: the job prints that version, its
  // code on its pages, as a class set of one.
  bool seedIsCode = false;
  JobSeed jobSeed;  // as read, with what a sheet code holds
  // The options that a sheet code settles, as far as they were given.
  GivenSheetSettings given;
  std::optional<int> versions;  // a class set of this many versions
  KeysPlace keys = KeysPlace::kAfter;
  std::optional<PageStyle> style;  // none: as KALVOR2.INI says
  // The format's own values instead of a NAME: printed, never saved.
  FormatValues values;
  std::string output;  // a PDF file instead of the printer of the settings
  bool force = false;  // --output may replace an existing file
  // Choices for this job; none: those of KALVOR2.INI.
  ChoiceOverrides choices;
  std::optional<AnswerStyle> answerStyle;
};

// The job's settings: those of KALVOR2.INI, with what the options set
// instead.
JobSettings JobSettingsFor(const PrintOptions& options, JobSettings defaults);

// The usage and option table of print, applied to into.
CommandUsage PrintUsage(PrintOptions& into);
// Takes NAME from the operands (or the NAMEs of a review), or the format's
// values without one; UsageError when there is neither, or both, or more
// NAMEs than a review takes, or a NAME twice.
void TakePrintOperands(const std::vector<std::string>& operands, PrintOptions& into);

// The printer a print job goes to: the PDF file of --output, else the one
// of the settings. The exit status: kDone with printer set, else the
// reason said on err.
int OpenJobPrinter(CommandLineDevices& devices, const PrintOptions& options,
                   std::optional<CommandLinePrinter>& printer, std::ostream& err);
// Runs a job on the printer (run prints it on an unattended machine with
// the job's settings) and reports as print does: the port's failure in its
// own words, or the files it made on out. Returns the exit status.
int RunJobOnPrinter(CommandLineDevices& devices, CommandLinePrinter& printer,
                    const JobSettings& job, std::ostream& out, std::ostream& err,
                    const std::function<void(Machine&)>& run);

// Prints the job of one format (options.name or options.values); several
// NAMEs are a review, printed by PrintReview (cli/review_command.h).
int PrintFormat(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err);
