#include "print/class_set.h"

#include <algorithm>

#include "print/answer_sheet.h"
#include "print/job_name.h"
#include "print/modern_job.h"
#include "print/print_frame.h"
#include "print/print_worksheets.h"
#include "print/printer_stream.h"
#include "print/version_code.h"
#include "problems/offered_look.h"
#include "records/machine.h"

namespace {

// Lines of one sheet of the printer's paper.
constexpr int kSheetLength = 66;

// How many codes a set may pass over for each version it wants before it
// takes repeats: plenty for any format whose ranges allow more than a few
// problems, and a quick end for one that allows only a handful.
constexpr int kTriesPerVersion = 20;

bool SameProblems(const ProblemSet& a, const ProblemSet& b) {
  return a.pageCount == b.pageCount && a.tables == b.tables;
}

}  // namespace

namespace {

// The versions of a set, each code and its seed from next.
ClassSet DrawVersions(const std::function<std::pair<std::string, std::uint64_t>()>& next, int count,
                      const std::function<ProblemSet(std::uint64_t seed)>& draw) {
  ClassSet set;
  int passesLeft = kTriesPerVersion * count;
  while (static_cast<int>(set.versions.size()) < count) {
    ClassVersion version;
    const auto [code, seed] = next();
    version.code = code;
    version.problems = draw(seed);
    const bool repeat =
        std::any_of(set.versions.begin(), set.versions.end(), [&](const ClassVersion& earlier) {
          return SameProblems(earlier.problems, version.problems);
        });
    if (repeat && passesLeft > 0) {
      --passesLeft;
      continue;
    }
    if (!repeat) ++set.distinct;
    set.versions.push_back(std::move(version));
  }
  return set;
}

}  // namespace

ClassSet DrawClassSet(std::uint64_t jobSeed, int count,
                      const std::function<ProblemSet(std::uint64_t seed)>& draw) {
  VersionCodes codes(jobSeed);
  return DrawVersions(
      [&] {
        std::string code = codes.Next();
        const std::uint64_t seed = SeedOfCode(code);
        return std::make_pair(std::move(code), seed);
      },
      count, draw);
}

ClassSet DrawSheetClassSet(SheetCodes codes, int count,
                           const std::function<ProblemSet(std::uint64_t seed)>& draw) {
  return DrawVersions(
      [&] {
        const SheetCode code = codes.Next();
        return std::make_pair(SheetCodeText(code), DrawSeedOfSheetCode(code));
      },
      count, draw);
}

void AddVersionNote(std::string& note, std::uint64_t seed, const std::string& code) {
  if (!note.empty()) note += "; ";
  note += "seed " + std::to_string(seed) + " (code " + code + ")";
}

std::string ClassSetNote(const ClassSet& set) {
  std::string note;
  for (const ClassVersion& v : set.versions) AddVersionNote(note, v.problems.seed, v.code);
  return note;
}

void RunClassSet(Machine& m, const WorksheetFormat& format, const ClassSet& set,
                 const PrintOrigin& origin, const JobLook& wanted, KeysPlace keys) {
  if (PrintsModernPages(m)) {
    RunModernJob(m, format, set.versions, origin, wanted, keys, ClassSetNote(set));
    return;
  }
  PrinterStream out(m, origin.dialogs);
  m.AbortFlag = AbortState::kNone;
  ShowPrintStatus(m);
  PrintJob printJob(m, origin.dialogs);
  if (printJob.Begun()) {
    m.printer.NoteJob(ClassSetNote(set));
    m.printer.NameJob(JobFileStem(format.name));
  }

  auto worksheets = [&](const ClassVersion& v) {
    const JobLook choices = OfferedChoices(format, v.problems, wanted);
    return PrintWorksheetPages(m, out, format, v.problems, choices, origin, v.code);
  };
  auto answers = [&](const ClassVersion& v) {
    JobLook choices = OfferedChoices(format, v.problems, wanted);
    if (choices.answers == AnswerSheetChoice::kAsk) choices.answers = AnswerSheetChoice::kPrint;
    PrintAnswerPages(m, out, format, v.problems, origin, choices, v.code);
    return m.AbortFlag != AbortState::kAbandoned;
  };

  bool going = printJob.Begun();
  if (keys == KeysPlace::kAfter) {
    for (const ClassVersion& v : set.versions) {
      going = going && worksheets(v) && answers(v);
      if (!going) break;
      // The next pupil's sheet starts at the top of a form, never in the
      // middle of this version's answers.
      while (out.LinesEnded() % kSheetLength != 0) out.EndLine();
    }
  } else {
    for (const ClassVersion& v : set.versions) {
      going = going && worksheets(v);
    }
    for (const ClassVersion& v : set.versions) {
      going = going && answers(v);
    }
  }
  ClearPrintStatus(m);
  printJob.Finish();
  ClosePrintArea(m, origin);
}
