// Time of a whole print job on the virtual PDF printer: the largest job there
// is (5 pages of 10 rows by 5 problems) with its answer sheet, from the call
// of PrintWorksheets to a closed PDF file, and the size of that file. The
// screen is in memory and the questions are answered by a script, so the
// figure is the printing itself: layout, stream, interpretation and PDF.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/printer/printer_ports.h"
#include "print/print_worksheets.h"
#include "problems/fraction.h"
#include "screen/keys.h"
#include "testkit/print_origins.h"
#include "testkit/test_machine.h"

namespace {

struct Case {
  const char* what;
  std::int16_t digits[4];
  int low[4];
  int high[4];
  std::vector<std::string> keys;  // form question, mixed questions, answer prompt
};

ProblemSet Draw(const Case& c, std::mt19937& engine) {
  ProblemSet set;
  set.pageCount = 5;
  set.operatorSign = "+";
  for (std::size_t page = 1; page <= 5; ++page) {
    for (std::size_t row = 1; row <= 10; ++row) {
      for (std::size_t column = 1; column <= 5; ++column) {
        std::int16_t n[4];
        for (std::size_t k = 0; k < 4; ++k) {
          n[k] = static_cast<std::int16_t>(
              std::uniform_int_distribution<int>(c.low[k], c.high[k])(engine));
        }
        auto a = static_cast<std::int16_t>(n[0] * n[3] + n[1] * n[2]);
        auto b = static_cast<std::int16_t>(n[2] * n[3]);
        ReduceFraction(a, b);
        const std::int16_t values[7] = {0, n[0], n[1], n[2], n[3], a, b};
        for (std::size_t t = 1; t <= 6; ++t) set.tables[t][page][row][column] = values[t];
      }
    }
  }
  return set;
}

}  // namespace

// With a folder as argument the PDF files are kept there, for a look.
int main(int argc, char** argv) {
  const Case cases[] = {
      // Improper fractions on both sides printed mixed, with two-digit whole
      // parts: the most text a worksheet line carries.
      {"plain, both sides mixed, 2-digit numerators",
       {2, 2, 1, 1},
       {10, 10, 1, 1},
       {99, 99, 9, 9},
       {"Y", "Y", key::kEnter}},  // no form question: 5 across with 2 digits
      {"missing-number form, 1 digit everywhere",
       {1, 1, 1, 1},
       {1, 1, 1, 1},
       {9, 9, 9, 9},
       {"Y", key::kEnter}},
  };
  char folderTemplate[] = "/tmp/bench_print_XXXXXX";
  const bool keep = argc > 1;
  if (!keep && mkdtemp(folderTemplate) == nullptr) return 1;
  const std::filesystem::path folder = keep ? argv[1] : folderTemplate;

  constexpr int kJobs = 30;
  std::mt19937 engine(7);
  // Each case with the fraction bars drawn as rules (the default), then as
  // the plain dashes.
  for (const BarStyle bars : {BarStyle::kRules, BarStyle::kDashes}) {
    for (const Case& c : cases) {
      WorksheetFormat format;
      format.problemType = "Addition";
      format.acrossCount = 5;
      format.downCount = 10;
      for (std::size_t k = 1; k <= 4; ++k) format.digits[k] = c.digits[k - 1];

      Settings settings;
      settings.printerKind = PrinterKind::kPdf;
      settings.printerTarget = folder.string();
      settings.bars = bars;
      // The test kit's devices, but the real port in place of its printer.
      TestMachine t;
      auto printer = MakePrinterPort(settings, "", t.clock);
      Machine m{t.screen, t.keyboard, t.display, t.clock, t.random, t.disk, *printer};

      std::vector<double> ms;
      for (int job = 0; job < kJobs; ++job) {
        const ProblemSet set = Draw(c, engine);
        for (const std::string& k : c.keys) t.keyboard.Press(k);
        const auto start = std::chrono::steady_clock::now();
        PrintWorksheets(m, format, set, TestPrintOrigin());
        const auto stop = std::chrono::steady_clock::now();
        if (!t.keyboard.Empty()) {
          std::fprintf(stderr, "%s: the job asked fewer questions than scripted\n", c.what);
          if (!keep) std::filesystem::remove_all(folder);
          return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      }
      const auto files = printer->FilesMade();
      std::uintmax_t largest = 0;
      for (const auto& file : files) largest = std::max(largest, std::filesystem::file_size(file));
      std::sort(ms.begin(), ms.end());
      std::printf(
          "%-48s %-6s jobs %d  files %zu  ms min %.2f  median %.2f  max %.2f  largest PDF %ju "
          "bytes\n",
          c.what, bars == BarStyle::kRules ? "rules" : "dashes", kJobs, files.size(), ms.front(),
          ms[ms.size() / 2], ms.back(), largest);
    }
  }
  if (!keep) std::filesystem::remove_all(folder);
  return 0;
}
