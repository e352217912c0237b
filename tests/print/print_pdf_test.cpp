// A whole print job on the virtual PDF printer, read back with poppler's
// tools: the file holds the same text as the printed bytes, sheet by sheet.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/printer/printer_ports.h"
#include "print/print_worksheets.h"
#include "print_test_support.h"
#include "screen/cp437.h"
#include "screen/keys.h"
#include "testkit/pdf_tools.h"
#include "testkit/print_origins.h"
#include "testkit/test_helpers.h"

namespace {

// The words of each sheet in order, blanks squeezed: what survives any
// layout tool's idea of leading space. Sheets split at form feeds (from
// pdftotext) or every 66 lines (from the printed bytes).
std::vector<std::string> SheetWords(const std::vector<std::string>& lines, bool byFormFeed) {
  std::vector<std::string> sheets(1);
  int count = 0;
  for (std::string line : lines) {
    if (byFormFeed) {
      for (std::size_t ff; (ff = line.find('\f')) != std::string::npos;) {
        std::istringstream words(line.substr(0, ff));
        for (std::string w; words >> w;) sheets.back() += w + " ";
        sheets.emplace_back();
        line.erase(0, ff + 1);
      }
    } else if (count++ == 66) {
      sheets.emplace_back();
      count = 1;
    }
    std::istringstream words(line);
    for (std::string w; words >> w;) sheets.back() += w + " ";
  }
  while (!sheets.empty() && sheets.back().empty()) sheets.pop_back();
  return sheets;
}

// The printed code page 437 bytes as the glyphs that the PDF carries.
std::vector<std::string> AsGlyphs(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    std::string glyphs;
    for (char c : line) {
      const auto code = static_cast<std::uint8_t>(c);
      glyphs += code < 128 ? std::string(1, c) : Cp437ToUtf8(code);
    }
    out.push_back(glyphs);
  }
  return out;
}

TEST(PrintToPdf, AWholeJobIsOneFileWithTheTextOfThePrintedSheets) {
  ASSERT_TRUE(RequirePdfTool("pdftotext") && RequirePdfTool("pdfinfo"));
  const auto format =
      MakeFormat({.type = "Division", .across = 4, .down = 4, .digits = {2, 1, 2, 1}});
  const auto set = UniformSet(format, 2, {75, 20, 9, 2, 25, 6});
  const std::vector<std::string> keys = {"N", "Y", "N", key::kEnter};

  TestMachine captured;
  for (const auto& k : keys) captured.keyboard.Press(k);
  PrintWorksheets(captured.m, format, set, TestPrintOrigin());
  const auto printed = JobLines(captured.printer);
  ASSERT_EQ(printed.size(), 2u * 66u + 2u * 22u);

  TestMachine t;
  Settings settings;
  settings.printerTarget = "printout";
  auto port = MakePrinterPort(settings, t.disk.Dir().string(), t.clock);
  Machine m{t.screen, t.keyboard, t.display, t.clock, t.random, t.disk, *port};
  for (const auto& k : keys) t.keyboard.Press(k);
  PrintWorksheets(m, format, set, TestPrintOrigin());

  const auto files = port->FilesMade();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(files[0]).parent_path(), t.disk.Dir() / "printout");
  EXPECT_NE(PdfCommand("pdfinfo '" + files[0] + "'").find("Pages:           3"), std::string::npos);
  const auto text = SplitTextLines(PdfCommand("pdftotext -layout '" + files[0] + "' -"));
  EXPECT_EQ(SheetWords(text, true), SheetWords(AsGlyphs(printed), false));
}

}  // namespace
