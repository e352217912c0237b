/*
 * Checks ParseSettings, which turns key = value text into a Settings value. Empty text gives the
 * defaults. Keys and keyword values match without regard to case, lines starting with ; or # are
 * skipped along with blank lines, and a later line for a key replaces an earlier one. Bad input
 * throws SettingsError with a 1-based line number and a message; the tests match that message by
 * substring.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(ParseSettings, EmptyTextGivesTheDefaults) {
  Settings s = ParseSettings("");
  EXPECT_EQ(s.printerKind, PrinterKind::kPdf);
  EXPECT_EQ(s.printerTarget, "printout");
  EXPECT_EQ(s.paper, Paper::kLetter);
  EXPECT_EQ(s.job.style, PageStyle::kClassic);
  // Index 2 is drive C, the only drive with a default path; the other seven stay empty, so an
  // unset drive differs from one set to a path.
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == 2) {
      EXPECT_EQ(s.drives[i], std::optional<std::string>("."));
    } else {
      EXPECT_FALSE(s.drives[i].has_value()) << i;
    }
  }
}

struct PrinterCase {
  const char* text;
  PrinterKind kind;
  const char* target;
};

TEST(ParseSettings, PrinterKinds) {
  // A target keeps its inner spaces ("/tmp/my sheets") but loses trailing blanks, and tabs
  // separate like spaces. Only pdf falls back to "printout" when no target is given. Plain cups
  // takes an empty target, while device and cups-raw without one are errors (see the error cases).
  const PrinterCase kCases[] = {
      {"printer = pdf", PrinterKind::kPdf, "printout"},
      {"printer = pdf sheets", PrinterKind::kPdf, "sheets"},
      {"PRINTER=PDF /tmp/my sheets", PrinterKind::kPdf, "/tmp/my sheets"},
      {"printer = device /dev/usb/lp0", PrinterKind::kDevice, "/dev/usb/lp0"},
      {"Printer = Device  printer.out  ", PrinterKind::kDevice, "printer.out"},
      {"printer = cups", PrinterKind::kCups, ""},
      {"printer = cups Office_Laser", PrinterKind::kCups, "Office_Laser"},
      {"printer = cups-raw Epson_LX", PrinterKind::kCupsRaw, "Epson_LX"},
      {"printer\t=\tcups-raw\tEpson_LX", PrinterKind::kCupsRaw, "Epson_LX"},
  };
  for (const PrinterCase& c : kCases) {
    Settings s = ParseSettings(c.text);
    EXPECT_EQ(s.printerKind, c.kind) << c.text;
    EXPECT_EQ(s.printerTarget, c.target) << c.text;
  }
}

TEST(ParseSettings, WholeFileWithCommentsPaperAndDrives) {
  // Drive letters may be lower case and may carry a colon ("h:"), which puts h at index 7. A line
  // of only spaces and a tab counts as blank.
  Settings s = ParseSettings(
      "; where the printed pages go\r\n"
      "# and the drives\r\n"
      "\r\n"
      "   \t\r\n"
      "paper = A4\r\n"
      "a = /media/floppy\r\n"
      "C = data\r\n"
      "h: = ../other place\r\n"
      "printer = device lp.out\r\n");
  EXPECT_EQ(s.paper, Paper::kA4);
  EXPECT_EQ(s.drives[0], std::optional<std::string>("/media/floppy"));
  EXPECT_FALSE(s.drives[1].has_value());
  EXPECT_EQ(s.drives[2], std::optional<std::string>("data"));
  EXPECT_EQ(s.drives[7], std::optional<std::string>("../other place"));
  EXPECT_EQ(s.printerKind, PrinterKind::kDevice);
  EXPECT_EQ(s.printerTarget, "lp.out");
  EXPECT_EQ(ParseSettings("paper = letter").paper, Paper::kLetter);
}

TEST(ParseSettings, ThePageStyleOfEveryJob) {
  EXPECT_EQ(ParseSettings("style = modern").job.style, PageStyle::kModern);
  EXPECT_EQ(ParseSettings("Style = Modern\r\n").job.style, PageStyle::kModern);
  EXPECT_EQ(ParseSettings("style = modern\nstyle = classic").job.style, PageStyle::kClassic);
}

// line is 1-based and counts comment and blank lines; says is a fragment that must appear in
// what().
struct ErrorCase {
  std::string text;
  int line;
  const char* says;
};

TEST(ParseSettings, MalformedLinesNameTheLineAndTheFault) {
  const ErrorCase kCases[] = {
      {"colour = blue", 1, "unknown key \"colour\""},
      {"; fine\n\nprinter = laser", 3, "unknown printer kind \"laser\""},
      {"I = /mnt", 1, "drive letter \"I\" is outside A to H"},
      {"z: = /mnt", 1, "outside A to H"},
      {"paper = legal", 1, "unknown paper \"legal\""},
      {"paper =", 1, "paper needs a value"},
      {"style = fancy", 1, "unknown style \"fancy\" (classic or modern)"},
      {"style =", 1, "style needs a value (classic or modern)"},
      {"printer =", 1, "printer needs a value"},
      {"printer = device", 1, "needs a path"},
      {"printer = cups-raw  ", 1, "needs a queue name"},
      {"B =", 1, "drive \"B\" needs a path"},
      {"printer pdf", 1, "expected key = value"},
      {"[printer]", 1, "expected key = value"},
      {"= pdf", 1, "key is missing"},
      {"ok\x1b[2J = 1", 1, "unknown key \"ok\\x1b[2J\""},
      {"7 = /mnt", 1, "unknown key \"7\""},
      {"denominators = same", 1, "unknown denominators \"same\" (like, unlike or any)"},
      {"denominators =", 1, "unknown denominators \"\""},
      {"proper = true", 1, "proper wants yes or no, not \"true\""},
      {"\n whole = 1", 2, "whole wants yes or no"},
      {"distinct = always", 1, "distinct wants yes or no, not \"always\""},
      {"answers = steps", 1, "unknown answers \"steps\" (worked or plain)"},
  };
  // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run after one is
  // wrongly accepted.
  for (const ErrorCase& c : kCases) {
    try {
      ParseSettings(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SettingsError& e) {
      EXPECT_EQ(e.lineNumber, c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << c.text << " said: " << e.what();
    }
  }
}

TEST(ParseSettings, TheDefaultsOfEveryJob) {
  struct Case {
    const char* text;
    JobSettings job;
  };
  // An empty JobSettings holds the defaults: any denominators, every flag false, plain answers.
  // "whole = no" sets noWhole, the inverse of its value. Each default can also be set back by a
  // later line.
  const Case cases[] = {
      {"", {}},
      {"denominators = like", {.choices = {.denominators = DenominatorChoice::kLike}}},
      {"Denominators = UNLIKE", {.choices = {.denominators = DenominatorChoice::kUnlike}}},
      {"denominators = unlike\ndenominators = any", {}},
      {"proper = yes", {.choices = {.properOnly = true}}},
      {"proper = no", {}},
      // "whole = no": no fraction that equals a whole number.
      {"whole = no", {.choices = {.noWhole = true}}},
      {"whole = Yes", {}},
      // "distinct = yes": no two problems of a version alike.
      {"distinct = yes", {.choices = {.distinct = true}}},
      {"Distinct = YES\ndistinct = no", {}},
      {"answers = worked", {.choices = {}, .answers = AnswerStyle::kWorked}},
      {"answers = worked\r\nanswers = plain\r\n", {}},
      {"denominators = like\nproper = yes\nwhole = no\nanswers = worked",
       {.choices = {.denominators = DenominatorChoice::kLike, .properOnly = true, .noWhole = true},
        .answers = AnswerStyle::kWorked}},
  };
  for (const Case& c : cases) {
    const Settings s = ParseSettings(c.text);
    EXPECT_EQ(s.job.choices, c.job.choices) << c.text;
    EXPECT_EQ(s.job.answers, c.job.answers) << c.text;
  }
}

// Kind and target are replaced together, so nothing of the cups line remains.
TEST(ParseSettings, LaterSettingWins) {
  Settings s = ParseSettings("printer = cups\nprinter = pdf out\nc = one\nc = two\n");
  EXPECT_EQ(s.printerKind, PrinterKind::kPdf);
  EXPECT_EQ(s.printerTarget, "out");
  EXPECT_EQ(s.drives[2], std::optional<std::string>("two"));
}
}  // namespace

namespace {
// As Windows Notepad saves it: a byte-order mark first, CR LF line ends.
TEST(ParseSettings, NotepadFilesAreRead) {
  const Settings marked = ParseSettings("\xEF\xBB\xBFprinter = device lpt1.prn\n");
  EXPECT_EQ(marked.printerKind, PrinterKind::kDevice);
  EXPECT_EQ(marked.printerTarget, "lpt1.prn");

  const Settings crlf = ParseSettings(
      "; Notepad\r\nprinter = pdf my sheets\r\n\r\npaper = A4\r\nD: = /mnt/stick\r\n");
  EXPECT_EQ(crlf.printerKind, PrinterKind::kPdf);
  EXPECT_EQ(crlf.printerTarget, "my sheets");
  EXPECT_EQ(crlf.paper, Paper::kA4);
  EXPECT_EQ(crlf.drives[3], std::optional<std::string>("/mnt/stick"));
  try {
    ParseSettings("paper = a4\r\ncolour = blue\r\n");
    FAIL() << "no error";
  } catch (const SettingsError& e) {
    EXPECT_EQ(e.lineNumber, 2);  // lines counted at LF, the CR not counted again
  }
  // Only at the very start is it a mark: elsewhere those bytes are text.
  EXPECT_THROW(ParseSettings("paper = a4\n\xEF\xBB\xBFpaper = letter\n"), SettingsError);
}
}  // namespace
