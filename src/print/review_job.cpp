/*
 * Draws and prints review jobs, in which each version is a sheet of sections holding a few
 * problems from each of several formats. DrawReviewJob walks the sheet-code chain, draws each
 * section with its own seed, cuts it to its count in reading order, optionally makes it distinct,
 * and passes over versions that repeat earlier ones. RunReviewJob then typesets every version's
 * sheets and keys on the printer canvas under one print job and closes the print area.
 */
#include "print/review_job.h"

#include <algorithm>
#include <array>

#include "print/answer_sheet.h"
#include "print/class_set.h"
#include "print/job_name.h"
#include "print/modern_job.h"
#include "print/print_frame.h"
#include "print/printer_stream.h"
#include "problems/distinct_problems.h"
#include "problems/offered_look.h"
#include "problems/problem_core.h"
#include "records/machine.h"
#include "typeset/modern_pages.h"

namespace {

// As for a class set: plenty of tries for any format with more than a few
// problems, a quick end for one with only a handful.
constexpr int kTriesPerVersion = 20;

// Spreads every input bit over the whole result, so that section numbers 1, 2, 3 give seeds far
// apart.
std::uint64_t Mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Keeps the first count problems in reading order (page, row, column) and
// zeroes the rest, so that what the section holds is what it shows.
void CutTo(ProblemSet& set, const WorksheetFormat& format, int count) {
  // The same clamps as ReviewPages, so the kept places match the pages drawn.
  const int across = std::clamp<int>(format.acrossCount, 3, 5);
  const int down = std::clamp<int>(format.downCount, 3, 10);
  int seen = 0;
  for (std::size_t page = 1; page <= 5; ++page) {
    for (int row = 1; row <= 10; ++row) {
      for (int column = 1; column <= 10; ++column) {
        const bool onPage = row <= down && column <= across;
        // Walks every slot up to 10×10 on pages 1 to 5. Only on-page slots of drawn pages count
        // toward count, and everything else is zeroed in all tables. Example: across 4, down 3,
        // count 5 keeps page 1 row 1 (four) and row 2 column 1, and zeroes the rest.
        if (onPage && static_cast<int>(page) <= set.pageCount && seen < count) {
          ++seen;
          continue;
        }
        for (ProblemTable& table : set.tables) {
          table[page][static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 0;
        }
      }
    }
  }
}

// Problems that do not repeat within the section: those of its first count
// made distinct in reading order, as an export of count questions makes
// them, so that the rest of the pages drawn never decide.
void MakeSectionDistinct(ProblemSet& set, const WorksheetFormat& format,
                         const ProblemChoices& choices, int count) {
  const int across = std::clamp<int>(format.acrossCount, 3, 5);
  const int down = std::clamp<int>(format.downCount, 3, 10);
  std::vector<std::array<std::size_t, 3>> places;
  std::vector<DrawnProblem> problems;
  const auto& t = set.tables;
  // The column break alone ends only that row; the rows after it break at once, and the page
  // condition stops the walk.
  for (std::size_t page = 1; page <= 5 && static_cast<int>(problems.size()) < count; ++page) {
    for (std::size_t row = 1; row <= static_cast<std::size_t>(down); ++row) {
      for (std::size_t column = 1; column <= static_cast<std::size_t>(across); ++column) {
        if (static_cast<int>(problems.size()) == count) break;
        places.push_back({page, row, column});
        problems.push_back({t[1][page][row][column], t[2][page][row][column],
                            t[3][page][row][column], t[4][page][row][column]});
      }
    }
  }
  // The problems are gathered in reading order first, so MakeDistinct sees exactly the first
  // count, and its result is written back to the same places.
  MakeDistinct(format, choices, problems);
  for (std::size_t k = 0; k < problems.size(); ++k) {
    SetProblem(set, TypeOf(format), places[k][0], places[k][1], places[k][2], problems[k]);
  }
}

// Compares only the sections both versions have; versions of one job always have the same number.
bool SameProblems(const ReviewVersion& a, const ReviewVersion& b) {
  for (std::size_t k = 0; k < a.sections.size() && k < b.sections.size(); ++k) {
    if (a.sections[k].problems.tables != b.sections[k].problems.tables) return false;
  }
  return true;
}

}  // namespace

std::int16_t ReviewPages(const WorksheetFormat& format, int each) {
  const int perPage =
      std::clamp<int>(format.acrossCount, 3, 5) * std::clamp<int>(format.downCount, 3, 10);
  // Rounds up, and clamps to 1..5 pages. Example: 4 across and 3 down hold 12 per page, so each 5
  // gives (5+11)/12 = 1 and each 40 gives 4; each 0 still gives 1.
  return static_cast<std::int16_t>(std::clamp((each + perPage - 1) / perPage, 1, 5));
}

std::uint64_t SectionSeed(std::uint64_t sheetSeed, std::size_t section) {
  // Section 0 draws from the sheet seed itself, the others from a mix of it with their index.
  return section == 0 ? sheetSeed : Mixed(sheetSeed ^ Mixed(section));
}

SheetSettings ReviewSettings(SheetSettings settings) {
  settings.review = true;
  return CanonicalSettings(settings);
}

ReviewJob DrawReviewJob(const std::vector<WorksheetFormat>& formats, int each,
                        const ProblemChoices& choices, const SheetCodes& firstCode, int count,
                        const SectionDraw& draw) {
  ReviewJob job;
  SheetCodes codes = firstCode;
  // Caps the repeat passes over the whole job, so the loop ends even when a format can yield only
  // a few different sections.
  int passesLeft = kTriesPerVersion * count;
  while (static_cast<int>(job.versions.size()) < count) {
    const SheetCode code = codes.Next();
    ReviewVersion version;
    version.code = SheetCodeText(code);
    version.seed = DrawSeedOfSheetCode(code);
    for (std::size_t k = 0; k < formats.size(); ++k) {
      ReviewSection section;
      section.format = formats[k];
      section.count = each;
      section.problems =
          draw(formats[k], ReviewPages(formats[k], each), SectionSeed(version.seed, k));
      CutTo(section.problems, formats[k], each);
      if (choices.distinct) MakeSectionDistinct(section.problems, formats[k], choices, each);
      version.sections.push_back(std::move(section));
    }
    const bool repeat =
        std::any_of(job.versions.begin(), job.versions.end(),
                    [&](const ReviewVersion& v) { return SameProblems(v, version); });
    // A passed-over version still used up its code, so the next try takes the following code in
    // the chain. Once the passes run out, repeats are kept but not counted as distinct.
    if (repeat && passesLeft > 0) {
      --passesLeft;
      continue;
    }
    if (!repeat) ++job.distinct;
    job.versions.push_back(std::move(version));
  }
  return job;
}

std::string ReviewNote(const ReviewJob& job) {
  std::string note;
  for (const ReviewVersion& v : job.versions) AddVersionNote(note, v.seed, v.code);
  return note;
}

void RunReviewJob(Machine& m, const ReviewJob& job, const PrintOrigin& origin,
                  const JobLook& wanted, KeysPlace keys) {
  // Clears any abort left from an earlier job before this one begins.
  m.AbortFlag = AbortState::kNone;
  ShowPrintStatus(m);
  PrintJob printJob(m, origin.dialogs);
  // When the user gave up opening the printer, nothing is typeset, but the print area is still
  // closed.
  if (!printJob.Begun()) {
    ClosePrintArea(m, origin);
    return;
  }
  m.printer.NoteJob(ReviewNote(job));
  // Named after its first format, as a sheet of more than that format.
  if (!job.versions.empty() && !job.versions.front().sections.empty()) {
    m.printer.NameJob(JobFileStem(job.versions.front().sections.front().format.name, "review"));
  }
  // Dereferenced without a test: the printer must have a canvas.
  PageCanvas& canvas = *m.printer.Canvas();
  int sheets = 0;
  // Numbers sheets across the whole job, keys included, for the progress display.
  const SheetStarted started = [&](int) { ShowPageProgress(m, origin, ++sheets); };
  auto pages = [&](const ReviewVersion& v) {
    std::vector<ReviewSectionPage> sections;
    sections.reserve(v.sections.size());
    for (const ReviewSection& s : v.sections) {
      sections.push_back(
          {s.format, s.problems, s.count, OfferedChoices(s.format, s.problems, wanted)});
    }
    return sections;
  };
  const bool worked = wanted.answerStyle == AnswerStyle::kWorked;
  // Keys follow their own version only when the answer choice is settled beforehand. Otherwise all
  // sheets print first, and the key question is asked once with the status cleared.
  if (keys == KeysPlace::kAfter && wanted.answers != AnswerSheetChoice::kAsk) {
    for (const ReviewVersion& v : job.versions) {
      const std::vector<ReviewSectionPage> sections = pages(v);
      TypesetReviewSheets(canvas, sections, v.code, started);
      if (wanted.answers == AnswerSheetChoice::kPrint) {
        TypesetReviewKey(canvas, sections, worked, v.code, started);
      }
    }
  } else {
    for (const ReviewVersion& v : job.versions)
      TypesetReviewSheets(canvas, pages(v), v.code, started);
    ClearPrintStatus(m);
    if (AnswerSheetWanted(m, origin, wanted.answers)) {
      ShowPrintStatus(m);
      for (const ReviewVersion& v : job.versions) {
        TypesetReviewKey(canvas, pages(v), worked, v.code, started);
      }
    }
  }
  // Ends the job as a guarded step before the print area closes.
  printJob.Finish();
  ClosePrintArea(m, origin);
}
