// The one table of why a job cannot be drawn: which refusal comes first when
// several apply, and what the number of problems asked changes. The words
// are held by each front end's own tests (screens, print, export, review).
#include "problems/job_refusal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "testkit/format_builder.h"

namespace {

// Denominators fixed at 3, numerators 1-2: 4 different problems.
WorksheetFormat Thirds(const std::string& type = "Addition") {
  return MakeFormat({.type = type,
                     .across = 3,
                     .down = 3,
                     .ranges = {{{"1", "2"}, {"1", "2"}, {"3", "3"}, {"3", "3"}}}});
}

TEST(JobRefusal, TheFirstReasonThatAppliesRefusesTheJob) {
  const ProblemChoices any{};
  const ProblemChoices unlikeDistinct{.denominators = DenominatorChoice::kUnlike, .distinct = true};
  const ProblemChoices distinct{.distinct = true};
  struct Case {
    const char* what;
    WorksheetFormat format;
    ProblemChoices choices;
    std::uint64_t wanted;
    std::optional<JobRefusalKind> kind;
    const char* reason;
  };
  const Case cases[] = {
      // An unknown type is refused before the choices are looked at.
      {"broken and conflicting", Thirds("Sums"), unlikeDistinct, 100,
       JobRefusalKind::kCannotBeDrawn, "invalid ranges or layout"},
      // The conflict comes before the count of distinct problems.
      {"conflicting and short", Thirds(), unlikeDistinct, 100, JobRefusalKind::kChoicesConflict,
       "denominators fixed at 3 cannot be unlike"},
      {"short", Thirds(), distinct, 5, JobRefusalKind::kDistinctShortfall,
       "the ranges allow only 4 different problems, 5 are needed"},
      {"just enough", Thirds(), distinct, 4, std::nullopt, ""},
      // No count yet (the screens before the page count is asked).
      {"count not asked", Thirds(), distinct, 0, std::nullopt, ""},
      {"repeats allowed", Thirds(), any, 100, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<JobRefusal> refusal = JobRefusalOf(c.format, c.choices, c.wanted);
    ASSERT_EQ(refusal.has_value(), c.kind.has_value());
    if (!refusal) continue;
    EXPECT_EQ(refusal->kind, *c.kind);
    EXPECT_EQ(refusal->reason, c.reason);
  }
  // Before the job's choices are known only the format itself is refused.
  EXPECT_TRUE(JobRefusalOf(Thirds("Sums")));
  EXPECT_FALSE(JobRefusalOf(Thirds()));
}

}  // namespace
