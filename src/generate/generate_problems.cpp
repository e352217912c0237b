#include "generate/generate_problems.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "print/job_notice.h"
#include "print/print_frame.h"
#include "print/print_worksheets.h"
#include "problems/job_problems.h"
#include "problems/job_refusal.h"
#include "records/machine.h"
#include "records/problem_set.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
void PagesBox(Machine& m, std::int16_t pageCount) {
  TextScreen& screen = m.screen;
  DrawBox(screen, 18, 33, 11, 3, pc_color::kBlue, pc_color::kCyan);
  screen.SetColors(pc_color::kBlack, pc_color::kCyan);
  screen.MoveCursor(19, 36);
  screen.WriteText("Pages");
  screen.SetColors(pc_color::kBlue, pc_color::kCyan);
  screen.MoveCursor(20, 37);
  screen.WriteText(NumberItem(pageCount), true);
}

std::int16_t AskPageCount(Machine& m) {
  TextScreen& screen = m.screen;
  for (;;) {
    screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
    screen.MoveCursor(23, 18);
    screen.WriteText("Input the number of pages to print (max of 5): ", true);
    const double value = NumericValue(m.keyboard.WaitKey());
    if (value >= 1.0 && value <= 5.0) return ToInt16(value);
  }
}

}  // namespace

std::uint64_t SeedFromClock(Clock& clock) {
  const double seconds = clock.SecondsSinceMidnight();
  return static_cast<std::uint64_t>(std::llround(std::fabs(seconds) * 1.0e6));
}

void GenerateProblems(Machine& m, const WorksheetFormat& format, const PrintOrigin& origin) {
  TextScreen& screen = m.screen;
  // KALVOR2.INI as it is now, edited or not since the last job.
  if (!ReadSettingsForJob(m)) return;
  // A record changed outside the program may hold ranges that no problem
  // can be drawn from, and KALVOR2.INI choices that its ranges cannot keep.
  const ProblemChoices& choices = m.jobSettings.choices;
  if (const std::optional<JobRefusal> refusal = JobRefusalOf(format, choices)) {
    RefuseJob(m, refusal->ScreenText());
    return;
  }
  FooterLine(screen, pc_color::kBlack, pc_color::kBlue);

  const std::int16_t pageCount = AskPageCount(m);
  // Distinct problems for every problem of the pages asked, or none printed.
  const auto wanted = static_cast<std::uint64_t>(pageCount) *
                      static_cast<std::uint64_t>(format.acrossCount * format.downCount);
  if (const std::optional<JobRefusal> refusal = JobRefusalOf(format, choices, wanted)) {
    RefuseJob(m, refusal->ScreenText());
    ClosePrintArea(m, origin);
    return;
  }
  PagesBox(m, pageCount);
  WriteAt(screen, 23, 18, pc_color::kBlack, pc_color::kLightGrey, Blanks(62));

  WriteAt(screen, 25, 1, pc_color::kBlue, pc_color::kCyan,
          Blanks(21) + "PLEASE WAIT WHILE PROBLEMS ARE PREPARED" + Blanks(20));
  m.display.Present();

  // One seed per job, finer than a second, and the pages continue the stream:
  // seeding every page from the same second would repeat the first page.
  const ProblemSet problems =
      DrawJobProblems(format, pageCount, SeedFromClock(m.clock), m.random, choices);

  FooterLine(screen, pc_color::kCyan, pc_color::kBlue);

  ShowPrintWorksheetsPrompt(m, 16, origin.boxColumn, 25, 6, pc_color::kBlue, pc_color::kCyan);
  for (;;) {
    const std::string k = m.keyboard.ReadKey();
    if (k == key::kEnter) {
      PrintWorksheets(m, format, problems, origin);
      return;
    }
    if (k == key::kEsc) {
      ClosePrintArea(m, origin);
      return;
    }
  }
}
