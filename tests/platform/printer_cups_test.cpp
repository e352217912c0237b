// The cups and cups-raw kinds against a real CUPS server that the tests
// start for themselves (tests/cups/cups_server.sh): a private cupsd with a
// queue whose backend keeps every job, so that what arrived can be compared
// with what was printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer/printer_ports.h"
#include "platform/printer/shared_library.h"
#include "records/failure.h"
#include "testkit/class_set_job.h"
#include "testkit/pdf_tools.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace {

namespace fs = std::filesystem;

// The trouble starts with `what` and goes on with a reason of CUPS's own.
bool HasReason(const std::string& trouble, const std::string& what) {
  return trouble.rfind(what, 0) == 0 && trouble.size() > what.size() + 2 &&
         trouble.find(": ", what.size()) != std::string::npos;
}

class PrinterCups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (geteuid() != 0) {
      skipReason_ = "the private CUPS server needs root";
      return;
    }
    // The server and the spooler's own tools that the tests use to steer it.
    if (std::system("{ PATH=/usr/sbin:$PATH; command -v cupsd && command -v lpadmin && "
                    "command -v lpstat && command -v cupsaccept; } >/dev/null 2>&1") != 0) {
      skipReason_ = "cupsd or its tools (lpadmin, lpstat, cupsaccept) are not installed";
      return;
    }
    char pattern[] = "/tmp/kv-cups-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    const std::string script = std::string(KV_SOURCE_DIR) + "/tests/cups/cups_server.sh";
    std::string socket =
        CommandOutput("bash '" + script + "' start '" + dir_.string() + "' " +
                      std::to_string(getpid()) + " 2>'" + dir_.string() + "/start.err'");
    while (!socket.empty() && socket.back() == '\n') socket.pop_back();
    if (socket.empty() || !fs::exists(socket)) {
      startError_ = ReadFileBytes(dir_ / "start.err");
      return;
    }
    setenv("CUPS_SERVER", socket.c_str(), 1);
    running_ = true;
  }

  static void TearDownTestSuite() {
    if (!dir_.empty()) {
      const std::string script = std::string(KV_SOURCE_DIR) + "/tests/cups/cups_server.sh";
      CommandOutput("bash '" + script + "' stop '" + dir_.string() + "'");
      fs::remove_all(dir_);
    }
    unsetenv("CUPS_SERVER");
    running_ = false;
  }

  void SetUp() override {
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    ASSERT_TRUE(running_) << "the CUPS server did not start:\n" << startError_;
    char pattern[] = "/tmp/kv-cupsjob-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
  }
  void TearDown() override {
    if (!base_.empty()) fs::remove_all(base_);
  }

  std::unique_ptr<OutputPrinter> Port(PrinterKind kind, const std::string& queue) {
    Settings settings;
    settings.printerKind = kind;
    settings.printerTarget = queue;
    return MakePrinterPort(settings, base_.string(), clock_);
  }

  static std::vector<fs::path> CapturedJobs() {
    std::vector<fs::path> jobs;
    for (const auto& entry : fs::directory_iterator(dir_ / "capture")) {
      if (entry.path().extension() == ".data") jobs.push_back(entry.path());
    }
    std::sort(jobs.begin(), jobs.end());
    return jobs;
  }

  // The spooler prints in the background: wait until the job is captured.
  static fs::path WaitForJob(std::size_t count) {
    for (int tries = 0; tries < 600; ++tries) {
      const auto jobs = CapturedJobs();
      if (jobs.size() >= count) return jobs[count - 1];
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

  // Until the server holds no job that is still to be printed (lpstat -o
  // lists none): every job it was given has then been captured, cancelled
  // or given up, so the capture folder holds all it will.
  static bool WaitUntilEveryJobIsDone() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (CommandOutput("lpstat -o 2>&1").empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  static std::string Beside(const fs::path& job, const std::string& what) {
    fs::path other = job;
    other.replace_extension(what);
    std::string text = ReadFileBytes(other);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  static inline fs::path dir_;
  static inline bool running_ = false;
  static inline std::string skipReason_;
  static inline std::string startError_;
  fs::path base_;
  FixedClock clock_;
};

TEST_F(PrinterCups, PdfJobGoesToTheDefaultQueueAsPdfScaledToFit) {
  const std::size_t before = CapturedJobs().size();
  auto port = Port(PrinterKind::kCups, "");  // the default destination
  port->BeginJob();
  for (int page = 1; page <= 2; ++page) {
    for (int line = 1; line <= 66; ++line) {
      port->Send(line == 3 ? "      A-" + std::to_string(page) + "\r\n" : "\r\n");
    }
  }
  port->Send(
      "\x1b"
      "E");  // a code inside the job is not printed
  port->EndJob();

  const fs::path job = WaitForJob(before + 1);
  ASSERT_FALSE(job.empty()) << ReadFileBytes(dir_ / "log" / "error_log");
  EXPECT_EQ(Beside(job, ".type"), "application/pdf");
  EXPECT_EQ(Beside(job, ".title"), "kalvor2-19910307-130500");
  EXPECT_NE(Beside(job, ".options").find("fit-to-page"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(job).substr(0, 5), "%PDF-");
  EXPECT_NE(PdfCommand("pdfinfo '" + job.string() + "'").find("Pages:           2\n"),
            std::string::npos);
  const std::string text = PdfCommand("pdftotext -layout '" + job.string() + "' -");
  EXPECT_NE(text.find("A-1"), std::string::npos) << text;
  EXPECT_NE(text.find("A-2"), std::string::npos) << text;
  EXPECT_TRUE(port->FilesMade().empty());
  EXPECT_TRUE(fs::is_empty(base_));  // the PDF was made in memory, nothing left behind
}

// The queue receives the job's seeds and codes in its PDF's subject, as the
// PDF printer keeps them, whether the pages were typeset or printed in the
// classic style; a later job without a note carries none.
TEST_F(PrinterCups, AClassSetsPdfCarriesItsSeedsAndCodesAsItsSubject) {
  for (const PageStyle style : {PageStyle::kClassic, PageStyle::kModern}) {
    SCOPED_TRACE(style == PageStyle::kModern ? "modern" : "classic");
    const std::size_t before = CapturedJobs().size();
    auto port = Port(PrinterKind::kCups, "kvcapture");
    const ClassSet set = PrintClassSet(*port, style);
    ASSERT_EQ(set.versions.size(), 2u);
    const fs::path job = WaitForJob(before + 1);
    ASSERT_FALSE(job.empty()) << ReadFileBytes(dir_ / "log" / "error_log");
    EXPECT_EQ(Beside(job, ".title"), "Sums-19910307-130500");
    EXPECT_EQ(PdfSubject(job.string()), ClassSetSubject(set));

    port->BeginJob();
    port->Send("no note\r\n");
    port->EndJob();
    const fs::path plain = WaitForJob(before + 2);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(PdfSubject(plain.string()), "");
  }
}

TEST_F(PrinterCups, RawJobArrivesByteForByteWithTheCodesSentBeforeIt) {
  const std::size_t before = CapturedJobs().size();
  auto port = Port(PrinterKind::kCupsRaw, "kvcapture");
  port->Send("\x1b");  // the printer utility's "Bold", one byte per call
  port->Send("G");
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  port->BeginJob();
  port->Send("      A-1\r\n");
  port->Send(every);
  port->EndJob();

  const fs::path job = WaitForJob(before + 1);
  ASSERT_FALSE(job.empty()) << ReadFileBytes(dir_ / "log" / "error_log");
  EXPECT_EQ(ReadFileBytes(job), "\x1bG      A-1\r\n" + every);
  EXPECT_EQ(Beside(job, ".type"), "application/vnd.cups-raw");
  EXPECT_EQ(Beside(job, ".options").find("fit-to-page"), std::string::npos);
}

TEST_F(PrinterCups, RefusedJobsArePrinterNotReadyAndRetrySubmitsTheJobWhole) {
  auto missing = Port(PrinterKind::kCupsRaw, "no-such-queue");
  missing->BeginJob();
  missing->Send("x");
  EXPECT_EQ(FailureCodeOf([&] { missing->EndJob(); }), 25);
  // The user learns why, in the spooler's words, after "printer not ready".
  ASSERT_EQ(missing->Troubles().size(), 1u);
  EXPECT_TRUE(HasReason(missing->Troubles()[0],
                        "the CUPS printer could not print: queue no-such-queue refused the job"))
      << missing->Troubles()[0];

  // A queue that wants a password refuses the job; nothing is asked on the
  // terminal, where the program's screen is.
  auto locked = Port(PrinterKind::kCups, "kvpassword");
  locked->BeginJob();
  locked->Send("x");
  EXPECT_EQ(FailureCodeOf([&] { locked->EndJob(); }), 25);

  const std::size_t before = CapturedJobs().size();
  ASSERT_EQ(std::system("PATH=/usr/sbin:$PATH cupsreject kvcapture"), 0);
  auto port = Port(PrinterKind::kCups, "kvcapture");
  port->BeginJob();
  port->Send("retried page\r\n");
  EXPECT_EQ(FailureCodeOf([&] { port->EndJob(); }), 25);
  ASSERT_EQ(port->Troubles().size(), 1u);
  EXPECT_NE(port->Troubles()[0].find("queue kvcapture refused the job: "), std::string::npos)
      << port->Troubles()[0];
  // CUPS's own reason for a queue that rejects jobs.
  EXPECT_NE(port->Troubles()[0].find("not accepting jobs"), std::string::npos)
      << port->Troubles()[0];
  ASSERT_EQ(std::system("PATH=/usr/sbin:$PATH cupsaccept kvcapture"), 0);
  port->EndJob();  // the dialog's retry
  const fs::path job = WaitForJob(before + 1);
  ASSERT_FALSE(job.empty());
  EXPECT_NE(PdfCommand("pdftotext '" + job.string() + "' -").find("retried page"),
            std::string::npos);
  ASSERT_TRUE(WaitUntilEveryJobIsDone()) << CommandOutput("lpstat -o 2>&1");
  EXPECT_EQ(CapturedJobs().size(), before + 1);  // the refused attempt printed nothing
}

TEST_F(PrinterCups, AJobCutOffMidDocumentPrintsNothingAndSaysWhy) {
  // Larger than the server takes (its MaxRequestSize): it stops reading
  // part way through the document.
  const std::size_t before = CapturedJobs().size();
  auto port = Port(PrinterKind::kCupsRaw, "kvcapture");
  port->BeginJob();
  port->Send(std::string(12u << 20, 'x'));
  EXPECT_EQ(FailureCodeOf([&] { port->EndJob(); }), 25);
  ASSERT_EQ(port->Troubles().size(), 1u);
  EXPECT_TRUE(HasReason(port->Troubles()[0], "the CUPS printer could not print: queue kvcapture"))
      << port->Troubles()[0];
  // The half-sent job was cancelled, not printed in part; a small job
  // after it prints alone.
  auto next = Port(PrinterKind::kCupsRaw, "kvcapture");
  next->BeginJob();
  next->Send("after the cut\r\n");
  next->EndJob();
  const fs::path job = WaitForJob(before + 1);
  ASSERT_FALSE(job.empty());
  EXPECT_EQ(ReadFileBytes(job), "after the cut\r\n");
  ASSERT_TRUE(WaitUntilEveryJobIsDone()) << CommandOutput("lpstat -o 2>&1");
  EXPECT_EQ(CapturedJobs().size(), before + 1);
}

TEST_F(PrinterCups, NoDefaultDestinationIsPrinterNotReadyAndSaysSo) {
  // A server whose default queue has gone: made default, then deleted.
  unsetenv("PRINTER");
  unsetenv("LPDEST");
  ASSERT_EQ(std::system("PATH=/usr/sbin:$PATH; lpadmin -p kvgone -E -v kvcapture:/dev/null && "
                        "lpadmin -d kvgone && lpadmin -x kvgone"),
            0);
  auto port = Port(PrinterKind::kCups, "");
  port->BeginJob();
  port->Send("x\r\n");
  const int code = FailureCodeOf([&] { port->EndJob(); });
  ASSERT_EQ(std::system("PATH=/usr/sbin:$PATH lpadmin -d kvcapture"), 0);
  EXPECT_EQ(code, 25);
  ASSERT_EQ(port->Troubles().size(), 1u);
  EXPECT_TRUE(HasReason(port->Troubles()[0],
                        "the CUPS printer could not print: no default destination was found"))
      << port->Troubles()[0];
}

// A machine without libcups still runs; a CUPS job is "printer not ready"
// and the port says which library is missing, for the end of the run. In a
// fresh process, so that no earlier test has libcups open already; no server
// is needed, since the job stops before it would reach one.
TEST(PrinterCupsLibrary, MissingLibcupsIsPrinterNotReadyWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ReplaceLibraryFileName("libcups.so.2", "libkv-absent-cups.so.2");
        FixedClock clock;
        Settings settings;
        settings.printerKind = PrinterKind::kCupsRaw;
        settings.printerTarget = "anything";
        auto port = MakePrinterPort(settings, "/tmp", clock);
        port->BeginJob();
        port->Send("x");
        const int code = FailureCodeOf([&] { port->EndJob(); });
        const int again = FailureCodeOf([&] { port->EndJob(); });
        for (const std::string& line : port->Troubles()) {
          std::fprintf(stderr, "%s\n", line.c_str());
        }
        std::exit(code == 25 && again == 25 && port->Troubles().size() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      "the CUPS printer could not print: libkv-absent-cups.so.2: cannot open");
}

}  // namespace
