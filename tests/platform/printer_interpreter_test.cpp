/*
 * Tests how PrinterInterpreter turns a printer byte stream (carriage control, ESC/P and PCL
 * sequences) into PrintedPage sheets whose cells carry a character and a bold flag. A job is
 * BeginJob, any number of Feed calls, then EndJob, which returns the sheets. The table-driven
 * cases each run twice, once whole and once a byte per Feed, and must come out the same both ways.
 * Further tests check that modes set between jobs carry into the next job, that each job starts on
 * a fresh sheet, and that arbitrary noise never keeps text from printing.
 */
#include "platform/printer/printer_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One expected line: page indexes the vector EndJob returns, line is the row on that sheet, and
// text is compared with LineText.
struct Expect {
  std::size_t page;
  int line;
  std::string text;
  // 'B' where the character is bold, '.' where not; empty: not checked.
  std::string bold = "";
};

// pages is the exact number of sheets the input must produce; lines lists only the rows that are
// checked, so an empty list checks the count alone.
struct Case {
  const char* name;
  std::string input;
  std::size_t pages;
  std::vector<Expect> lines;
};

// Concatenates n copies of s; n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Reads the bold flag of the first length cells of the row, one 'B' or '.' per column, so only as
// many columns as the expectation spells out are compared.
std::string BoldMask(const PrintedPage& page, int line, std::size_t length) {
  std::string mask;
  for (std::size_t c = 0; c < length; ++c) {
    mask += page.cells[static_cast<std::size_t>(line)][c].bold ? 'B' : '.';
  }
  return mask;
}

const std::string kEsc = "\x1b";
// The default lines of the two printer definition files, as bytes.
const std::string kEpsonNlq = kEsc + "x\x01" + kEsc + "k\x01";
const std::string kLaserSetPage = kEsc + "&lE" + kEsc + "&aR" + kEsc + "&l6D" + kEsc + "&l66F";
const std::string kLaserPc8 = kEsc + "(10U";

// Expected results follow the sheet size the cases use: 66 lines of "x\r\n" fill rows 0 to 65 of
// one sheet, so a 67th opens sheet 1 at row 0, and 81 characters put 80 on row 0 and wrap the last
// onto row 1. Adjacent literals such as "A\x0c" "B" keep a hex escape from swallowing the letter
// after it, and the s suffix keeps an embedded \x00 in the string instead of ending it.
const Case kCases[] = {
    {"CrLfLines", "AB\r\nCD\r\n", 1, {{0, 0, "AB"}, {0, 1, "CD"}}},
    {"LineFeedKeepsColumn", "AB\nCD", 1, {{0, 1, "  CD"}}},
    {"CarriageReturnOverprints", "ABC\rxy", 1, {{0, 0, "xyC"}}},
    {"BlankDoesNotErase", "ABC\r  Z", 1, {{0, 0, "ABZ"}}},
    {"BackspaceAndTab", "AB\bC\r\n\tD", 1, {{0, 0, "AC"}, {0, 1, "        D"}}},
    {"SixtySixLinesOneSheet", Repeat("x\r\n", 66), 1, {{0, 65, "x"}}},
    {"SixtySeventhLineNewSheet", Repeat("x\r\n", 67), 2, {{1, 0, "x"}, {1, 1, ""}}},
    {"FormFeedStartsSheet",
     "A\x0c"
     "B",
     2,
     {{0, 0, "A"}, {1, 0, "B"}}},
    {"FormFeedAtTopOfFreshSheetKeepsIt",
     "\x0c"
     "A",
     1,
     {{0, 0, "A"}}},
    {"FormFeedAfterFullPage",
     Repeat("x\r\n", 66) + "\x0c"
                           "B",
     2,
     {{1, 0, "B"}}},
    {"SecondFormFeedAtTopIgnored",
     "A\x0c\x0c"
     "B",
     2,
     {{1, 0, "B"}}},
    {"BlankSheetBetweenKept",
     "A\x0c\r\n\x0c"
     "B",
     3,
     {{1, 0, ""}, {2, 0, "B"}}},
    {"TrailingBlankLinesNoSheet", "A" + Repeat("\r\n", 200), 1, {}},
    {"OnlyBlanksNoSheet", "   \r\n  \x0c  ", 0, {}},
    {"WrapPastColumn80", std::string(81, 'x'), 1, {{0, 0, std::string(80, 'x')}, {0, 1, "x"}}},
    {"WrapOnLastLineStartsSheet", Repeat("\r\n", 65) + std::string(81, 'y'), 2, {{1, 0, "y"}}},
    {"OtherControlCodesNotPrinted",
     "\x01\x0e\x0f\x12\x14\x18\x07"
     "A\x7f\xf6",
     1,
     {{0, 0, "A\x7f\xf6"}}},
    {"EscDoubleStrikeBold", kEsc + "GB" + kEsc + "Hn", 1, {{0, 0, "Bn", "B."}}},
    {"EscEmphasizedBold", kEsc + "EB" + kEsc + "Fn", 1, {{0, 0, "Bn", "B."}}},
    {"EscMasterSelect",
     kEsc +
         "!\x08"
         "B" +
         kEsc + "!\x00n"s,
     1,
     {{0, 0, "Bn", "B."}}},
    {"EscResetClearsBold", kEsc + "G" + kEsc + "E" + kEsc + "@A", 1, {{0, 0, "A", "."}}},
    {"EscParametersSkipped",
     kEpsonNlq + "A" + kEsc + "-1B" + kEsc +
         "3\x24"
         "C",
     1,
     {{0, 0, "ABC"}}},
    {"EscPageLengthBothForms",
     kEsc +
         "C\x42"
         "A" +
         kEsc +
         "C\x00\x0b"
         "B"s,
     1,
     {{0, 0, "AB"}}},
    {"EscTabListEndsAtZero",
     kEsc + "D\x08\x10\x00"
            "A"s,
     1,
     {{0, 0, "A"}}},
    {"EscLineFeedAndFormFeed",
     "A" + kEsc +
         "\x0a"
         "B" +
         kEsc +
         "\x0c"
         "C",
     2,
     {{0, 1, " B"}, {1, 0, "C"}}},
    {"UnknownEscapesSkipped",
     kEsc +
         "\x80"
         "A" +
         kEsc + "~B" + kEsc + kEsc + "GC",
     1,
     {{0, 0, "ABC", "..B"}}},
    {"BitImageLengthNotBelieved",
     kEsc + "K\xff\xff"
            "Hello",
     1,
     {{0, 0, "Hello"}}},
    {"LaserJetDefaultsConsumed",
     kLaserSetPage + kLaserPc8 +
         "A\xf6"
         "B",
     1,
     {{0, 0,
       "A\xf6"
       "B"}}},
    {"PclReadAsPclNotEscP",
     kEsc + "*c100AHello" + kEsc + "(s0p10h12v0s0b3TWorld",
     1,
     {{0, 0, "HelloWorld"}}},
    {"UniversalExitSkipped", kEsc + "%-12345XA", 1, {{0, 0, "A"}}},
    {"PclBoldAndReset", kEsc + "(s3BA" + kEsc + "EB", 1, {{0, 0, "AB", "B."}}},
    {"PclEscEIsResetAfterPcl", kLaserPc8 + kEsc + "(s3B" + kEsc + "EA", 1, {{0, 0, "A", "."}}},
    {"MalformedPclEndsAtStrangeByte",
     kEsc +
         "&l6\x01"
         "A" +
         kEsc + "(10 Hi",
     1,
     {{0, 0, "A Hi"}}},
    {"OverlongPclValueGivenUp", kEsc + "&l" + std::string(20, '7') + "Z", 1, {{0, 0, "7777Z"}}},
};

// Feeding one-character strings reproduces the printer utility, which hands over one byte per
// call, so any parser state carried between Feed calls is exercised.
std::vector<PrintedPage> RunJob(const std::string& bytes, bool byteByByte) {
  PrinterInterpreter printer;
  printer.BeginJob();
  if (byteByByte) {
    for (char c : bytes) printer.Feed(std::string(1, c));
  } else {
    printer.Feed(bytes);
  }
  return printer.EndJob();
}

TEST(PrinterInterpreter, TableOfStreams) {
  for (const Case& c : kCases) {
    // The printer control utility sends one byte per call, so every stream
    // must read the same when it arrives in pieces.
    for (bool byteByByte : {false, true}) {
      // Names both the case and the feeding mode, so a failure says which of the two runs broke.
      SCOPED_TRACE(std::string(c.name) + (byteByByte ? " byte by byte" : " whole"));
      const auto pages = RunJob(c.input, byteByByte);
      ASSERT_EQ(pages.size(), c.pages);
      for (const Expect& e : c.lines) {
        ASSERT_LT(e.page, pages.size());
        EXPECT_EQ(pages[e.page].LineText(e.line), e.text) << "line " << e.line;
        if (!e.bold.empty()) {
          EXPECT_EQ(BoldMask(pages[e.page], e.line, e.bold.size()), e.bold);
        }
      }
    }
  }
}

// Bytes fed outside a job change modes but make no sheet: ESC G turns bold on, while "stray" and
// the form feed print nothing. The first job's lone page then shows "A" in bold.
TEST(PrinterInterpreter, ControlCodesBetweenJobsSetModesButPrintNothing) {
  PrinterInterpreter printer;
  printer.Feed(kEsc);  // the printer utility sends its codes one at a time
  printer.Feed("G");
  printer.Feed("stray\r\n\x0c");
  EXPECT_TRUE(printer.Bold());
  printer.BeginJob();
  printer.Feed("A");
  auto pages = printer.EndJob();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].LineText(0), "A");
  EXPECT_TRUE(pages[0].cells[0][0].bold);

  // ESC @ fed between jobs resets the modes, so the next job's first character is no longer bold.
  printer.Feed(kEsc + "@");
  printer.BeginJob();
  printer.Feed("B");
  pages = printer.EndJob();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_FALSE(pages[0].cells[0][0].bold);
}

// The first job ends partway down its sheet, on row 2. The second job must still put "two" on row
// 0 and leave row 2 empty instead of carrying on from there.
TEST(PrinterInterpreter, EachJobStartsAtTopOfFreshSheet) {
  PrinterInterpreter printer;
  printer.BeginJob();
  printer.Feed("one\r\n\r\n  x");
  EXPECT_EQ(printer.EndJob().size(), 1u);
  printer.BeginJob();
  printer.Feed("two");
  const auto pages = printer.EndJob();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].LineText(0), "two");
  EXPECT_EQ(pages[0].LineText(2), "");
}

TEST(PrinterInterpreter, ArbitraryInputNeverKeepsThePrinterFromText) {
  // A long run of every byte value drives each state with each byte. Ended
  // at any point of it, no command may go on swallowing what follows: a
  // real printer's sequences are bounded, so a short run of capital letters
  // (which end PCL sequences and fill any ESC/P parameters) hands the
  // printer back to text, and the next line prints.
  std::string noise;
  // Three rounds of 256 triples, each of a byte b, then (b*37 + round) & 0xFF, then ESC, make 2304
  // bytes. For example, round 0 with b = 1 gives 1, 37, ESC.
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) {
      noise += static_cast<char>(b);
      noise += static_cast<char>((b * 37 + round) & 0xFF);
      noise += kEsc;
    }
  }
  const std::string resync(40, 'X');
  // Cutting the noise every 7 bytes ends it in many different parser states before the forty X's
  // and the text line follow.
  for (std::size_t cut = 0; cut <= noise.size(); cut += 7) {
    const auto pages = RunJob(noise.substr(0, cut) + resync + "\r\nEND OF NOISE\r\n", false);
    ASSERT_FALSE(pages.empty()) << cut;
    bool found = false;
    // Only the last sheet is searched, since the text comes after all the noise; rows up to
    // kSheetLines are scanned.
    for (int line = 0; line < kSheetLines && !found; ++line) {
      found = pages.back().LineText(line).find("END OF NOISE") != std::string::npos;
    }
    EXPECT_TRUE(found) << "the noise cut at byte " << cut << " swallowed the text after it";
  }
}

}  // namespace
