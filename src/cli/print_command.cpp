#include "cli/print_command.h"

#include <exception>
#include <ostream>

#include "cli/headless.h"
#include "cli/list_command.h"
#include "cli/saved_format.h"
#include "formats/format_screens.h"
#include "generate/generate_problems.h"
#include "print/print_worksheets.h"
#include "problems/problem_core.h"
#include "records/failure.h"
#include "screen/text_screen.h"

CommandUsage PrintUsage(PrintOptions& into) {
  CommandUsage usage{
      "print",
      "NAME",
      "the saved format NAME on the printer of KALVOR2.INI, worksheet pages and\n"
      "then the answer sheet, as the screens print it; without NAME, the format\n"
      "that --type, --across, --down, --digits and --ranges give (not saved)",
      {
          NumberOption("--pages", "N", 1, 5, "a number from 1 to 5", "1 to 5 pages (default 1)",
                       [&into](std::uint64_t n) { into.pages = static_cast<std::int16_t>(n); }),
          ChoiceOption(
              "--form", {"plain", "missing"},
              "plain (default) or missing (the missing-number form)",
              [&into](const std::string& form) { into.missingNumber = form == "missing"; }, "F"),
          ChoiceOption(
              "--mixed", {"none", "left", "right", "both"},
              "improper fractions as mixed fractions on the left, the\n"
              "right or both sides (default none)",
              [&into](const std::string& mixed) {
                into.mixedLeft = mixed == "left" || mixed == "both";
                into.mixedRight = mixed == "right" || mixed == "both";
              },
              "M"),
          Flag("--no-answers", "no answer sheet", [&into] { into.answers = false; }),
          NumberOption("--seed", "S", 0, UINT64_MAX, "a whole number",
                       "draw the problems of an earlier job again",
                       [&into](std::uint64_t seed) { into.seed = seed; }),
          ValueOption("--output", "FILE",
                      "the job as the PDF file FILE, whatever the printer of the\n"
                      "settings",
                      [&into](const std::string& file) {
                        if (file.empty()) throw UsageError{"--output wants a file name"};
                        into.output = file;
                      }),
          Flag("--force", "let --output replace an existing file", [&into] { into.force = true; }),
      }};
  // Without NAME: a format of these values, printed and not saved.
  for (Option& option : FormatValueOptions(into.values)) usage.options.push_back(option);
  usage.operands = "[NAME]";
  return usage;
}

void TakePrintOperands(const std::vector<std::string>& operands, PrintOptions& into) {
  if (into.values.AnyGiven()) {
    if (!operands.empty()) {
      throw UsageError{"print takes a NAME or the format's values (--type ...), not both"};
    }
    return;
  }
  if (operands.empty()) throw UsageError{"print needs the NAME of a saved format"};
  if (operands.size() > 1) {
    throw UsageError{"print takes one NAME; " + Quoted(operands[1]) +
                     " is one too many (quote a name with blanks)"};
  }
  into.name = operands[0];
}

int PrintFormat(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err) {
  WorksheetFormat format;
  if (options.values.AnyGiven()) {
    format = FormatFromValues(options.values);
  } else if (const int status = FindSavedFormat(devices.disk, options.name, format, err);
             status != exit_status::kDone) {
    return status;
  }
  // The check of the view's F10 and of generation.
  if (!FormatCanBeDrawn(format)) {
    err << "kalvor2: the format " << Quoted(options.name)
        << " holds invalid ranges or layout and cannot be printed\n";
    return exit_status::kCannotDraw;
  }
  if (options.missingNumber && !MissingNumberFormOffered(format)) {
    err << "kalvor2: --form missing is not offered for "
        << (options.values.AnyGiven() ? std::string("this format") : Quoted(options.name))
        << " (a Comparison, or 5 across with a two-digit number)\n";
    return exit_status::kUsage;
  }

  std::optional<CommandLinePrinter> printer;
  try {
    if (options.output.empty()) {
      printer.emplace(devices.printer());
    } else {
      std::optional<CommandLinePrinter> file = devices.pdfFile(options.output, options.force);
      if (!file) {
        err << "kalvor2: " << Quoted(options.output) << " already exists (--force replaces it)\n";
        return exit_status::kFailed;
      }
      printer.emplace(*file);
    }
  } catch (const std::exception& e) {
    err << "kalvor2: " << e.what() << "\n";
    return exit_status::kFailed;
  }

  const std::uint64_t seed = options.seed ? *options.seed : SeedFromClock(devices.clock);
  const ProblemSet problems = DrawJobProblems(format, options.pages, seed, devices.random);
  const PrintChoices choices{
      .missingNumber = options.missingNumber,
      .mixedLeft = options.mixedLeft,
      .mixedRight = options.mixedRight,
      .answers = options.answers ? AnswerSheetChoice::kPrint : AnswerSheetChoice::kSkip,
  };

  TextScreen screen;
  EscKeyboard keyboard;
  NoDisplay display;
  FailureRecordingPrinter port(printer->port);
  Machine m{screen, keyboard, display, devices.clock, devices.random, devices.disk, port};
  err << "seed " << seed << "\n";
  err.flush();
  int ended = 0;
  try {
    // Printed as from the format view, which is where the screens print a
    // saved format; its dialogs are answered with Esc.
    RunPrintJob(m, format, problems, kFormatViewPrinting, choices);
  } catch (const ProgramEnd& end) {
    ended = end.code;
  }
  const int code = port.FailureCode() != 0 ? port.FailureCode() : ended;
  if (code != 0) {
    port.CancelJob();
    err << "kalvor2: " << FailureWords(code) << " (code " << code << "): " << printer->name << "\n";
    return exit_status::kFailed;
  }
  if (printer->filesMade) {
    for (const std::string& path : printer->filesMade()) out << path << "\n";
  }
  return exit_status::kDone;
}
