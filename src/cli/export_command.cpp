#include "cli/export_command.h"

#include <exception>
#include <ostream>

#include "cli/saved_format.h"
#include "export/gift_format.h"
#include "export/moodle_xml.h"
#include "export/quiz_questions.h"
#include "generate/generate_problems.h"
#include "problems/problem_choices.h"
#include "problems/problem_core.h"
#include "records/machine.h"
#include "screen/shown_text.h"

CommandUsage ExportUsage(ExportOptions& into) {
  CommandUsage usage{
      "export",
      "NAME",
      "the problems of the saved format NAME as questions for Moodle, each with\n"
      "its exact answer; question k is problem k of print NAME with the same\n"
      "seed, counted page by page, row by row",
      {
          ChoiceOption(
              "--to", {"gift", "moodle-xml"},
              "gift or moodle-xml (required), as Moodle's question bank\n"
              "imports them",
              [&into](const std::string& to) { into.to = to; }, "F"),
          NumberOption("--questions", "N", 1, kMostQuestions, "a number from 1 to 1000",
                       "1 to 1000 questions (default 20)",
                       [&into](std::uint64_t n) { into.questions = static_cast<std::size_t>(n); }),
          SeedOption([&into](JobSeed seed) { into.seed = seed.seed; }),
          ValueOption("--output", "FILE", "write FILE instead of standard output",
                      [&into](const std::string& file) {
                        if (file.empty()) throw UsageError{"--output wants a file name"};
                        into.output = file;
                      }),
          Flag("--force", "let --output replace an existing file", [&into] { into.force = true; }),
          EscapedNameFlag(into.escaped),
      }};
  for (Option& option : ChoiceOptions(into.choices)) usage.options.push_back(option);
  return usage;
}

void TakeExportOperands(const std::vector<std::string>& operands, ExportOptions& into) {
  if (operands.empty()) throw UsageError{"export needs the NAME of a saved format"};
  if (operands.size() > 1) {
    throw UsageError{"export takes one NAME; " + Quoted(operands[1]) +
                     " is one too many (quote a name with blanks)"};
  }
  if (into.to.empty()) throw UsageError{"export needs --to gift or --to moodle-xml"};
  into.name = ResolveFormatName("export", operands[0], into.escaped);
}

int ExportFormat(CommandLineDevices& devices, const ExportOptions& options, std::ostream& out,
                 std::ostream& err) {
  WorksheetFormat format;
  if (const int status = FindSavedFormat(devices, options.name, format, err);
      status != exit_status::kDone) {
    return status;
  }
  if (!FormatCanBeDrawn(format)) {
    err << "kalvor2: the format " << Quoted(options.name.given)
        << " holds invalid ranges or layout and cannot be exported\n";
    return exit_status::kCannotDraw;
  }
  // The choices of print: KALVOR2.INI's, with what the options set instead.
  const std::optional<JobSettings> job = ReadJobSettings(devices, err);
  if (!job) return exit_status::kFailed;
  const ProblemChoices choices = WithOverrides(job->choices, options.choices);
  if (const std::string conflict = ChoicesConflict(format, choices); !conflict.empty()) {
    err << "kalvor2: the format " << Quoted(options.name.given)
        << " cannot be exported with these choices: " << conflict << "\n";
    return exit_status::kCannotDraw;
  }
  const std::uint64_t seed = options.seed ? *options.seed : SeedFromClock(devices.clock);
  Quiz quiz{format.name, TypeOf(format), seed,
            DrawQuizQuestions(format, options.questions, seed, devices.random, choices)};
  const std::string text = options.to == "gift" ? GiftText(quiz) : MoodleXmlText(quiz);
  err << "seed " << seed << "\n";
  if (options.output.empty()) {
    out << text;
    return exit_status::kDone;
  }
  try {
    if (!devices.writeFile(options.output, text, options.force)) {
      err << "kalvor2: " << Quoted(options.output) << " already exists (--force replaces it)\n";
      return exit_status::kFailed;
    }
  } catch (const std::exception& e) {
    err << "kalvor2: " << e.what() << "\n";
    return exit_status::kFailed;
  }
  out << ForOutput(options.output, devices.outputIsTerminal) << "\n";
  return exit_status::kDone;
}
