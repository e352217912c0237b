// Class sets: one job of several versions of a worksheet, each drawn from
// its own seed and marked with its code on every page, so that pupils
// sitting side by side get different problems and a lost sheet can be
// printed again from its code alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/job_versions.h"
#include "print/version_code.h"
#include "records/job_look.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
struct PrintOrigin;

inline constexpr int kMostVersions = 99;

struct ClassSet {
  std::vector<ClassVersion> versions;
  // How many of the versions differ from every other one: fewer than the
  // versions when the format's ranges allow too few different problems.
  int distinct = 0;
};

// Draws `count` versions, the codes following from the job's seed. A code
// whose problems repeat an earlier version's is passed over, as long as
// trying on is reasonable; a format with too few different problems then
// takes repeats. draw: the problems of the format for a seed.
// The six-character codes: what a set of those codes drew before the sheet
// codes, kept so that each code printed then reprints its version.
ClassSet DrawClassSet(std::uint64_t jobSeed, int count,
                      const std::function<ProblemSet(std::uint64_t seed)>& draw);
// The same with sheet codes, which hold the sheet's settings: the codes
// follow on from codes (its first is the set's first).
ClassSet DrawSheetClassSet(SheetCodes codes, int count,
                           const std::function<ProblemSet(std::uint64_t seed)>& draw);

// "seed S (code C)" for every version, joined by "; ": the note on the job.
std::string ClassSetNote(const ClassSet& set);
// One version's "seed S (code C)" added to a job's note.
void AddVersionNote(std::string& note, std::uint64_t seed, const std::string& code);

// Prints every version as one job: worksheet pages and answer pages as an
// ordinary job prints them, the code added to every page header, in the
// order that keys asks for; then closes the print area. The choices are
// those the screens would offer for each version's problems.
void RunClassSet(Machine& m, const WorksheetFormat& format, const ClassSet& set,
                 const PrintOrigin& origin, const JobLook& wanted, KeysPlace keys);
