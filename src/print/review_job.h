// Review sheets: one job of sections, each a saved format with a few of its
// problems, on as few typeset sheets as the sections need, with one key.
// Every version of a review carries its sheet code, which holds the job's
// settings and a check of its formats in order and its count from each, so
// that the code with the same formats prints the whole review again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/job_versions.h"
#include "print/version_code.h"
#include "records/job_look.h"
#include "records/job_settings.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
struct PrintOrigin;

inline constexpr int kFewestReviewFormats = 2;
inline constexpr int kMostReviewFormats = 8;
inline constexpr int kMostEach = 40;
inline constexpr int kDefaultEach = 5;

struct ReviewSection {
  WorksheetFormat format;
  // Drawn as a job of the format of ReviewPages pages, then cut to the
  // first count problems in reading order: the others are zero.
  ProblemSet problems;
  int count = 0;
};

struct ReviewVersion {
  std::string code;
  std::uint64_t seed = 0;  // the sheet's seed, that of its code
  std::vector<ReviewSection> sections;
};

struct ReviewJob {
  std::vector<ReviewVersion> versions;
  // How many versions differ from every other one, as for a class set.
  int distinct = 0;
};

// The pages a section of each problems draws: enough pages of the format
// to hold them (a page holds across times down).
std::int16_t ReviewPages(const WorksheetFormat& format, int each);

// The seed section k (from 0) of a sheet draws from: its own for each
// section, so that two formats with the same values draw different
// problems on one sheet.
std::uint64_t SectionSeed(std::uint64_t sheetSeed, std::size_t section);

// The problems of a format, as a print job of that many pages draws them.
using SectionDraw = std::function<ProblemSet(const WorksheetFormat& format, std::int16_t pages,
                                             std::uint64_t seed)>;

// The settings of a review's code: the sheet's, review set.
SheetSettings ReviewSettings(SheetSettings settings);

// Draws count versions of the review, the codes following from the first
// of firstCode (the chain of a code given, or of the job's seed). draw
// draws a format's pages with the choices but distinct problems; with
// choices.distinct the problems each section shows are then made distinct.
// A version whose problems repeat an earlier one's is passed over as a
// class set does.
ReviewJob DrawReviewJob(const std::vector<WorksheetFormat>& formats, int each,
                        const ProblemChoices& choices, const SheetCodes& firstCode, int count,
                        const SectionDraw& draw);

// "seed S (code C)" for every version, joined by "; ": the note on the job.
std::string ReviewNote(const ReviewJob& job);

// Typesets every version on the printer's canvas (which it must have): its
// sheets, then its key (or all keys at the end), with each section's look
// as the choices offer it for that section's problems. Closes the print
// area.
void RunReviewJob(Machine& m, const ReviewJob& job, const PrintOrigin& origin,
                  const JobLook& wanted, KeysPlace keys);
