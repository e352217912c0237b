#include "cli/print_command.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "cli/exit_status.h"
#include "cli/headless.h"
#include "cli/job_settings_reader.h"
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
          FormOption("plain (default) or missing (the missing-number form)",
                     [&into](bool missingNumber) {
                       into.missingNumber = missingNumber;
                       into.given.missingNumber = missingNumber;
                     }),
          MixedOption("improper fractions as mixed fractions on the left, the\n"
                      "right or both sides (default none)",
                      [&into](bool left, bool right) {
                        into.mixedLeft = left;
                        into.mixedRight = right;
                        into.given.mixed = std::make_pair(left, right);
                      }),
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
          OutputOption(into.output,
                       "the job as the PDF file FILE, whatever the printer of the\n"
                       "settings"),
          ForceFlag(into.force),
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

namespace {

// One format's job as the options and a sheet code settle it, before
// anything is opened.
struct PrintPlan {
  WorksheetFormat format;
  // What the messages call the format: its NAME as given, or "of the values".
  std::string called;
  // The pages and the look: the code's, else the options'.
  std::int16_t pages = 1;
  bool missingNumber = false;
  bool mixedLeft = false;
  bool mixedRight = false;
  JobSettings job;
};

// A sheet code settles what it holds: it must be the code of a sheet of one
// format, and an option may only agree with it. Else a usage error.
int RefuseSheetCode(const PrintOptions& options, std::ostream& err) {
  if (options.jobSeed.sheet && options.jobSeed.sheet->settings.review) {
    err << "kalvor2: --seed " << options.jobSeed.code
        << " is the code of a review sheet: give its formats in order, with --style modern and "
           "its --each\n";
    return exit_status::kUsage;
  }
  GivenSheetSettings asked = options.given;
  asked.choices = options.choices;
  if (const std::string contradiction = CodeContradiction(options.jobSeed, asked);
      !contradiction.empty()) {
    err << "kalvor2: " << contradiction << "\n";
    return exit_status::kUsage;
  }
  return exit_status::kDone;
}

// The pages and the look the job prints, which a code holds.
void SettleSheet(const PrintOptions& options, PrintPlan& plan) {
  const std::optional<SheetCode>& sheet = options.jobSeed.sheet;
  plan.pages = sheet ? sheet->settings.pages : options.pages;
  plan.missingNumber = sheet ? sheet->settings.missingNumber : options.missingNumber;
  plan.mixedLeft = sheet ? sheet->settings.mixedLeft : options.mixedLeft;
  plan.mixedRight = sheet ? sheet->settings.mixedRight : options.mixedRight;
}

// The saved format of NAME, or the one of the values. The exit status:
// kDone with the format, else the failure said on err.
int FindFormatToPrint(CommandLineDevices& devices, const PrintOptions& options, PrintPlan& plan,
                      std::ostream& err) {
  if (options.values.AnyGiven()) {
    plan.format = FormatFromValues(options.values);
    plan.called = "of the values";
    return exit_status::kDone;
  }
  plan.called = Quoted(options.name.given);
  return FindSavedFormat(devices, options.name, plan.format, err);
}

// The format itself refused, before the settings are read: one no
// worksheet can be drawn from (the check of the view's F10 and of
// generation), one changed since its code was printed, a form the screens
// would not offer for it.
int RefuseFormat(const PrintOptions& options, const PrintPlan& plan, std::ostream& err) {
  if (const std::optional<JobRefusal> refusal = JobRefusalOf(plan.format)) {
    return SayJobRefusal(*refusal, "the format " + plan.called, "printed", err);
  }
  if (const int status =
          RefuseChangedFormat(plan.format, options.jobSeed, plan.called, "print", err);
      status != exit_status::kDone) {
    return status;
  }
  return RefuseMissingForm(plan.format, plan.missingNumber,
                           options.values.AnyGiven() ? std::string("this format") : plan.called,
                           err);
}

// The job's settings: KALVOR2.INI's with what the options set instead, and
// a code's choices whatever either says; refused when they cannot be read
// or the format cannot keep them for every problem of a version, distinct
// where asked.
int SettleJobSettings(CommandLineDevices& devices, const PrintOptions& options, PrintPlan& plan,
                      std::ostream& err) {
  const std::optional<JobSettings> defaults = ReadJobSettings(devices, err);
  if (!defaults) return exit_status::kFailed;
  plan.job = JobSettingsFor(options, *defaults);
  if (options.jobSeed.sheet) plan.job.choices = ChoicesOfSheet(options.jobSeed.sheet->settings);
  const auto wanted = static_cast<std::uint64_t>(plan.pages) *
                      static_cast<std::uint64_t>(plan.format.acrossCount * plan.format.downCount);
  if (const std::optional<JobRefusal> refusal =
          JobRefusalOf(plan.format, plan.job.choices, wanted)) {
    return SayJobRefusal(*refusal, "the format " + plan.called, "printed", err);
  }
  return exit_status::kDone;
}

// The look of every page of the job.
JobLook LookOf(const PrintOptions& options, const PrintPlan& plan) {
  return {
      .missingNumber = plan.missingNumber,
      .mixedLeft = plan.mixedLeft,
      .mixedRight = plan.mixedRight,
      .answers = options.answers ? AnswerSheetChoice::kPrint : AnswerSheetChoice::kSkip,
      .answerStyle = plan.job.answers,
  };
}

// One job of the problems drawn from seed, said on err.
void PrintOneJob(Machine& m, RandomSource& random, const PrintPlan& plan, std::uint64_t seed,
                 const JobLook& look, std::ostream& err) {
  const ProblemSet problems =
      DrawJobProblems(plan.format, plan.pages, seed, random, plan.job.choices);
  err << "seed " << seed << "\n";
  err.flush();
  RunPrintJob(m, plan.format, problems, kFormatViewPrinting, look);
}

// A class set of --versions (one for a code), each version's seed said on
// err, and a warning when the ranges allow fewer different versions.
void PrintClassSet(Machine& m, RandomSource& random, const PrintOptions& options,
                   const PrintPlan& plan, std::uint64_t seed, const JobLook& look,
                   std::ostream& err) {
  const std::optional<SheetCode>& sheet = options.jobSeed.sheet;
  const int count = options.versions.value_or(1);
  const auto draw = [&](std::uint64_t versionSeed) {
    return DrawJobProblems(plan.format, plan.pages, versionSeed, random, plan.job.choices);
  };
  // A six-character code follows on with the codes of its own kind; every
  // other set gets sheet codes, which hold what it was drawn with.
  const ClassSet set =
      options.seedIsCode && !sheet
          ? DrawClassSet(seed, count, draw)
          : DrawSheetClassSet(
                sheet ? SheetCodes(*sheet)
                      : SheetCodes(seed,
                                   SettingsOfJob(plan.job.choices, plan.missingNumber,
                                                 plan.mixedLeft, plan.mixedRight, plan.pages),
                                   FormatCheck(plan.format)),
                count, draw);
  for (const ClassVersion& v : set.versions) err << "seed " << v.problems.seed << "\n";
  if (set.distinct < count) {
    err << "kalvor2: the ranges of " << plan.called << " allow too few problems for " << count
        << " different versions: " << set.distinct << (set.distinct == 1 ? " differs" : " differ")
        << ", the others repeat them\n";
  }
  err.flush();
  RunClassSet(m, plan.format, set, kFormatViewPrinting, look, options.keys);
}

}  // namespace

int PrintFormat(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err) {
  PrintPlan plan;
  if (const int status = RefuseSheetCode(options, err); status != exit_status::kDone) {
    return status;
  }
  SettleSheet(options, plan);
  if (const int status = FindFormatToPrint(devices, options, plan, err);
      status != exit_status::kDone) {
    return status;
  }
  if (const int status = RefuseFormat(options, plan, err); status != exit_status::kDone) {
    return status;
  }
  if (const int status = SettleJobSettings(devices, options, plan, err);
      status != exit_status::kDone) {
    return status;
  }
  std::optional<CommandLinePrinter> printer;
  if (const int status = OpenJobPrinter(devices, options, printer, err);
      status != exit_status::kDone) {
    return status;
  }

  const std::uint64_t seed = options.seed ? *options.seed : SeedFromClock(devices.clock);
  const JobLook look = LookOf(options, plan);
  return RunJobOnPrinter(devices, *printer, plan.job, out, err, [&](Machine& m) {
    if (ModernFallsBackToClassic(m)) {
      err << "kalvor2: modern pages need the pdf or cups printer: " << printer->name
          << " prints the classic pages\n";
    }
    // Printed as from the format view, which is where the screens print a
    // saved format. A version code, and only a code, prints as a class set:
    // a numeric seed prints exactly the job it always printed.
    if (!options.versions && !options.seedIsCode) {
      PrintOneJob(m, devices.random, plan, seed, look, err);
    } else {
      PrintClassSet(m, devices.random, options, plan, seed, look, err);
    }
  });
}
