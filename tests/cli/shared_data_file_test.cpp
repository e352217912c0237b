// The command line on a data file that another program holds, that starts
// with a byte-order mark, or that is no regular file; and a settings file
// that is none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli_test_support.h"
#include "testkit/format_builder.h"
#include "testkit/no_regular_files.h"

namespace {

namespace fs = std::filesystem;

// One format line for the data file, an Addition format 4 across by 5 down under the given name,
// ended with CRLF so that records can simply be joined one after another.
std::string Record(const std::string& name) {
  return EncodeFormatLine(MakeFormat({name, "Addition", 4, 5, {1, 1, 1, 1}, {}})) + "\r\n";
}

TEST(SharedDataFile, AListWaitsForTheLockAndGivesUpAfterTheWait) {
  CliFixture brief;
  brief.WriteDataFile(Record("a"));
  // The other program holds the lock for less than the wait, so the list goes on after a single
  // Waiting line and exits 0.
  brief.t.disk.HoldLockElsewhere(5);
  const CliRun waited = brief.Run({"list", "--tsv"});
  EXPECT_EQ(waited.status, 0);
  EXPECT_EQ(waited.err, "kalvor2: Waiting: another program is using KALVOR2.DAT\n");
  EXPECT_EQ(waited.out.substr(0, 2), "a\t");

  CliFixture held;
  held.WriteDataFile(Record("a"));
  // Here the lock outlasts the wait, so each command prints the Waiting line, then fails with code
  // 75, writes nothing to stdout and sends no printer job.
  held.t.disk.HoldLockElsewhere(1000);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"list"}, std::vector<std::string>{"print", "a"}}) {
    const CliRun run = held.Run(command);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "kalvor2: Waiting: another program is using KALVOR2.DAT\n"
              "kalvor2: cannot read KALVOR2.DAT: in use by another program (code 75)\n");
    EXPECT_TRUE(held.t.printer.jobs.empty());
  }
  // Both commands run on one fixture, so the clock's slept total adds up over the two waits.
  EXPECT_GE(held.t.clock.slept, 20.0);  // ten seconds each, counted by the clock
}

TEST(SharedDataFile, AByteOrderMarkIsNotPartOfTheFirstName) {
  CliFixture cli;
  // The three bytes in front are the UTF-8 byte-order mark; the list must show the first name
  // without them, and print must find the format by that bare name.
  cli.WriteDataFile("\xEF\xBB\xBF" + Record("first") + Record("second"));
  const CliRun list = cli.Run({"list", "--tsv"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out.substr(0, 6), "first\t");
  const CliRun print = cli.Run({"print", "first", "--seed", "5"});
  EXPECT_EQ(print.status, 0) << print.err;
  EXPECT_EQ(cli.t.printer.jobs.size(), 1u);
}

TEST(SharedDataFile, WhatIsNoRegularFileIsRefusedWithAMessage) {
  for (const NoRegularFile& c : NoRegularFiles()) {
    SCOPED_TRACE(c.name);
    CliFixture cli;
    // make puts this case's kind of non-regular entry at the path the data file would take, so
    // both commands must refuse it with code 64 rather than read it.
    c.make(cli.t.disk.PathOf(kFormatFileName));
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list"}, std::vector<std::string>{"print", "a"}}) {
      const CliRun run = cli.Run(command);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "kalvor2: cannot read KALVOR2.DAT: not a regular file (code 64)\n");
    }
  }
}

// KALVOR2.INI is read by the real program only: a pipe there once hung it.
TEST(SharedDataFile, ASettingsFileThatIsAPipeIsRefused) {
  const std::string binary = std::string(KV_BINARY_DIR) + "/kalvor2";
  if (!fs::exists(binary)) GTEST_SKIP() << "the kalvor2 binary is not built";
  // mkdtemp rewrites the X's in place, which is why the pattern is a writable array and not a
  // literal.
  char pattern[] = "/tmp/kv_ini_XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  std::ofstream(dir / kFormatFileName, std::ios::binary) << Record("a");
  // Opening a FIFO for reading blocks until a writer opens it, and nothing here ever does, so a
  // program that opened it would wait until the alarm.
  ASSERT_EQ(mkfifo((dir / "KALVOR2.INI").c_str(), 0644), 0);
  int errPipe[2];
  ASSERT_EQ(pipe(errPipe), 0);
  const pid_t child = fork();
  if (child == 0) {
    alarm(30);  // a hang ends the child rather than the test run
    // The child's stderr goes into the pipe so the parent can check the message.
    dup2(errPipe[1], 2);
    close(errPipe[0]);
    // The files were made in dir, so the child runs from there; 126 and 127 tell a failed chdir or
    // exec apart from the program's own exit 1.
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(binary.c_str(), binary.c_str(), "print", "a", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes its write end, or read would never see end-of-file after the child exits.
  close(errPipe[1]);
  std::string err;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0)
    err.append(buffer, static_cast<std::size_t>(n));
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The directory is removed before the assertions, so a failing check leaves nothing behind in
  // /tmp.
  fs::remove_all(dir);
  // A hang ends in SIGALRM, which is reported here as the signal number.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(err.find("KALVOR2.INI: cannot be read: it is not a regular file"), std::string::npos)
      << err;
}

}  // namespace
