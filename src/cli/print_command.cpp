#include "cli/print_command.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "cli/headless.h"
#include "cli/review_command.h"
#include "cli/saved_format.h"
#include "formats/format_screens.h"
#include "generate/generate_problems.h"
#include "print/class_set.h"
#include "print/modern_job.h"
#include "print/print_worksheets.h"
#include "print/review_job.h"
#include "print/version_code.h"
#include "problems/job_problems.h"
#include "problems/job_refusal.h"
#include "records/failure.h"
#include "screen/shown_text.h"
#include "screen/text.h"

JobSettings JobSettingsFor(const PrintOptions& options, JobSettings defaults) {
  JobSettings job = defaults;
  job.choices = WithOverrides(job.choices, options.choices);
  if (options.answerStyle) job.answers = *options.answerStyle;
  if (options.style) job.style = *options.style;
  return job;
}

CommandUsage PrintUsage(PrintOptions& into) {
  CommandUsage usage{
      "print",
      "NAME",
      "the saved format NAME on the printer of KALVOR2.INI, worksheet pages and\n"
      "then the answer sheet, as the screens print it; without NAME, the format\n"
      "that --type, --across, --down, --digits and --ranges give (not saved);\n"
      "with 2 to 8 NAMEs, a review sheet (--style modern) of --each N of each",
      {
          NumberOption("--pages", "N", 1, 5, "a number from 1 to 5", "1 to 5 pages (default 1)",
                       [&into](std::uint64_t n) {
                         into.pages = static_cast<std::int16_t>(n);
                         into.given.pages = into.pages;
                         into.pagesGiven = true;
                       }),
          ChoiceOption(
              "--form", {"plain", "missing"},
              "plain (default) or missing (the missing-number form)",
              [&into](const std::string& form) {
                into.missingNumber = form == "missing";
                into.given.missingNumber = into.missingNumber;
              },
              "F"),
          ChoiceOption(
              "--mixed", {"none", "left", "right", "both"},
              "improper fractions as mixed fractions on the left, the\n"
              "right or both sides (default none)",
              [&into](const std::string& mixed) {
                into.mixedLeft = mixed == "left" || mixed == "both";
                into.mixedRight = mixed == "right" || mixed == "both";
                into.given.mixed = std::make_pair(into.mixedLeft, into.mixedRight);
              },
              "M"),
          Flag("--no-answers", "no answer sheet", [&into] { into.answers = false; }),
          SeedOption([&into](JobSeed seed) {
            into.seed = seed.seed;
            into.seedIsCode = seed.isCode;
            into.jobSeed = std::move(seed);
          }),
          NumberOption("--each", "N", 1, kMostEach, "a number from 1 to 40",
                       "a review of several NAMEs: N problems from each\n"
                       "(1 to 40, default 5)",
                       [&into](std::uint64_t n) { into.each = static_cast<int>(n); }),
          NumberOption("--versions", "N", 1, kMostVersions,
                       "a number from 1 to " + std::to_string(kMostVersions),
                       "a class set: N versions (1 to 99), each with its own\n"
                       "problems and its code on every page, in one document",
                       [&into](std::uint64_t n) { into.versions = static_cast<int>(n); }),
          ChoiceOption(
              "--keys", {"after", "end"},
              "after (default): each version's answers behind it, the\n"
              "next version on a new sheet; end: all answers at the end",
              [&into](const std::string& keys) {
                into.keys = keys == "after" ? KeysPlace::kAfter : KeysPlace::kEnd;
              },
              "K"),
          ChoiceOption(
              "--style", {"classic", "modern"},
              "classic (80-column pages) or modern (typeset pages);\n"
              "default: style in KALVOR2.INI, else classic",
              [&into](const std::string& style) {
                into.style = style == "classic" ? PageStyle::kClassic : PageStyle::kModern;
              },
              "S"),
          ValueOption("--output", "FILE",
                      "the job as the PDF file FILE, whatever the printer of the\n"
                      "settings",
                      [&into](const std::string& file) {
                        if (file.empty()) throw UsageError{"--output wants a file name"};
                        into.output = file;
                      }),
          Flag("--force", "let --output replace an existing file", [&into] { into.force = true; }),
          EscapedNameFlag(into.escaped),
          ChoiceOption(
              "--answers", {"worked", "plain"},
              "the working of every problem, or the plain answer\n"
              "sheet (default: KALVOR2.INI, else plain)",
              [&into](const std::string& word) {
                into.answerStyle = word == "worked" ? AnswerStyle::kWorked : AnswerStyle::kPlain;
              },
              "A"),
      }};
  // The problem choices stand before --answers, as the usage lists them.
  const std::vector<Option> choices = ChoiceOptions(into.choices);
  usage.options.insert(usage.options.end() - 1, choices.begin(), choices.end());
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
  if (operands.size() > static_cast<std::size_t>(kMostReviewFormats)) {
    throw UsageError{"print takes one NAME, or 2 to " + std::to_string(kMostReviewFormats) +
                     " for a review sheet; " + Quoted(operands[kMostReviewFormats]) +
                     " is one too many (quote a name with blanks)"};
  }
  into.name = ResolveFormatName("print", operands[0], into.escaped);
  if (operands.size() == 1) {
    if (into.each) throw UsageError{"--each is for a review sheet of 2 or more NAMEs"};
    return;
  }
  for (const std::string& operand : operands) {
    FormatName name = ResolveFormatName("print", operand, into.escaped);
    for (const FormatName& earlier : into.names) {
      if (earlier.name == name.name) {
        throw UsageError{"a review sheet takes each format once; " + Quoted(operand) +
                         " is given twice"};
      }
    }
    into.names.push_back(std::move(name));
  }
}

int OpenJobPrinter(CommandLineDevices& devices, const PrintOptions& options,
                   std::optional<CommandLinePrinter>& printer, std::ostream& err) {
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
  } catch (const OutputRefusal& e) {
    err << "kalvor2: " << ForPerson(e.what()) << "\n";
    return exit_status::kUsage;
  } catch (const std::exception& e) {
    err << "kalvor2: " << e.what() << "\n";
    return exit_status::kFailed;
  }

  return exit_status::kDone;
}

int RunJobOnPrinter(CommandLineDevices& devices, CommandLinePrinter& printer,
                    const JobSettings& job, std::ostream& out, std::ostream& err,
                    const std::function<void(Machine&)>& run) {
  const std::size_t troublesBefore = printer.troubles ? printer.troubles().size() : 0;
  JobPrinter port(printer.port);
  JobMachine printing(devices.clock, devices.random, devices.disk, port);
  printing.NoticesTo(err);
  printing.m.jobSettings = job;
  int code = 0;
  try {
    run(printing.m);
    port.Complete();
  } catch (const Failure& failure) {
    code = failure.code;
  }
  if (port.FailureCode() != 0) code = port.FailureCode();
  if (code != 0) {
    port.CancelJob();
    // The port's own words say why, as the screens say it at their end;
    // without them the printer is named.
    std::string why;
    const std::vector<std::string> troubles =
        printer.troubles ? printer.troubles() : std::vector<std::string>();
    for (std::size_t i = troublesBefore; i < troubles.size(); ++i) {
      why += (why.empty() ? "" : "; ") + troubles[i];
    }
    err << "kalvor2: " << FailureWords(code) << " (code " << code
        << "): " << ForPerson(why.empty() ? printer.name : why) << "\n";
    return exit_status::kFailed;
  }
  if (printer.filesMade) {
    const std::vector<std::string> paths = printer.filesMade();
    for (const std::string& path : paths) out << ForOutput(path, devices.outputIsTerminal) << "\n";
    if (!WroteOutput(out, err)) {
      // The job itself is done: its file is named where a person reads.
      for (const std::string& path : paths)
        err << "kalvor2: printed to " << ForPerson(path) << "\n";
      return exit_status::kFailed;
    }
  }
  return exit_status::kDone;
}

int PrintFormat(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err) {
  if (!options.names.empty()) return PrintReview(devices, options, out, err);
  if (options.jobSeed.sheet && options.jobSeed.sheet->settings.review) {
    err << "kalvor2: --seed " << options.jobSeed.code
        << " is the code of a review sheet: give its formats in order, with --style modern and "
           "its --each\n";
    return exit_status::kUsage;
  }
  // A sheet code settles what it holds; an option may only agree with it.
  const std::optional<SheetCode>& sheet = options.jobSeed.sheet;
  GivenSheetSettings asked = options.given;
  asked.choices = options.choices;
  if (const std::string contradiction = CodeContradiction(options.jobSeed, asked);
      !contradiction.empty()) {
    err << "kalvor2: " << contradiction << "\n";
    return exit_status::kUsage;
  }
  const std::int16_t pages = sheet ? sheet->settings.pages : options.pages;
  const bool missingNumber = sheet ? sheet->settings.missingNumber : options.missingNumber;
  const bool mixedLeft = sheet ? sheet->settings.mixedLeft : options.mixedLeft;
  const bool mixedRight = sheet ? sheet->settings.mixedRight : options.mixedRight;

  WorksheetFormat format;
  if (options.values.AnyGiven()) {
    format = FormatFromValues(options.values);
  } else if (const int status = FindSavedFormat(devices, options.name, format, err);
             status != exit_status::kDone) {
    return status;
  }
  // What the messages call the format.
  const std::string given =
      options.values.AnyGiven() ? std::string("of the values") : Quoted(options.name.given);
  // The check of the view's F10 and of generation.
  if (const std::optional<JobRefusal> refusal = JobRefusalOf(format)) {
    err << "kalvor2: " << refusal->Sentence("the format " + given, "printed") << "\n";
    return exit_status::kCannotDraw;
  }
  if (sheet && FormatCheck(format) != sheet->formatCheck) {
    err << "kalvor2: the format " << given << " has changed since the code " << options.jobSeed.code
        << " was printed (its type, layout, digits or ranges differ): the code cannot print its "
           "sheet again\n";
    return exit_status::kCannotDraw;
  }
  if (missingNumber && !MissingNumberFormOffered(format)) {
    err << "kalvor2: --form missing is not offered for "
        << (options.values.AnyGiven() ? std::string("this format") : given)
        << " (a Comparison, or 5 across with a two-digit number)\n";
    return exit_status::kUsage;
  }

  const std::optional<JobSettings> defaults = ReadJobSettings(devices, err);
  if (!defaults) return exit_status::kFailed;
  JobSettings job = JobSettingsFor(options, *defaults);
  // The code's choices, whatever KALVOR2.INI says.
  if (sheet) job.choices = ChoicesOfSheet(sheet->settings);
  // Every version of the job has all its pages' problems distinct, or none
  // is printed.
  const auto wanted = static_cast<std::uint64_t>(pages) *
                      static_cast<std::uint64_t>(format.acrossCount * format.downCount);
  if (const std::optional<JobRefusal> refusal = JobRefusalOf(format, job.choices, wanted)) {
    err << "kalvor2: " << refusal->Sentence("the format " + given, "printed") << "\n";
    return exit_status::kCannotDraw;
  }

  std::optional<CommandLinePrinter> printer;
  if (const int status = OpenJobPrinter(devices, options, printer, err);
      status != exit_status::kDone) {
    return status;
  }

  const std::uint64_t seed = options.seed ? *options.seed : SeedFromClock(devices.clock);
  const JobLook choices{
      .missingNumber = missingNumber,
      .mixedLeft = mixedLeft,
      .mixedRight = mixedRight,
      .answers = options.answers ? AnswerSheetChoice::kPrint : AnswerSheetChoice::kSkip,
      .answerStyle = job.answers,
  };

  return RunJobOnPrinter(devices, *printer, job, out, err, [&](Machine& m) {
    if (ModernFallsBackToClassic(m)) {
      err << "kalvor2: modern pages need the pdf or cups printer: " << printer->name
          << " prints the classic pages\n";
    }
    // Printed as from the format view, which is where the screens print a
    // saved format. A version code, and only a code, prints as a class set:
    // a numeric seed prints exactly the job it always printed.
    if (!options.versions && !options.seedIsCode) {
      const ProblemSet problems = DrawJobProblems(format, pages, seed, devices.random, job.choices);
      err << "seed " << seed << "\n";
      err.flush();
      RunPrintJob(m, format, problems, kFormatViewPrinting, choices);
    } else {
      const int count = options.versions.value_or(1);
      const auto draw = [&](std::uint64_t versionSeed) {
        return DrawJobProblems(format, pages, versionSeed, devices.random, job.choices);
      };
      // A six-character code follows on with the codes of its own kind;
      // every other set gets sheet codes, which hold what it was drawn with.
      const ClassSet set =
          options.seedIsCode && !sheet
              ? DrawClassSet(seed, count, draw)
              : DrawSheetClassSet(sheet ? SheetCodes(*sheet)
                                        : SheetCodes(seed,
                                                     SettingsOfJob(job.choices, missingNumber,
                                                                   mixedLeft, mixedRight, pages),
                                                     FormatCheck(format)),
                                  count, draw);
      for (const ClassVersion& v : set.versions) err << "seed " << v.problems.seed << "\n";
      if (set.distinct < count) {
        err << "kalvor2: the ranges of " << given << " allow too few problems for " << count
            << " different versions: " << set.distinct
            << (set.distinct == 1 ? " differs" : " differ") << ", the others repeat them\n";
      }
      err.flush();
      RunClassSet(m, format, set, kFormatViewPrinting, choices, options.keys);
    }
  });
}
