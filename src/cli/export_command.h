// kalvor2 export: the problems of a saved format as questions for a learning
// platform (GIFT or Moodle XML), the same problems that print draws from the
// same seed, to standard output or a file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/choice_options.h"
#include "cli/command_devices.h"
#include "cli/options.h"
#include "cli/saved_format.h"
#include "export/quiz_questions.h"
#include "print/version_code.h"
#include "records/job_settings.h"

struct ExportOptions {
  FormatName name;
  // Two or more NAMEs: the questions of a review sheet of these formats.
  std::vector<FormatName> names;
  bool escaped = false;  // NAME is written as list --tsv writes names
  std::string to;        // "gift" or "moodle-xml"; empty until --to is given
  std::size_t questions = 20;
  // None: drawn from the clock as print does. A version code draws the
  // problems of that version.
  std::optional<std::uint64_t> seed;
  JobSeed jobSeed;  // as read, with what a sheet code holds
  // The form and the mixed sides of print, as far as they were given.
  GivenSheetSettings given;
  std::string output;  // empty: standard output
  bool force = false;  // --output may replace an existing file
  // Choices for the problems, as print takes them; none: those of KALVOR2.INI.
  ChoiceOverrides choices;
  MathStyle math = MathStyle::kTex;
  std::string category;  // UTF-8; empty: none
};

inline constexpr std::size_t kMostQuestions = 1000;

// The usage and option table of export, applied to into.
CommandUsage ExportUsage(ExportOptions& into);
// The categories of --category PATH, checked as Moodle splits them: at each
// "/" that has no "/" beside it ("//" is a slash within a name). UsageError
// when PATH is empty, is not UTF-8, holds a control character or has a
// blank name.
void CheckCategoryPath(const std::string& path);

// Takes NAME (or the NAMEs of a review) from the operands and checks that
// --to was given; UsageError otherwise.
void TakeExportOperands(const std::vector<std::string>& operands, ExportOptions& into);

// Writes the text of an export where the options say: standard output, or
// --output FILE (named on out when it became a file). The exit status.
int WriteExportText(CommandLineDevices& devices, const ExportOptions& options,
                    const std::string& text, std::ostream& out, std::ostream& err);

// Exports the problems of one format (options.name); several NAMEs are a
// review, exported by ExportReview (cli/review_command.h).
int ExportFormat(CommandLineDevices& devices, const ExportOptions& options, std::ostream& out,
                 std::ostream& err);
