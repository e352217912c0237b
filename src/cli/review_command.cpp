/*
 * Printing and exporting a review follow the same order of steps. First, options that contradict a
 * given sheet code are refused, before any file is read. Next, each NAME's saved format is found,
 * and the sheet settings are settled, from the code or else from the choices and options.
 * CheckFormats then refuses a format that cannot be offered or drawn, and produces the check that
 * a given code must match. That check feeds ReviewCodes, so it must come first. PrintReview draws
 * every version and runs it on a typesetting printer, while ExportReview takes only the first
 * sheet code and turns each format's problems into GIFT or Moodle XML questions.
 */
#include "cli/review_command.h"

#include <ostream>
#include <sstream>

#include "cli/exit_status.h"
#include "cli/headless.h"
#include "cli/job_settings_reader.h"
#include "cli/saved_format.h"
#include "export/gift_format.h"
#include "export/moodle_xml.h"
#include "export/quiz_questions.h"
#include "formats/format_screens.h"
#include "generate/generate_problems.h"
#include "print/modern_job.h"
#include "print/print_worksheets.h"
#include "print/review_job.h"
#include "problems/job_problems.h"
#include "problems/job_refusal.h"
#include "records/machine.h"
#include "screen/shown_text.h"
#include "screen/text.h"

namespace {

// Each NAME's format in order; a name not found ends it, with a hint for a
// name that lost its quotes ("print Weekly Test").
int FindFormats(CommandLineDevices& devices, const std::vector<FormatName>& names,
                std::vector<WorksheetFormat>& formats, std::ostream& err) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    WorksheetFormat format;
    std::ostringstream said;
    const int status = FindSavedFormat(devices, names[i], format, said);
    if (status == exit_status::kNoRecord) {
      // The not-found message is cut before its line end so that the quoting hint lands on the
      // same line.
      std::string line = said.str();
      while (!line.empty() && line.back() == '\n') line.pop_back();
      // The hint joins the missing name with a neighbour in the order they were typed. For
      // "Weekly" "Test", a miss at i=0 pairs it with i=1, and a miss at i=1 pairs it with i=0;
      // both give "Weekly Test".
      const std::size_t other = i + 1 < names.size() ? i + 1 : i - 1;
      const std::string joined = other > i ? names[i].given + " " + names[other].given
                                           : names[other].given + " " + names[i].given;
      err << line << " (quote a name with blanks: " << Quoted(joined) << ")\n";
      return status;
    }
    // Other notices from the lookup, such as a name shared by several saved formats, are passed on
    // even when the format was found.
    err << said.str();
    if (status != exit_status::kDone) return status;
    formats.push_back(format);
  }
  return exit_status::kDone;
}

// What a review is drawn and shown with: the code's own when one was
// given, so that it prints its sheet again whatever the options say; else
// the job's choices with the form and the sides the options gave.
SheetSettings SettleReview(const ProblemChoices& choices, const GivenSheetSettings& given,
                           const JobSeed& jobSeed) {
  // The code's own settings win over everything the options say, so reprinting a code reproduces
  // its sheet.
  if (jobSeed.sheet) return ReviewSettings(jobSeed.sheet->settings);
  SheetSettings settings;
  settings.choices = choices;
  settings.missingNumber = given.missingNumber.value_or(false);
  // The sides are changed only when given; otherwise they keep SheetSettings' defaults.
  if (given.mixed) {
    settings.mixedLeft = given.mixed->first;
    settings.mixedRight = given.mixed->second;
  }
  return ReviewSettings(settings);
}

// Every format is offered the form, can be drawn with the choices, and a
// code given was printed from these formats in this order with this count;
// check is then the formats' check. done: what the job does ("printed",
// "exported"); count: the option that sets each.
int CheckFormats(const std::vector<FormatName>& names, const std::vector<WorksheetFormat>& formats,
                 const SheetSettings& settings, int each, const std::string& done,
                 const std::optional<SheetCode>& code, const std::string& count,
                 std::uint8_t& check, std::ostream& err) {
  // The form is checked for every format before any draw check runs, and the first format that
  // fails decides the status.
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (const int status =
            RefuseMissingForm(formats[i], settings.missingNumber, Quoted(names[i].given), err);
        status != exit_status::kDone) {
      return status;
    }
  }
  const ProblemChoices choices = ChoicesOfSheet(settings);
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (const std::optional<JobRefusal> refusal =
            JobRefusalOf(formats[i], choices, static_cast<std::uint64_t>(each))) {
      return SayJobRefusal(*refusal, "the format " + Quoted(names[i].given), done, err);
    }
  }
  // FormatsCheck covers the formats, their order and the count, so the same formats in another
  // order, or another --each, give a different check.
  check = FormatsCheck(formats, each);
  if (code && code->formatCheck != check) {
    err << "kalvor2: the code " << SheetCodeText(*code) << " was printed from other formats or "
        << "another " << count << ": one of them was changed since, or they are not given in "
        << "the order of its sheet\n";
    return exit_status::kCannotDraw;
  }
  return exit_status::kDone;
}

// The codes of the review's versions: from the code given, else from the
// seed given or the clock's.
SheetCodes ReviewCodes(const JobSeed& jobSeed, std::optional<std::uint64_t> seed, Clock& clock,
                       const SheetSettings& settings, std::uint8_t check) {
  // A given code carries its own codes; otherwise the seed given, or one from the clock, is
  // combined with the settings and the check.
  if (jobSeed.sheet) return SheetCodes(*jobSeed.sheet);
  return {seed ? *seed : SeedFromClock(clock), settings, check};
}

// A review's code must be a review's, and it settles what it holds: an
// option may only agree with it.
void RefuseCodeOptions(const JobSeed& jobSeed, GivenSheetSettings asked,
                       const ChoiceOverrides& choices) {
  // Only a code printed from a review may reprint a review; the code of a single format's sheet is
  // refused here.
  if (jobSeed.sheet && !jobSeed.sheet->settings.review) {
    throw UsageError{"--seed " + SheetCodeText(*jobSeed.sheet) +
                     " is the code of a sheet of one format, not of a review"};
  }
  // asked is a copy, so adding the choices here leaves the caller's options untouched.
  asked.choices = choices;
  if (const std::string contradiction = CodeContradiction(jobSeed, asked); !contradiction.empty()) {
    throw UsageError{contradiction};
  }
}

}  // namespace

int PrintReview(CommandLineDevices& devices, const PrintOptions& options, std::ostream& out,
                std::ostream& err) {
  // --pages is refused before KALVOR2.INI is read.
  if (options.pagesGiven) {
    throw UsageError{
        "--pages does not apply to a review sheet of several NAMEs (--each N sets "
        "its problems)"};
  }
  const std::optional<JobSettings> defaults = ReadJobSettings(devices, err);
  if (!defaults) return exit_status::kFailed;
  JobSettings job = JobSettingsFor(options, *defaults);
  // Several NAMEs in the classic style may as well be one name that lost
  // its quotes: both readings are said.
  if (job.style != PageStyle::kModern) {
    throw UsageError{"print takes one NAME in the classic style; " +
                     Quoted(options.names[1].given) +
                     " is one too many (quote a name with blanks), and a review sheet of "
                     "several formats is typeset: add --style modern (or style = modern in "
                     "KALVOR2.INI)"};
  }
  // A contradiction with the code is refused before any saved format is read.
  RefuseCodeOptions(options.jobSeed, options.given, options.choices);

  std::vector<WorksheetFormat> formats;
  if (const int status = FindFormats(devices, options.names, formats, err);
      status != exit_status::kDone) {
    return status;
  }
  const int each = options.each.value_or(kDefaultEach);

  const SheetSettings settings = SettleReview(job.choices, options.given, options.jobSeed);
  // The job's choices become the sheet's, so that what is printed matches the code that is shown.
  job.choices = ChoicesOfSheet(settings);
  std::uint8_t check = 0;
  if (const int status = CheckFormats(options.names, formats, settings, each, "printed",
                                      options.jobSeed.sheet, "--each", check, err);
      status != exit_status::kDone) {
    return status;
  }

  std::optional<CommandLinePrinter> printer;
  if (const int status = OpenJobPrinter(devices, options, printer, err);
      status != exit_status::kDone) {
    return status;
  }
  // A port without a canvas can only print classic pages, so it is refused before anything is
  // drawn.
  if (printer->port.Canvas() == nullptr) {
    err << "kalvor2: " << ForPerson(printer->name)
        << " prints only classic pages, and a review sheet is typeset: print it on the pdf or "
           "cups printer (or with --output FILE)\n";
    return exit_status::kUsage;
  }

  const SheetCodes codes =
      ReviewCodes(options.jobSeed, options.seed, devices.clock, settings, check);
  const int count = options.versions.value_or(1);
  // The sections are drawn with distinct cleared, while DrawReviewJob itself still gets
  // job.choices.
  ProblemChoices drawing = job.choices;
  drawing.distinct = false;
  const ReviewJob review =
      DrawReviewJob(formats, each, job.choices, codes, count,
                    [&](const WorksheetFormat& format, std::int16_t pages, std::uint64_t seed) {
                      return DrawJobProblems(format, pages, seed, devices.random, drawing);
                    });
  const JobLook choices{
      .missingNumber = settings.missingNumber,
      .mixedLeft = settings.mixedLeft,
      .mixedRight = settings.mixedRight,
      .answers = options.answers ? AnswerSheetChoice::kPrint : AnswerSheetChoice::kSkip,
      .answerStyle = job.answers,
  };
  return RunJobOnPrinter(devices, *printer, job, out, err, [&](Machine& m) {
    // Every version's code is written out before printing, and the flush makes them appear ahead
    // of anything the run writes.
    for (const ReviewVersion& v : review.versions) err << "code " << v.code << "\n";
    // The job still prints when too few versions differ. For example, with --versions 5 and 3
    // distinct, the warning says 3 differ and the other two repeat them.
    if (review.distinct < count) {
      err << "kalvor2: the ranges of these formats allow too few problems for " << count
          << " different versions: " << review.distinct << " differ, the others repeat them\n";
    }
    err.flush();
    RunReviewJob(m, review, kFormatViewPrinting, choices, options.keys);
  });
}

// For example, "Tens/Ones" becomes "Tens//Ones", and a name without a slash stays as it is.
std::string CategoryName(const std::string& utf8) {
  std::string name;
  for (const char c : utf8) name += c == '/' ? std::string("//") : std::string(1, c);
  return name;
}

int ExportReview(CommandLineDevices& devices, const ExportOptions& options, std::ostream& out,
                 std::ostream& err) {
  // Unlike print, the code is checked before KALVOR2.INI is read, and the formats are found before
  // the settings.
  RefuseCodeOptions(options.jobSeed, options.given, options.choices);
  std::vector<WorksheetFormat> formats;
  if (const int status = FindFormats(devices, options.names, formats, err);
      status != exit_status::kDone) {
    return status;
  }
  const std::optional<JobSettings> job = ReadJobSettings(devices, err);
  if (!job) return exit_status::kFailed;
  const SheetSettings settings =
      SettleReview(WithOverrides(job->choices, options.choices), options.given, options.jobSeed);
  // --questions plays the part of print's --each, so the check and a given code match print's
  // review with that count.
  const int each = static_cast<int>(options.questions);
  std::uint8_t check = 0;
  if (const int status = CheckFormats(options.names, formats, settings, each, "exported",
                                      options.jobSeed.sheet, "--questions", check, err);
      status != exit_status::kDone) {
    return status;
  }
  const ProblemChoices choices = ChoicesOfSheet(settings);
  // The first sheet of print's review: its code, its sections' seeds.
  SheetCodes codes = ReviewCodes(options.jobSeed, options.seed, devices.clock, settings, check);
  // An export is one sheet: only the first code of the sequence is used, and its draw seed seeds
  // every section.
  const SheetCode first = codes.Next();
  const std::uint64_t sheetSeed = DrawSeedOfSheetCode(first);
  std::vector<Quiz> quizzes;
  for (std::size_t k = 0; k < formats.size(); ++k) {
    // Section k's seed depends only on the sheet seed and the format's position, which keeps the
    // questions in the same order as the printed sections.
    const std::uint64_t seed = SectionSeed(sheetSeed, k);
    // The category is the trimmed name with its slashes doubled, placed under --category when one
    // is given.
    const std::string category = CategoryName(ForDocument(TrimBlanks(formats[k].name)));
    quizzes.push_back(
        {formats[k].name, TypeOf(formats[k]), seed,
         DrawQuizQuestions(formats[k], options.questions, seed, devices.random, choices),
         options.math, options.category.empty() ? category : options.category + "/" + category,
         JobLook{settings.missingNumber, settings.mixedLeft, settings.mixedRight}});
  }
  const std::string code = SheetCodeText(first);
  const std::string text =
      options.to == "gift" ? GiftReviewText(quizzes, code) : MoodleXmlReviewText(quizzes, code);
  // The code is reported on err, so that out can carry the exported text.
  err << "code " << code << "\n";
  return WriteExportText(devices, options, text, out, err);
}
