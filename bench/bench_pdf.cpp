// The virtual PDF printer alone: the bytes of a print job in, a closed PDF
// file out. Jobs of 5 worksheet pages with their 5 answer pages (the largest
// job the program prints) and of 10 full text pages.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer/printer_interpreter.h"
#include "platform/printer/printer_ports.h"
#include "testkit/test_machine.h"

namespace {

namespace fs = std::filesystem;

// 66 lines: a header, 10 rows of 5 stacked fractions with their bars.
std::vector<std::string> WorksheetPage(int page) {
  // Five header lines: two blanks, a label with the page number followed by 41 spaces and 27
  // underscores, then two more blanks.
  std::vector<std::string> lines = {
      "", "", "      A-" + std::to_string(page) + std::string(41, ' ') + std::string(27, '_'), "",
      ""};
  // Each of the 10 rows adds 6 lines (top, bar, bottom and 3 blanks). With the header that makes
  // 65 lines, and the padding below brings the page to 66.
  for (int row = 0; row < 10; ++row) {
    std::string top;
    std::string bar;
    std::string bottom;
    for (int across = 0; across < 5; ++across) {
      // The numbers shift with row and column so the cells differ. For example, row 2, across 1
      // gives 13 and 4 on top, with 23 and 96 below.
      top +=
          "      " + std::to_string(10 + row + across) + "   " + std::to_string(3 + across) + "  ";
      bar += "     \xc4\xc4 + \xc4\xc4 = ";
      bottom += "      " + std::to_string(21 + row) + "   " + std::to_string(97 - across) + "  ";
    }
    lines.push_back(top);
    lines.push_back(bar);
    lines.push_back(bottom);
    for (int blank = 0; blank < 3; ++blank) lines.push_back("");
  }
  while (lines.size() < 66) lines.push_back("");
  return lines;
}

// Four header lines, plus 10 answer rows each followed by a blank line, make 24 lines before
// padding to 66.
std::vector<std::string> AnswerPage(int page) {
  std::vector<std::string> lines = {"", "", "     ANSWER SHEET  A-" + std::to_string(page), ""};
  for (int row = 0; row < 10; ++row) {
    std::string line;
    for (int across = 0; across < 5; ++across) {
      line += "   " + std::to_string(row * 5 + across + 1) + ") 37/42  .8809524 ";
    }
    // Five answers, numbered row*5+across+1 from 1 to 50, run past 79 characters, so each row is
    // cut to 79.
    lines.push_back(line.substr(0, 79));
    lines.push_back("");
  }
  while (lines.size() < 66) lines.push_back("");
  return lines;
}

std::vector<std::string> TextPage(int page) {
  std::vector<std::string> lines;
  for (int line = 0; line < 66; ++line) {
    std::string text = "Page " + std::to_string(page) + " line " + std::to_string(line + 1) + " ";
    while (text.size() < 79)
      text += static_cast<char>('A' + (text.size() + static_cast<std::size_t>(line)) % 26);
    lines.push_back(text);
  }
  return lines;
}

// firstMs is the first run alone; medianMs is taken over the other 20 runs.
struct Result {
  double firstMs;
  double medianMs;
  std::uintmax_t bytes;
};

// Makes one PDF port in a fresh temporary folder and sends the same job 21 times. The size comes
// from the first file the port made, read before the folder is removed. If mkdtemp fails, it
// returns a zeroed Result.
Result Measure(const std::string& name, const std::vector<std::string>& lines, Paper paper) {
  char pattern[] = "/tmp/kv-bench-pdf-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const fs::path dir = pattern;
  FixedClock clock;
  Settings settings;
  settings.printerKind = PrinterKind::kPdf;
  settings.printerTarget = name;
  settings.paper = paper;
  auto port = MakePrinterPort(settings, dir.string(), clock);
  std::vector<double> times;
  for (int run = 0; run < 21; ++run) {
    const auto start = std::chrono::steady_clock::now();
    port->BeginJob();
    // Every line reaches the port ending in "\r\n".
    for (const std::string& line : lines) port->Send(line + "\r\n");
    port->EndJob();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  const std::uintmax_t bytes = fs::file_size(port->FilesMade().front());
  const double first = times.front();
  // Only runs 2 to 21 are sorted. Index 1 + 20/2 = 11 picks the 11th of those 20, the upper of the
  // two middle values.
  std::sort(times.begin() + 1, times.end());
  const double median = times[1 + (times.size() - 1) / 2];
  fs::remove_all(dir);
  return {first, median, bytes};
}

}  // namespace

int main() {
  // All 5 worksheet pages come first, then all 5 answer pages: 660 lines.
  std::vector<std::string> fullJob;
  for (int page = 1; page <= 5; ++page) {
    const auto sheet = WorksheetPage(page);
    fullJob.insert(fullJob.end(), sheet.begin(), sheet.end());
  }
  for (int page = 1; page <= 5; ++page) {
    const auto sheet = AnswerPage(page);
    fullJob.insert(fullJob.end(), sheet.begin(), sheet.end());
  }
  std::vector<std::string> tenPages;
  for (int page = 1; page <= 10; ++page) {
    const auto sheet = TextPage(page);
    tenPages.insert(tenPages.end(), sheet.begin(), sheet.end());
  }
  std::vector<std::string> onePage = WorksheetPage(1);

  struct Job {
    const char* name;
    const std::vector<std::string>* lines;
    Paper paper;
  };
  const Job jobs[] = {
      {"worksheet page (1 sheet, letter)", &onePage, Paper::kLetter},
      {"5 worksheets + 5 answer pages (letter)", &fullJob, Paper::kLetter},
      {"5 worksheets + 5 answer pages (a4)", &fullJob, Paper::kA4},
      {"10 pages of 66 full lines (letter)", &tenPages, Paper::kLetter},
  };
  std::printf("%-42s %12s %12s %10s\n", "job", "first ms", "median ms", "PDF bytes");
  for (const Job& job : jobs) {
    // Each job writes a file named "out" in its own temporary folder.
    const Result r = Measure("out", *job.lines, job.paper);
    std::printf("%-42s %12.2f %12.2f %10ju\n", job.name, r.firstMs, r.medianMs, r.bytes);
  }

  // The interpreter alone, for the share of the time that is not cairo's.
  std::string bytes;
  // The interpreter gets the same line-ended bytes a port would, in one Feed call per job.
  for (const std::string& line : tenPages) bytes += line + "\r\n";
  PrinterInterpreter interpreter;
  const auto start = std::chrono::steady_clock::now();
  std::size_t sheets = 0;
  for (int run = 0; run < 100; ++run) {
    interpreter.BeginJob();
    interpreter.Feed(bytes);
    // The sheets are summed over 100 runs, and dividing by 100 reports the sheets per job.
    sheets += interpreter.EndJob().size();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("interpreter, 10 full pages: %.3f ms per job (%zu sheets)\n", ms / 100, sheets / 100);
  return 0;
}
