/*
 * Turns the export command's arguments into an ExportOptions and that into quiz text. ExportUsage
 * binds each option to a field of the options record. TakeExportOperands then reads NAME, or the
 * NAMEs of a review, and insists on --to. ExportFormat checks the seed's sheet code, the saved
 * format and the problem choices against one another before drawing the questions, and hands the
 * text to WriteExportText. A failure either throws UsageError or returns an exit status with one
 * line on err.
 */
#include "cli/export_command.h"

#include <exception>
#include <ostream>

#include "cli/exit_status.h"
#include "cli/job_settings_reader.h"
#include "cli/saved_format.h"
#include "export/gift_format.h"
#include "export/moodle_xml.h"
#include "export/quiz_questions.h"
#include "generate/generate_problems.h"
#include "print/print_worksheets.h"
#include "print/review_job.h"
#include "print/version_code.h"
#include "problems/job_refusal.h"
#include "records/machine.h"
#include "screen/shown_text.h"
#include "screen/text.h"

CommandUsage ExportUsage(ExportOptions& into) {
  CommandUsage usage{
      "export",
      "NAME",
      "the problems of the saved format NAME as questions for Moodle, each with\n"
      "its exact answer; question k is problem k of print NAME with the same\n"
      "seed, counted page by page, row by row; with 2 to 8 NAMEs, those of\n"
      "their review sheet (print NAME NAME ... --each N), a category each",
      {
          ChoiceOption(
              "--to", {"gift", "moodle-xml"},
              "gift or moodle-xml (required), as Moodle's question bank\n"
              "imports them",
              [&into](const std::string& to) { into.to = to; }, "F"),
          NumberOption("--questions", "N", 1, kMostQuestions, "a number from 1 to 1000",
                       "1 to 1000 questions (default 20)",
                       [&into](std::uint64_t n) { into.questions = static_cast<std::size_t>(n); }),
          FormOption("plain (default) or missing: the missing numerator asked,\n"
                     "as print --form missing shows the problems",
                     [&into](bool missingNumber) { into.given.missingNumber = missingNumber; }),
          MixedOption(
              "improper fractions in the questions as mixed numbers on\n"
              "the left, the right or both sides, as print --mixed",
              [&into](bool left, bool right) { into.given.mixed = std::make_pair(left, right); }),
          SeedOption([&into](JobSeed seed) {
            // Both fields are kept: seed is the number the problems are drawn from, while jobSeed
            // keeps what was read, with any sheet code, for ExportFormat to check against the
            // other options.
            into.seed = seed.seed;
            into.jobSeed = std::move(seed);
          }),
          OutputOption(into.output, "write FILE instead of standard output"),
          ForceFlag(into.force),
          ChoiceOption(
              "--math", {"tex", "text"},
              "tex (default): fractions typeset by Moodle's MathJax;\n"
              "text: written 3/7 as on the sheet",
              [&into](const std::string& math) {
                // Only "tex" gives kTex; every other value gives kText.
                into.math = math == "tex" ? MathStyle::kTex : MathStyle::kText;
              },
              "M"),
          ValueOption("--category", "PATH",
                      "the questions into the category PATH under the course's\n"
                      "default category (a/b: b within a)",
                      [&into](const std::string& path) {
                        // The path is checked before it is stored, so a bad path throws while the
                        // options are read and category is left as it was.
                        CheckCategoryPath(path);
                        into.category = path;
                      }),
          EscapedNameFlag(into.escaped),
      }};
  // The shared problem choices come after export's own options, bound to into.choices, which
  // ExportFormat lays over the KALVOR2.INI choices when no sheet code settles them.
  for (Option& option : ChoiceOptions(into.choices)) usage.options.push_back(option);
  return usage;
}

void CheckCategoryPath(const std::string& path) {
  if (path.empty()) throw UsageError{"--category wants a category name"};
  if (ForPerson(path) != path) {
    throw UsageError{"--category wants UTF-8 text without control characters, not " + Quoted(path)};
  }
  std::string name;
  // The loop runs one past the end so that the last name is checked too. A '/' cuts only when
  // neither neighbour is '/': "a//b/c" cuts once, giving "a//b" and "c"; "/a" and "a/" each leave
  // an empty name on one side and fail.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const bool cut = i == path.size() || (path[i] == '/' && (i == 0 || path[i - 1] != '/') &&
                                          (i + 1 == path.size() || path[i + 1] != '/'));
    if (!cut) {
      name += path[i];
      continue;
    }
    // A name of blanks alone fails like an empty one; doubled slashes stay in name, so "//" by
    // itself passes as one name.
    if (TrimBlanks(name).empty()) {
      throw UsageError{"--category wants a name on each side of every \"/\", not " + Quoted(path)};
    }
    name.clear();
  }
}

void TakeExportOperands(const std::vector<std::string>& operands, ExportOptions& into) {
  if (operands.empty()) throw UsageError{"export needs the NAME of a saved format"};
  // With too many operands the message quotes the first one past the limit.
  if (operands.size() > static_cast<std::size_t>(kMostReviewFormats)) {
    throw UsageError{"export takes one NAME, or 2 to " + std::to_string(kMostReviewFormats) +
                     " for a review; " + Quoted(operands[kMostReviewFormats]) +
                     " is one too many (quote a name with blanks)"};
  }
  // --to is checked only after the operand count, so a missing NAME or a surplus one is reported
  // first.
  if (into.to.empty()) throw UsageError{"export needs --to gift or --to moodle-xml"};
  into.name = ResolveFormatName("export", operands[0], into.escaped);
  // One NAME: names stays empty and ExportFormat works from name alone.
  if (operands.size() == 1) return;
  // For a review every operand, the first included, is resolved again into names, so names[0]
  // matches name. Duplicates are compared by the resolved name field, not by the text as typed.
  for (const std::string& operand : operands) {
    FormatName name = ResolveFormatName("export", operand, into.escaped);
    for (const FormatName& earlier : into.names) {
      if (earlier.name == name.name) {
        throw UsageError{"a review takes each format once; " + Quoted(operand) + " is given twice"};
      }
    }
    into.names.push_back(std::move(name));
  }
}

int ExportFormat(CommandLineDevices& devices, const ExportOptions& options, std::ostream& out,
                 std::ostream& err) {
  // A sheet code settles the choices, as for print; the questions are the
  // problems of its sheet.
  const std::optional<SheetCode>& sheet = options.jobSeed.sheet;
  GivenSheetSettings asked = options.given;
  asked.choices = options.choices;
  // The sheet code must agree with the form, mixed sides and choices given as options; a
  // contradiction is reported with its own message as kUsage.
  if (const std::string contradiction = CodeContradiction(options.jobSeed, asked);
      !contradiction.empty()) {
    err << "kalvor2: " << contradiction << "\n";
    return exit_status::kUsage;
  }
  // A review code is refused here because a review goes through the several-NAME path, with
  // --questions in place of --each.
  if (sheet && sheet->settings.review) {
    throw UsageError{"--seed " + options.jobSeed.code +
                     " is the code of a review: give its formats in order, with --questions as "
                     "its --each"};
  }
  // The look of the sheet: the code's, else the options'.
  JobLook form;
  if (sheet) {
    form = {sheet->settings.missingNumber, sheet->settings.mixedLeft, sheet->settings.mixedRight};
  } else {
    form.missingNumber = options.given.missingNumber.value_or(false);
    // Without a code, --mixed applies only to the plain form; with --form missing both sides keep
    // JobLook's defaults.
    if (options.given.mixed && !form.missingNumber) {
      form.mixedLeft = options.given.mixed->first;
      form.mixedRight = options.given.mixed->second;
    }
  }
  // The checks run from the format alone to the format with its choices: lookup, refusals of the
  // format itself, a format changed since the seed's version, the missing form, and, only after
  // KALVOR2.INI is read, the refusal that depends on the choices and the number of questions.
  WorksheetFormat format;
  if (const int status = FindSavedFormat(devices, options.name, format, err);
      status != exit_status::kDone) {
    return status;
  }
  const std::string called = "the format " + Quoted(options.name.given);
  if (const std::optional<JobRefusal> refusal = JobRefusalOf(format)) {
    return SayJobRefusal(*refusal, called, "exported", err);
  }
  if (const int status =
          RefuseChangedFormat(format, options.jobSeed, Quoted(options.name.given), "draw", err);
      status != exit_status::kDone) {
    return status;
  }
  if (const int status =
          RefuseMissingForm(format, form.missingNumber, Quoted(options.name.given), err);
      status != exit_status::kDone) {
    return status;
  }
  // The choices of print: KALVOR2.INI's, with what the options set instead,
  // or those of the code.
  const std::optional<JobSettings> job = ReadJobSettings(devices, err);
  // Job settings that cannot be read end the export with kFailed; ReadJobSettings is given err for
  // its message.
  if (!job) return exit_status::kFailed;
  const ProblemChoices choices =
      sheet ? ChoicesOfSheet(sheet->settings) : WithOverrides(job->choices, options.choices);
  if (const std::optional<JobRefusal> refusal = JobRefusalOf(format, choices, options.questions)) {
    return SayJobRefusal(*refusal, called, "exported", err);
  }
  // Without --seed each run draws from the clock; giving back the seed printed on err draws the
  // same questions again.
  const std::uint64_t seed = options.seed ? *options.seed : SeedFromClock(devices.clock);
  Quiz quiz{
      format.name,  TypeOf(format),
      seed,         DrawQuizQuestions(format, options.questions, seed, devices.random, choices),
      options.math, options.category,
      form};
  const std::string text = options.to == "gift" ? GiftText(quiz) : MoodleXmlText(quiz);
  // The seed goes to err so that out holds only the questions. It is printed before the text is
  // written, so it appears even when writing the file fails.
  err << "seed " << seed << "\n";
  return WriteExportText(devices, options, text, out, err);
}

int WriteExportText(CommandLineDevices& devices, const ExportOptions& options,
                    const std::string& text, std::ostream& out, std::ostream& err) {
  if (options.output.empty()) {
    out << text;
    return exit_status::kDone;
  }
  OutputOutcome outcome = OutputOutcome::kExists;
  try {
    outcome = devices.writeFile(options.output, text, options.force);
  } catch (const OutputRefusal& e) {
    err << "kalvor2: " << ForPerson(e.what()) << "\n";
    return exit_status::kUsage;
  } catch (const std::exception& e) {
    err << "kalvor2: " << ForPerson(e.what()) << "\n";
    return exit_status::kFailed;
  }
  // An existing file without --force ends with kFailed, not kUsage.
  if (outcome == OutputOutcome::kExists) {
    err << "kalvor2: " << Quoted(options.output) << " already exists (--force replaces it)\n";
    return exit_status::kFailed;
  }
  // Written into a stream, standard output may be that stream: nothing more
  // goes there.
  if (outcome == OutputOutcome::kMade) {
    out << ForOutput(options.output, devices.outputIsTerminal) << "\n";
  }
  return exit_status::kDone;
}
