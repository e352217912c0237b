// The virtual PDF printer, checked with the poppler tools as a reader of the
// files would see them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "platform/printer/pdf_printer.h"
#include "platform/printer/printer_ports.h"
#include "records/failure.h"
#include "screen/cp437.h"
#include "testkit/class_set_job.h"
#include "testkit/pdf_tools.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace {

namespace fs = std::filesystem;

// Each CP437 byte becomes its UTF-8 form, so printed lines can be compared with what pdftotext
// reads back; the cast keeps bytes above 0x7F from going negative.
std::string Utf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437) out += Cp437ToUtf8(static_cast<std::uint8_t>(c));
  return out;
}

// Each test gets its own scratch directory, and every port it makes writes beneath it and reads
// the shared clock_. TearDown removes the directory with whatever the ports left there.
class PrinterPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX of this writable array and creates the directory, returning null
    // on failure.
    char pattern[] = "/tmp/kv-pdf-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
  }
  void TearDown() override { fs::remove_all(base_); }

  // A relative folder is resolved under base_, which is where FolderEntries looks; an absolute
  // one, such as the /proc case below, is kept as given.
  std::unique_ptr<OutputPrinter> Port(Paper paper = Paper::kLetter,
                                      const std::string& folder = "printout") {
    Settings settings;
    settings.printerKind = PrinterKind::kPdf;
    settings.printerTarget = folder;
    settings.paper = paper;
    return MakePrinterPort(settings, base_.string(), clock_);
  }

  // Every line ends in CR LF as a printer receives it; one BeginJob/EndJob pair is one job and,
  // with text, one file.
  static void PrintJob(OutputPrinter& port, const std::vector<std::string>& lines) {
    port.BeginJob();
    for (const std::string& line : lines) port.Send(line + "\r\n");
    port.EndJob();
  }

  // Names are sorted so that comparisons do not depend on directory order. directory_iterator
  // throws when the folder is missing, which is why callers check fs::exists first.
  std::vector<std::string> FolderEntries(const std::string& folder = "printout") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(base_ / folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path base_;
  // The port keeps reading this clock: a change to time or date after the port is made shows in
  // the next file's name.
  FixedClock clock_;
};

// A worksheet-like page: header, a row of problems with CP437 signs, and
// its 66 lines in all.
std::vector<std::string> SamplePage(int page) {
  // 66 lines fill exactly one page: two of these in one job read back as 2 pages.
  std::vector<std::string> lines(66);
  // The header line carries the page number, so text from each page can be told apart.
  lines[2] = "      D-" + std::to_string(page) + std::string(41, ' ') + std::string(27, '_');
  lines[5] = "      3              12             7";
  lines[6] = "      \xc4 \xf6 \xc4 =        \xc4\xc4 \xf6 \xc4 =        \xc4 \xf6 \xc4 =";
  lines[7] = "      4              25             8";
  // The last line runs to column 80 ('X' after 79 '='), so the bottom-right cell must fit on the
  // page.
  lines[65] = std::string(79, '=') + "X";
  return lines;
}

// Two full sample pages are sent as one job; they must make one file with both pages.
TEST_F(PrinterPdf, JobBecomesOneFileWhoseTextAndPagesReadBack) {
  auto port = Port();
  std::vector<std::string> job = SamplePage(1);
  const auto second = SamplePage(2);
  job.insert(job.end(), second.begin(), second.end());
  PrintJob(*port, job);

  // The name is built from the FixedClock's date and time as kalvor2-YYYYMMDD-HHMMSS.pdf.
  const fs::path expected = base_ / "printout" / "kalvor2-19910307-130500.pdf";
  ASSERT_EQ(port->FilesMade(), std::vector<std::string>{expected.string()});
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kalvor2-19910307-130500.pdf"});

  const std::string info = PdfCommand("pdfinfo '" + expected.string() + "'");
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;

  const std::string fonts = PdfCommand("pdffonts '" + expected.string() + "'");
  // name, type, encoding, embedded, subset: a subset of the mono font, embedded.
  EXPECT_NE(fonts.find("+DejaVuSansMono "), std::string::npos) << fonts;
  // On each row naming the mono font, the embedded and subset columns must both say yes.
  for (const std::string& row : SplitTextLines(fonts)) {
    if (row.find("DejaVuSansMono") == std::string::npos) continue;
    EXPECT_NE(row.find(" yes yes "), std::string::npos) << row;
  }

  // Every printed line comes back where it stood, page by page.
  const auto text = SplitTextLines(PdfCommand("pdftotext -layout '" + expected.string() + "' -"));
  // pdftotext gives no line for a blank printed line and puts a form feed before each new page, so
  // blank lines and bare form feeds are dropped on this side.
  std::vector<std::string> nonBlank;
  for (const std::string& line : text) {
    if (line.find_first_not_of(" \f") != std::string::npos) nonBlank.push_back(line);
  }
  std::vector<std::string> printed;
  for (const std::string& line : job) {
    // Blank printed lines are dropped too, so the two lists line up one for one; UTF-8 conversion
    // matches the CP437 signs to pdftotext's output.
    if (line.find_first_not_of(' ') != std::string::npos) printed.push_back(Utf8(line));
  }
  ASSERT_EQ(nonBlank.size(), printed.size())
      << PdfCommand("pdftotext -layout '" + expected.string() + "' -");
  for (std::size_t i = 0; i < printed.size(); ++i) {
    std::string got = nonBlank[i];
    // The first line of the second page comes back with the page's form feed in front of it.
    if (!got.empty() && got[0] == '\f') got.erase(0, 1);
    EXPECT_EQ(got, printed[i]);
  }
}

// The x of the first glyph of each word on the first page, by its text.
double WordLeft(const std::string& bbox, const std::string& word, double* top = nullptr) {
  // pdftotext -bbox writes each word as an element whose text ends at ">word</word>"; the search
  // works backwards from there to the element's opening tag. Only the first match counts, and -1
  // is returned when the word is absent.
  const std::size_t at = bbox.find(">" + word + "</word>");
  if (at == std::string::npos) return -1.0;
  const std::size_t start = bbox.rfind("<word", at);
  const std::string tag = bbox.substr(start, at - start);
  // Reads the number that follows name=" in the tag, for example xMin="18.000000" gives 18.
  auto value = [&](const std::string& name) {
    const std::size_t p = tag.find(name + "=\"");
    return std::stod(tag.substr(p + name.size() + 2));
  };
  if (top != nullptr) *top = value("yMin");
  return value("xMin");
}

// The 80-column block is 576 pt wide, 80 times 7.2, and is centred: on letter (612-576)/2 = 18, on
// A4 (595.2756-576)/2 ≈ 9.64.
TEST_F(PrinterPdf, SheetGeometryOnLetterAndA4) {
  struct PaperCase {
    Paper paper;
    std::string size;
    double left;
  };
  const PaperCase cases[] = {
      {Paper::kLetter, "612 x 792 pts (letter)", 18.0},
      {Paper::kA4, "595.276 x 841.89 pts (A4)", (595.2756 - 576.0) / 2.0},
  };
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string folder = c.paper == Paper::kA4 ? "a4" : "letter";
    auto port = Port(c.paper, folder);
    std::vector<std::string> lines(66);
    // "First" starts in column 0 and "R" stands in column 79 (5 + 74); "Last" is on the 66th line
    // at column 10.
    lines[0] = "First" + std::string(74, ' ') + "R";
    lines[65] = std::string(10, ' ') + "Last";
    PrintJob(*port, lines);
    ASSERT_EQ(port->FilesMade().size(), 1u);
    const std::string file = port->FilesMade()[0];
    EXPECT_NE(PdfCommand("pdfinfo '" + file + "'").find("Page size:       " + c.size),
              std::string::npos);
    const std::string bbox = PdfCommand("pdftotext -bbox '" + file + "' -");
    double firstTop = 0;
    double lastTop = 0;
    // Column 1 at the block's left edge, 10 columns to the inch, 6 lines to
    // the inch from the top edge of the paper.
    EXPECT_NEAR(WordLeft(bbox, "First", &firstTop), c.left, 0.05);
    // On letter, R lies at 18 + 79 × 7.2 = 586.8 pt.
    EXPECT_NEAR(WordLeft(bbox, "R"), c.left + 79 * 7.2, 0.05);
    EXPECT_NEAR(WordLeft(bbox, "Last", &lastTop), c.left + 10 * 7.2, 0.05);
    // From the first line to the last is 65 line steps of 12 pt, which is 780 pt.
    EXPECT_NEAR(lastTop - firstTop, 65 * 12.0, 0.05);
    // The first line begins at the top edge of the paper, so its word box starts about 2 pt above
    // it.
    EXPECT_NEAR(firstTop, -2.1, 1.0);
  }
}

// A file someone else put at the first name already exists, so the three jobs in the same second
// get -2, -3 and -4, and the existing file is left as it was.
TEST_F(PrinterPdf, JobsOfTheSameSecondGetNumberedNamesAndNothingIsOverwritten) {
  fs::create_directories(base_ / "printout");
  std::ofstream(base_ / "printout" / "kalvor2-19910307-130500.pdf") << "someone else's";
  auto port = Port();
  for (int job = 1; job <= 3; ++job) PrintJob(*port, {"job " + std::to_string(job)});
  // Once the clock moves on, the new stamp has no suffix; the date is given as MM-DD-YYYY and
  // appears as 20991231.
  clock_.time = "13:05:01";
  clock_.date = "12-31-2099";
  PrintJob(*port, {"later"});

  const std::string folder = (base_ / "printout").string() + "/";
  EXPECT_EQ(port->FilesMade(),
            (std::vector<std::string>{
                folder + "kalvor2-19910307-130500-2.pdf", folder + "kalvor2-19910307-130500-3.pdf",
                folder + "kalvor2-19910307-130500-4.pdf", folder + "kalvor2-20991231-130501.pdf"}));
  // Five entries: the foreign file plus four jobs. A leftover .part file would make six.
  EXPECT_EQ(FolderEntries().size(), 5u);  // no temporary file left behind
  std::ifstream kept(base_ / "printout" / "kalvor2-19910307-130500.pdf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's");
  // The second job landed in the -3 file, because the plain name was already taken.
  EXPECT_NE(PdfCommand("pdftotext '" + folder + "kalvor2-19910307-130500-3.pdf' -").find("job 2"),
            std::string::npos);
}

// Control codes alone put nothing on a page, so neither a job with no lines nor a job of codes
// makes a file.
TEST_F(PrinterPdf, ControlCodesAloneMakeNoFileButSetBoldForTheNextJob) {
  auto port = Port();
  // The escape and its letter arrive in separate sends, so the port must hold a half-read sequence
  // from one Send to the next.
  port->Send("\x1b");  // the printer utility's "Bold", one code at a time
  port->Send("G");
  port->BeginJob();  // a job abandoned before its first line
  port->EndJob();
  port->BeginJob();
  port->Send("\x1b(s0B");  // only codes
  port->EndJob();
  EXPECT_TRUE(port->FilesMade().empty());
  // The folder may be missing or empty, but it must not hold a file.
  EXPECT_FALSE(fs::exists(base_ / "printout") && !FolderEntries().empty());

  // Codes sent between jobs still set the style of the next job: its file uses the bold mono font.
  port->Send("\x1b@\x1bG");
  PrintJob(*port, {"Heavy"});
  ASSERT_EQ(port->FilesMade().size(), 1u);
  const std::string fonts = PdfCommand("pdffonts '" + port->FilesMade()[0] + "'");
  EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
  EXPECT_EQ(SplitTextLines(PdfCommand("pdftotext '" + port->FilesMade()[0] + "' -"))[0], "Heavy");
}

// Three ways the folder can fail: a regular file sits at its name, /proc/self will not take a new
// directory, and a read-only folder refuses the part file. Each failure must show at BeginJob with
// code 25 and exactly one reason.
TEST_F(PrinterPdf, FolderThatCannotBeUsedIsPrinterNotReadyBeforeTheFirstPageAndRetryWorks) {
  std::ofstream(base_ / "printout") << "a file where the folder should be";
  fs::create_directories(base_ / "locked");
  fs::permissions(base_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string folder;
    std::string reason;  // what standard error will say
  };
  std::vector<Case> cases = {
      {"printout", "cannot make the folder " + (base_ / "printout").string() + ": "},
      {"/proc/self/kv-printout", "cannot make the folder /proc/self/kv-printout: "},
  };
  // The superuser writes into a read-only folder all the same.
  if (geteuid() != 0) {
    // The part file's name starts with .kalvor2- and is created directly in the folder, so the
    // refusal names that path.
    cases.push_back({"locked", "cannot create " + (base_ / "locked").string() + "/.kalvor2-"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    auto port = Port(Paper::kLetter, c.folder);
    EXPECT_EQ(FailureCodeOf([&] { port->BeginJob(); }), 25);
    ASSERT_EQ(port->Troubles().size(), 1u);
    EXPECT_NE(port->Troubles()[0].find(c.reason), std::string::npos) << port->Troubles()[0];
    EXPECT_TRUE(port->FilesMade().empty());
  }

  // After a failure the same port must succeed once the cause is gone, without being made anew.
  auto port = Port();
  EXPECT_EQ(FailureCodeOf([&] { port->BeginJob(); }), 25);
  fs::remove(base_ / "printout");
  port->BeginJob();  // the dialog's retry
  port->Send("made after the retry\r\n");
  port->EndJob();
  ASSERT_EQ(port->FilesMade().size(), 1u);
  EXPECT_NE(PdfCommand("pdftotext '" + port->FilesMade()[0] + "' -").find("made after the retry"),
            std::string::npos);
  fs::permissions(base_ / "locked", fs::perms::owner_all);
}

// The job's temporary file is made afresh: a link planted at its name is
// removed, never written through.
TEST_F(PrinterPdf, LinkAtTheTemporaryNameIsNotFollowed) {
  // The part file is named .kalvor2-<pid>.part inside the folder; a symlink is planted at that
  // exact name before the job starts.
  const fs::path outside = base_ / "outside.txt";
  const fs::path temporary =
      base_ / "printout" / (".kalvor2-" + std::to_string(getpid()) + ".part");
  struct Case {
    const char* name;
    fs::path target;
  };
  const Case cases[] = {
      {"a link to a file elsewhere", outside},
      {"a link to where no file is yet", base_ / "made-through-the-link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(outside) << "not the printer's";
    fs::create_directories(base_ / "printout");
    fs::create_symlink(c.target, temporary);
    auto port = Port();
    PrintJob(*port, {"through no link"});
    ASSERT_EQ(port->FilesMade().size(), 1u);
    // symlink_status does not follow links, so this proves the finished file is a regular file of
    // its own.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(port->FilesMade()[0])));
    EXPECT_NE(PdfCommand("pdftotext '" + port->FilesMade()[0] + "' -").find("through no link"),
              std::string::npos);
    // The link's target keeps its contents, a dangling target is never created, and the link
    // itself is gone (symlink_status also sees a dangling link).
    EXPECT_EQ(ReadFileBytes(outside), "not the printer's");
    EXPECT_FALSE(fs::exists(base_ / "made-through-the-link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
    // The folder is removed so the next case plants its link in a fresh one.
    fs::remove_all(base_ / "printout");
  }
}

// The program ends in the middle of a job: the pages received so far, the
// last one as far as it got, become the job's file.
TEST_F(PrinterPdf, JobCutShortKeepsThePagesItHasSoFar) {
  auto port = Port();
  // With no job open there is nothing to keep and no file appears.
  port->EndCutShort();  // no job: nothing to keep
  EXPECT_TRUE(port->FilesMade().empty());

  port->BeginJob();
  // A full 66-line page plus one more line gives a second page that has only begun; both must be
  // kept.
  for (const std::string& line : SamplePage(1)) port->Send(line + "\r\n");
  port->Send("half a second page\r\n");
  port->EndCutShort();
  ASSERT_EQ(port->FilesMade().size(), 1u);
  const std::string file = port->FilesMade()[0];
  EXPECT_NE(PdfCommand("pdfinfo '" + file + "'").find("Pages:           2\n"), std::string::npos);
  const std::string text = PdfCommand("pdftotext '" + file + "' -");
  EXPECT_NE(text.find("D-1"), std::string::npos) << text;
  EXPECT_NE(text.find("half a second page"), std::string::npos) << text;
  // Exactly one entry: the kept job under its final name, with no part file beside it.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kalvor2-19910307-130500.pdf"});
  // A second call after the job was kept must not write it again.
  port->EndCutShort();  // already kept: not twice
  EXPECT_EQ(port->FilesMade().size(), 1u);
}

TEST_F(PrinterPdf, FullDiskLeavesNoFileThatLooksFinished) {
  auto port = Port();
  port->BeginJob();
  for (const std::string& line : SamplePage(1)) port->Send(line + "\r\n");
  // A file size limit stands in for a full disk: writes past it fail.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tight = old;
  // 2000 bytes is too small for the finished PDF, so EndJob's writing fails partway.
  tight.rlim_cur = 2000;
  setrlimit(RLIMIT_FSIZE, &tight);
  int code = 0;
  try {
    port->EndJob();
  } catch (const Failure& failure) {
    code = failure.code;
  }
  // The limit and handler are restored before any check, so later writes by the test and gtest are
  // not cut off.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, 25);
  EXPECT_TRUE(port->FilesMade().empty());
  // A failed write leaves nothing in the folder: neither a final-looking file nor the part file.
  EXPECT_TRUE(FolderEntries().empty());

  // The job is still held after the failure, so calling EndJob again writes it whole.
  port->EndJob();  // space freed, the user retries
  EXPECT_EQ(port->FilesMade().size(), 1u);
  EXPECT_EQ(FolderEntries().size(), 1u);
}

TEST_F(PrinterPdf, EveryCodePageGlyphReadsBackAsItsUnicodeCharacter) {
  // Blank (32) and the no-break blank (255) leave no mark of their own.
  std::vector<std::string> lines;
  // Codes 0x21 to 0xFE, 222 in all, go 32 to a line: six full lines and a last one of 30. (code −
  // 0x21) % 32 == 0 starts each new line.
  for (int code = 0x21; code < 0xFF; ++code) {
    if ((code - 0x21) % 32 == 0) lines.emplace_back();
    lines.back() += static_cast<char>(code);
  }
  auto port = Port();
  PrintJob(*port, lines);
  ASSERT_EQ(port->FilesMade().size(), 1u);
  const auto text =
      SplitTextLines(PdfCommand("pdftotext -layout '" + port->FilesMade()[0] + "' -"));
  ASSERT_GE(text.size(), lines.size());
  // Each line must read back as the same characters in UTF-8, in the same order.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(text[i], Utf8(lines[i])) << i;
}

}  // namespace

namespace {

TEST_F(PrinterPdf, JobNoteIsTheSubjectAndEndsWithItsJob) {
  auto port = Port();
  port->BeginJob();
  // The note is given inside the job and ends with it: the next job's file has no Subject at all.
  port->NoteJob("seed 1234567");
  port->Send("page one\r\n");
  port->EndJob();
  PrintJob(*port, {"page two"});  // a job without a note
  ASSERT_EQ(port->FilesMade().size(), 2u);
  EXPECT_NE(
      PdfCommand("pdfinfo '" + port->FilesMade()[0] + "'").find("Subject:         seed 1234567"),
      std::string::npos);
  EXPECT_EQ(PdfCommand("pdfinfo '" + port->FilesMade()[1] + "'").find("Subject:"),
            std::string::npos);
}

// What a CUPS queue receives too (printer_cups_test.cpp): the seeds and
// codes of a class set, typeset or classic, as the subject of its one file.
TEST_F(PrinterPdf, AClassSetsFileCarriesItsSeedsAndCodesAsItsSubject) {
  // PrintClassSet prints two versions as one job; in both styles the file's subject must equal
  // ClassSetSubject of what was printed.
  for (const PageStyle style : {PageStyle::kClassic, PageStyle::kModern}) {
    SCOPED_TRACE(style == PageStyle::kModern ? "modern" : "classic");
    auto port = Port();
    const ClassSet set = PrintClassSet(*port, style);
    ASSERT_EQ(set.versions.size(), 2u);
    ASSERT_EQ(port->FilesMade().size(), 1u);
    EXPECT_EQ(PdfSubject(port->FilesMade()[0]), ClassSetSubject(set));
  }
}

TEST_F(PrinterPdf, ANamedJobsFileCarriesItsNameAndTheNameEndsWithItsJob) {
  auto port = Port();
  // The name is given inside each job. Two named jobs in one second get Weekly-… and Weekly-…-2;
  // the unnamed job after them goes back to kalvor2, with no suffix because its stem differs.
  for (int job = 1; job <= 2; ++job) {
    port->BeginJob();
    port->NameJob("Weekly");
    port->Send("page\r\n");
    port->EndJob();
  }
  PrintJob(*port, {"a job without a name"});
  const std::string folder = (base_ / "printout").string() + "/";
  EXPECT_EQ(port->FilesMade(), (std::vector<std::string>{folder + "Weekly-19910307-130500.pdf",
                                                         folder + "Weekly-19910307-130500-2.pdf",
                                                         folder + "kalvor2-19910307-130500.pdf"}));
}

TEST_F(PrinterPdf, TheScreensPrinterFollowsTheSettingsOfEachJob) {
  Settings settings;
  settings.printerTarget = "first";
  // printerKind is left at its default here, and the expected names show that it makes PDF files.
  SettingsPrinter port(settings, base_.string(), clock_);
  PrintJob(port, {"one"});
  // Read again unchanged: the same port, so the same second counts on.
  port.Use(settings);
  PrintJob(port, {"two"});
  // A new folder starts its own numbering, so "three" gets the plain stamp in "second".
  settings.printerTarget = "second";
  port.Use(settings);
  PrintJob(port, {"three"});
  const std::string stamp = "kalvor2-19910307-130500";
  EXPECT_EQ(port.FilesMade(),
            (std::vector<std::string>{(base_ / "first" / (stamp + ".pdf")).string(),
                                      (base_ / "first" / (stamp + "-2.pdf")).string(),
                                      (base_ / "second" / (stamp + ".pdf")).string()}));
  EXPECT_NE(PdfCommand("pdftotext '" + port.FilesMade()[2] + "' -").find("three"),
            std::string::npos);
}

TEST_F(PrinterPdf, CancelledJobLeavesNoFileAndTheNextJobIsWhole) {
  auto port = Port();
  port->BeginJob();
  port->Send("half a page\r\n");
  // Cancelling drops the half page; the following EndJob must then make no file and no leftover in
  // the folder.
  port->CancelJob();
  port->EndJob();  // as a print job's closing step would
  EXPECT_TRUE(port->FilesMade().empty());
  EXPECT_FALSE(fs::exists(base_ / "printout") && !FolderEntries().empty());

  PrintJob(*port, {"the whole job"});
  ASSERT_EQ(port->FilesMade().size(), 1u);
  const auto text = PdfCommand("pdftotext -layout '" + port->FilesMade()[0] + "' -");
  // Nothing of the cancelled job may carry over into the next file.
  EXPECT_EQ(text.find("half a page"), std::string::npos);
  EXPECT_NE(text.find("the whole job"), std::string::npos);
}

TEST_F(PrinterPdf, CancelAfterAFailedBeginLeavesNothing) {
  // The folder lies under "blocked", which is then created as a regular file, so BeginJob cannot
  // make the folder.
  auto port = Port(Paper::kLetter, "blocked/printout");
  std::ofstream(base_ / "blocked") << "a file where the folder should be";
  EXPECT_EQ(FailureCodeOf([&] { port->BeginJob(); }), 25);
  port->CancelJob();
  fs::remove(base_ / "blocked");
  // After the cancel, EndJob must not try to make the folder again; if it did, "blocked" would
  // appear as a directory.
  port->EndJob();  // nothing waits any more
  EXPECT_FALSE(fs::exists(base_ / "blocked"));
  EXPECT_TRUE(port->FilesMade().empty());
}

// A job ended by SIGTERM, SIGINT or SIGHUP in a program that has no terminal
// to restore (the command line) leaves no part file, and the program still
// ends by that signal.
TEST_F(PrinterPdf, ASignalInTheMiddleOfAJobRemovesItsPartFile) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    int inJob[2];
    ASSERT_EQ(pipe(inJob), 0);
    const pid_t child = fork();
    // The child sets up the signal cleanup, opens a job and reports over the pipe once the part
    // file exists. It then waits in pause until the parent's signal ends it, never returning into
    // gtest.
    if (child == 0) {
      RemoveScratchFilesOnSignals();
      auto port = Port();
      port->BeginJob();
      port->Send("half a page\r\n");
      const char byte = 1;
      if (write(inJob[1], &byte, 1) != 1) _exit(2);
      for (;;) pause();
    }
    char byte = 0;
    // Blocking on the pipe ensures the signal arrives only after the part file exists.
    ASSERT_EQ(read(inJob[0], &byte, 1), 1);
    EXPECT_EQ(FolderEntries().size(), 1u);  // the part file, while the job runs
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    // The child must die by the same signal, not exit normally, once its handler has removed the
    // part file.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_TRUE(FolderEntries().empty());
    close(inJob[0]);
    close(inJob[1]);
  }
}

// A part file is stale when no job holds its lock: one left by a program
// killed with SIGKILL goes with the next job, one a living job writes stays,
// whatever process id either name carries.
TEST_F(PrinterPdf, PartFilesOfDeadJobsAreRemovedByTheNextAndLivingOnesKept) {
  fs::create_directories(base_ / "printout");
  // Both names carry made-up process ids; only the lock decides which part file is stale.
  const fs::path dead = base_ / "printout" / ".kalvor2-1.part";
  const fs::path living = base_ / "printout" / ".kalvor2-2.part";
  std::ofstream(dead) << "%PDF- cut short";
  std::ofstream(living) << "%PDF- being written";
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    // The writer child holds an exclusive flock on the living file until it dies, and the pipe
    // byte tells the parent the lock is taken.
    const int fd = open(living.c_str(), O_RDWR);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(2);
    const char byte = 1;
    if (write(held[1], &byte, 1) != 1) _exit(2);
    for (;;) pause();
  }
  char byte = 0;
  ASSERT_EQ(read(held[0], &byte, 1), 1);

  auto port = Port();
  PrintJob(*port, {"the next job"});
  // The next job removes the unlocked part file and keeps the locked one.
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(living));
  ASSERT_EQ(port->FilesMade().size(), 1u);

  // When SIGKILL ends the writer, its descriptor closes and the flock goes with it, so the
  // following job treats that file as stale and removes it.
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  PrintJob(*port, {"and one more"});
  EXPECT_FALSE(fs::exists(living));
  close(held[0]);
  close(held[1]);
}

}  // namespace
