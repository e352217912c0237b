// Many programs on one data file, as real processes on the real disk: the
// screens' writers (through the same functions as the screens), the command
// line's writers and readers at once, writers killed in the middle of their
// rewrites, and a recall list made before another program sorted.
//
// KV_LOCK_TRIALS sets the kill -9 trials (scripts/crash-test sets it for the
// long run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "crash_trials.h"
#include "formats/format_screens.h"
#include "platform/system_clock.h"
#include "screen/keys.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    char pattern[] = "/tmp/kv_many_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

// One program's devices on the real disk of the folder, with a real clock
// (a lock wait really waits) and a keyboard that has no key: a dialog ends
// the child with status 3.
struct Program {
  explicit Program(const fs::path& dir) : disk(dir.string(), DrivePlaces{}) {}
  TextScreen screen;
  ScriptedKeyboard keyboard;
  NullDisplay display;
  SystemClock clock;
  TestRandom random;
  PosixDisk disk;
  CapturePrinter printer;
  Machine m{screen, keyboard, display, clock, random, disk, printer};
};

template <typename Body>
pid_t Child(Body body) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  int status = 0;
  try {
    status = body() ? 0 : 1;
  } catch (...) {
    status = 3;
  }
  _exit(status);
}

int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The names of the file's records, and whether every line is whole (16
// items, ended by CR LF).
std::multiset<std::string> NamesIn(const std::string& bytes, bool& whole) {
  std::multiset<std::string> names;
  whole = bytes.empty() || (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n");
  for (const std::string& line : LinesOf(bytes)) {
    const FormatRecord record = DecodeFormatLine(line);
    whole = whole && record.wellFormed;
    names.insert(record.format.name);
  }
  return names;
}

std::string Name(const char* prefix, int a, int b) {
  return prefix + std::to_string(a) + "-" + std::to_string(b);
}

RewriteRule Rule(RewriteRule::Kind kind, const std::string& name, const std::string& newName = "") {
  RewriteRule rule;
  rule.kind = kind;
  rule.name = name;
  rule.newName = newName;
  return rule;
}

constexpr int kRounds = 12;

// Writer c's round k, on the program's machine, or on a set of names as the
// model of what it does to the file.
template <typename Append, typename Sort, typename Rewrite>
void Round(int c, int k, Append append, Sort sort, Rewrite rewrite) {
  append(Name("c", c, k));
  if (k % 3 == 1) sort(k % 2 == 0 ? SortKey::kName : SortKey::kType);
  if (k % 3 == 2) {
    rewrite(Rule(RewriteRule::Kind::kRename, Name("c", c, k - 1), Name("r", c, k - 1)));
  }
  if (k % 4 == 3) rewrite(Rule(RewriteRule::Kind::kDelete, Name("c", c, k)));
}

std::string KalvorBinary() { return std::string(KV_BINARY_DIR) + "/kalvor2"; }

// Runs `kalvor2 list --tsv` in the folder; its standard output and status.
int ListThroughTheCommandLine(const fs::path& dir, std::string& out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    const std::string binary = KalvorBinary();
    execl(binary.c_str(), binary.c_str(), "list", "--tsv", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  out.clear();
  char buffer[65536];
  ssize_t n = 0;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  return ExitStatus(pid);
}

// The children start together when the test opens the gate (the pipe's
// write end closes in every process): a state, not a time.
struct StartGate {
  StartGate() { ok = pipe(fds) == 0; }
  // In a child: waits until the gate opens.
  bool Await() {
    close(fds[1]);
    char byte = 0;
    return read(fds[0], &byte, 1) == 0;
  }
  void Open() {
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2] = {-1, -1};
  bool ok = false;
};

// A child that runs writer c's rounds through the screens' own functions.
pid_t ScreensWriter(const fs::path& dir, int c, StartGate& gate) {
  return Child([&dir, c, &gate] {
    Program p(dir);
    if (!gate.Await()) return false;
    for (int k = 0; k < kRounds; ++k) {
      bool ok = true;
      Round(
          c, k, [&](const std::string& name) { ok = ok && AppendNewFormat(p.m, MakeFormat(name)); },
          [&](SortKey key) { SortFormatFile(p.m, key); },
          [&](const RewriteRule& rule) { RewriteFormatFile(p.m, rule); });
      if (!ok || p.m.AbortFlag != AbortState::kNone) return false;
    }
    return true;
  });
}

// The model: a name renamed (or, without a new name, deleted) in the set.
void Rename(std::multiset<std::string>& names, const std::string& from, const std::string& to) {
  auto it = names.find(from);
  if (it == names.end()) return;
  names.erase(it);
  if (!to.empty()) names.insert(to);
}

// What writer c's rounds leave, on the model.
void ModelScreensWriter(int c, std::multiset<std::string>& names) {
  for (int k = 0; k < kRounds; ++k) {
    Round(
        c, k, [&](const std::string& name) { names.insert(name); }, [](SortKey) {},
        [&](const RewriteRule& rule) {
          Rename(names, rule.name, rule.kind == RewriteRule::Kind::kRename ? rule.newName : "");
        });
  }
}

TEST(ManyPrograms, WritersAndReadersAtOnceLoseNothing) {
  if (!fs::exists(KalvorBinary())) GTEST_SKIP() << "the kalvor2 binary is not built";
  if (!FileLocksWorkUnder("/tmp")) GTEST_SKIP() << kNoFileLocks;
  constexpr int kWriters = 6;
  constexpr int kReaders = 2;
  constexpr int kListings = 15;
  Folder folder;
  std::vector<std::string> initial;
  for (int i = 0; i < 100; ++i) initial.push_back(Name("F", i, 0));
  WriteBytes(folder.path / kFormatFileName, FileOf(initial));

  StartGate gate;
  ASSERT_TRUE(gate.ok);
  std::vector<pid_t> writers;
  for (int c = 0; c < kWriters; ++c) writers.push_back(ScreensWriter(folder.path, c, gate));
  std::vector<pid_t> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.push_back(Child([&] {
      if (!gate.Await()) return false;
      for (int n = 0; n < kListings; ++n) {
        std::string out;
        if (ListThroughTheCommandLine(folder.path, out) != 0) return false;
        // Every row whole: the twelve columns of a record, never half a line.
        std::size_t from = 0;
        while (from < out.size()) {
          const std::size_t end = out.find('\n', from);
          if (end == std::string::npos) return false;
          const std::string row = out.substr(from, end - from);
          if (std::count(row.begin(), row.end(), '\t') != 11) return false;
          from = end + 1;
        }
      }
      return true;
    }));
  }
  gate.Open();
  for (pid_t pid : writers) EXPECT_EQ(ExitStatus(pid), 0) << "a writer failed or asked for a key";
  for (pid_t pid : readers) EXPECT_EQ(ExitStatus(pid), 0) << "a listing was not whole";

  std::multiset<std::string> expected(initial.begin(), initial.end());
  for (int c = 0; c < kWriters; ++c) ModelScreensWriter(c, expected);
  bool whole = false;
  const std::multiset<std::string> names =
      NamesIn(ReadFileBytes(folder.path / kFormatFileName), whole);
  EXPECT_TRUE(whole);
  EXPECT_EQ(names, expected);
  std::size_t lost = 0;
  for (const std::string& name : expected) lost += names.count(name) == 0 ? 1u : 0u;
  std::printf(
      "%d writers and %d readers (%d listings each), %d rounds each: %zu records, lost %zu\n",
      kWriters, kReaders, kListings, kRounds, names.size(), lost);
}

// Runs kalvor2 with the arguments in the folder, its output thrown away; its
// exit status.
int RunKalvor(const fs::path& dir, const std::vector<std::string>& arguments) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    dup2(devNull, 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    const std::string binary = KalvorBinary();
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  return ExitStatus(pid);
}

// The command line's writers (save, rename, delete) and the screens' writers
// on one file at once: every change of each lands, none is lost.
TEST(ManyPrograms, CommandLineAndScreenWritersAtOnceLoseNothing) {
  if (!fs::exists(KalvorBinary())) GTEST_SKIP() << "the kalvor2 binary is not built";
  if (!FileLocksWorkUnder("/tmp")) GTEST_SKIP() << kNoFileLocks;
  constexpr int kCommandLines = 3;
  constexpr int kScreens = 2;
  constexpr int kSaves = 8;
  Folder folder;
  std::vector<std::string> initial;
  for (int i = 0; i < 50; ++i) initial.push_back(Name("F", i, 0));
  WriteBytes(folder.path / kFormatFileName, FileOf(initial));

  StartGate gate;
  ASSERT_TRUE(gate.ok);
  // Command line c's round k: a save, every third round a rename of the
  // round before's format, every fourth a delete of its own.
  auto commandRound = [](int c, int k, auto save, auto rename, auto remove) {
    save(Name("s", c, k));
    if (k % 3 == 2) rename(Name("s", c, k - 1), Name("t", c, k - 1));
    if (k % 4 == 3) remove(Name("s", c, k));
  };
  std::vector<pid_t> children;
  for (int c = 0; c < kCommandLines; ++c) {
    children.push_back(Child([&, c] {
      if (!gate.Await()) return false;
      bool ok = true;
      for (int k = 0; k < kSaves; ++k) {
        commandRound(
            c, k,
            [&](const std::string& name) {
              ok = ok && RunKalvor(folder.path, {"save", name, "--type", "addition", "--across",
                                                 "4", "--down", "5", "--digits", "1,1,1,1",
                                                 "--ranges", "1-9,1-9,1-9,1-9"}) == 0;
            },
            [&](const std::string& from, const std::string& to) {
              ok = ok && RunKalvor(folder.path, {"rename", from, to}) == 0;
            },
            [&](const std::string& name) {
              ok = ok && RunKalvor(folder.path, {"delete", name}) == 0;
            });
      }
      return ok;
    }));
  }
  for (int c = 0; c < kScreens; ++c) children.push_back(ScreensWriter(folder.path, c, gate));
  gate.Open();
  for (pid_t pid : children) EXPECT_EQ(ExitStatus(pid), 0) << "a writer failed";

  std::multiset<std::string> expected(initial.begin(), initial.end());
  for (int c = 0; c < kCommandLines; ++c) {
    for (int k = 0; k < kSaves; ++k) {
      commandRound(
          c, k, [&](const std::string& name) { expected.insert(name); },
          [&](const std::string& from, const std::string& to) { Rename(expected, from, to); },
          [&](const std::string& name) { Rename(expected, name, ""); });
    }
  }
  for (int c = 0; c < kScreens; ++c) ModelScreensWriter(c, expected);
  bool whole = false;
  const std::multiset<std::string> names =
      NamesIn(ReadFileBytes(folder.path / kFormatFileName), whole);
  EXPECT_TRUE(whole);
  EXPECT_EQ(names, expected);
}

int LockTrials() {
  const char* asked = std::getenv("KV_LOCK_TRIALS");
  return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 6;
}

// Writers loop over sorts, renames and appends of a file of 10,000 formats;
// one at a time is killed at a random moment after it has done a cycle. The
// file holds every format once, whole, whatever was cut short, and the next
// program takes the lock at once: the system dropped the dead ones' locks.
TEST(ManyPrograms, WritersKilledInTheMiddleOfConcurrentRewritesLoseNothing) {
  if (!FileLocksWorkUnder("/tmp")) GTEST_SKIP() << kNoFileLocks;
  constexpr int kWriters = 3;
  const int trials = LockTrials();
  Folder folder;
  WriteBytes(folder.path / kFormatFileName, Large().byName);

  int cycles[2];
  ASSERT_EQ(pipe(cycles), 0);
  auto spawn = [&](int c) {
    return Child([&, c] {
      close(cycles[0]);
      Program p(folder.path);
      char original[8];
      char renamed[8];
      std::snprintf(original, sizeof original, "F%05d", c);
      std::snprintf(renamed, sizeof renamed, "R%05d", c);
      for (int i = 0;; ++i) {
        SortFormatFile(p.m, SortKey::kType);
        RewriteFormatFile(p.m, Rule(RewriteRule::Kind::kRename, original, renamed));
        RewriteFormatFile(p.m, Rule(RewriteRule::Kind::kRename, renamed, original));
        AppendNewFormat(p.m, MakeFormat(Name("K", c, i)));
        RewriteFormatFile(p.m, Rule(RewriteRule::Kind::kDelete, Name("K", c, i)));
        SortFormatFile(p.m, SortKey::kName);
        if (p.m.AbortFlag != AbortState::kNone) return false;
        const char done = static_cast<char>(c);
        if (write(cycles[1], &done, 1) != 1) return false;
      }
    });
  };
  std::map<int, pid_t> alive;
  for (int c = 0; c < kWriters; ++c) alive[c] = spawn(c);
  std::mt19937 random(20261213u);
  int killed = 0;
  for (int trial = 0; trial < trials; ++trial) {
    // Wait until some writer has finished a cycle, then kill that one
    // somewhere in its next.
    char who = 0;
    ASSERT_EQ(read(cycles[0], &who, 1), 1);
    const int c = static_cast<int>(who);
    usleep(std::uniform_int_distribution<useconds_t>(0, 300000)(random));
    kill(alive[c], SIGKILL);
    const int status = ExitStatus(alive[c]);
    EXPECT_EQ(status, 128 + SIGKILL) << "writer " << c << " stopped by itself";
    ++killed;
    alive[c] = spawn(c);
  }
  for (auto& [c, pid] : alive) {
    kill(pid, SIGKILL);
    ExitStatus(pid);
    ++killed;
  }
  close(cycles[0]);
  close(cycles[1]);

  bool whole = false;
  const std::multiset<std::string> names =
      NamesIn(ReadFileBytes(folder.path / kFormatFileName), whole);
  EXPECT_TRUE(whole);
  int lost = 0;
  for (int i = 0; i < 10000; ++i) {
    char original[8];
    char renamed[8];
    std::snprintf(original, sizeof original, "F%05d", i);
    std::snprintf(renamed, sizeof renamed, "R%05d", i);
    if (names.count(original) + names.count(renamed) != 1) ++lost;
  }
  EXPECT_EQ(lost, 0);
  for (const std::string& name : names) {
    EXPECT_TRUE(name[0] == 'F' || name[0] == 'R' || name[0] == 'K') << name;
    EXPECT_EQ(names.count(name), 1u) << name;
  }

  // Nothing holds the lock now: the next program takes it at once, not
  // after a wait that the lock of a dead program would cause.
  Program after(folder.path);
  DataFileLock lock(after.m, DialogSet::kFormats, kFormatFileName, LockMode::kExclusive);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_TRUE(lock.Take());
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
  lock.Release();
  SortFormatFile(after.m, SortKey::kName);
  EXPECT_EQ(after.m.AbortFlag, AbortState::kNone);
  std::printf("%d writers, %d killed with SIGKILL mid-cycle, 10,000 formats: lost %d, torn %d\n",
              kWriters, killed, lost, whole ? 0 : 1);
}

// A recall list made in one program; before its delete, another program
// sorts the file. The delete takes the record that was highlighted.
TEST(ManyPrograms, AListMadeBeforeAnotherProgramSortedActsOnTheChosenRecord) {
  Folder folder;
  WriteBytes(folder.path / kFormatFileName, FileOf({"WEEK 3", " alpha", "beta"}));
  int ready[2];
  int go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t lister = Child([&] {
    Program p(folder.path);
    bool told = false;
    // The list is on show when the first key is asked for: the other
    // program runs then, and this one goes on when it has finished.
    p.keyboard.onKey = [&] {
      if (told) return;
      told = true;
      char byte = 1;
      if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(2);
    };
    p.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kDown, key::kEnter, "y"});
    p.keyboard.Type("y\r");
    try {
      RecallList(p.m);
    } catch (const ScriptExhausted&) {
    }
    return true;
  });
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  Program other(folder.path);
  SortFormatFile(other.m, SortKey::kName);
  ASSERT_EQ(ReadFileBytes(folder.path / kFormatFileName), FileOf({" alpha", "WEEK 3", "beta"}));
  ASSERT_EQ(write(go[1], &byte, 1), 1);
  EXPECT_EQ(ExitStatus(lister), 0);
  EXPECT_EQ(ReadFileBytes(folder.path / kFormatFileName), FileOf({"WEEK 3", "beta"}));
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

}  // namespace
