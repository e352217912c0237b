// In-memory devices for screen tests: a scripted keyboard, a fixed clock, a
// predictable random source, a disk in a temporary folder that fails on
// demand and a printer that captures bytes and fails on demand. TestMachine
// bundles them into the Machine that the screens take.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/posix_disk.h"
#include "records/machine.h"
#include "screen/text_screen.h"

// Thrown when a screen asks for a key the script does not have, which ends
// the test run instead of looping.
struct ScriptExhausted {};

class ScriptedKeyboard : public Keyboard {
 public:
  // Each text is one key ("" stands for a poll that finds no key).
  void Press(std::initializer_list<std::string> keys);
  void Press(const std::string& key);
  // Each character of the text as one key.
  void Type(const std::string& text);
  std::string ReadKey() override;
  std::string WaitKey() override;
  bool Empty() const { return keys_.empty() && pending_.empty(); }
  // Called before each key is handed out (for example to change the clock).
  std::function<void()> onKey;

 private:
  std::deque<std::string> keys_;
  std::string pending_;  // the scan code of an extended key half taken by WaitKey
};

class NullDisplay : public Display {
 public:
  void Present() override { ++presents; }
  int presents = 0;
};

class FixedClock : public Clock {
 public:
  std::string DateText() override { return date; }
  std::string TimeText() override { return time; }
  double SecondsSinceMidnight() override { return seconds; }
  void Sleep(double s) override {
    slept += s;
    if (onSleep) onSleep();
  }
  std::function<void()> onSleep;
  std::string date = "03-07-1991";
  std::string time = "13:05:00";
  double seconds = 47100.0;
  double slept = 0.0;
};

// Values queued by the test come first; then a fixed-seed generator.
class TestRandom : public RandomSource {
 public:
  void Seed(std::uint64_t s) override {
    seeds.push_back(s);
    engine_.seed(s);
  }
  double Next() override;
  std::deque<double> queued;
  std::vector<std::uint64_t> seeds;

 private:
  std::mt19937_64 engine_{12345};
};

enum class DiskOp { kOpen, kReadLine, kWrite, kSync, kClose, kRemove, kRename, kLock };

// A real disk in a temporary folder; chosen operations fail with a chosen
// code. Drive letters lead to folders "drive_a" .. "drive_h" inside it when
// the test makes them with MakeDrive.
class TestDisk : public Disk {
 public:
  TestDisk();
  ~TestDisk() override;

  // The next `times` calls of op (on files whose name contains nameContains,
  // when given), after `skip` successful ones, fail with code.
  void FailOn(DiskOp op, int code, int times = 1, int skip = 0, std::string nameContains = "");
  // As a full disk does: the next `times` writes (on files whose name
  // contains nameContains, when given), after `skip` successful ones, write
  // their first `keepBytes` bytes (all of a shorter write) and then fail
  // with code 61.
  void FailWritePartWay(std::size_t keepBytes, int times = 1, int skip = 0,
                        std::string nameContains = "");
  // Another program holds the lock of the files whose name contains
  // nameContains (every file when empty): the next `tries` tries find it
  // taken.
  void HoldLockElsewhere(int tries, std::string nameContains = "");
  // A file system without locks: the first try on each file is refused.
  void RefuseLocks() { refuseLocks_ = true; }
  // Every lock try: the name and whether it was for writing.
  std::vector<std::pair<std::string, LockMode>> lockTries;
  // Gives drive letter its own folder (created) and returns its path.
  std::filesystem::path MakeDrive(char letter);
  std::filesystem::path Dir() const { return dir_; }
  std::filesystem::path PathOf(const std::string& name) const;
  // Reads or writes a whole file, bypassing the failure rules.
  std::string ReadAll(const std::string& name) const;
  void WriteAll(const std::string& name, const std::string& bytes) const;

  std::unique_ptr<DiskFile> Open(const std::string& name, FileMode mode) override;
  bool Exists(const std::string& name) override;
  void Remove(const std::string& name) override;
  void Rename(const std::string& from, const std::string& to) override;
  LockTry TryLock(const std::string& name, LockMode mode, std::unique_ptr<FileLock>& lock) override;
  ReplacePlace PlaceForReplacing(const std::string& name, const std::string& scratch) override;

  // Checks the failure rules for one operation; throws the chosen Failure.
  // For a write, a rule that lets part of the bytes through sets keepBytes
  // and returns its code instead of throwing; 0 when the write goes through.
  int Check(DiskOp op, const std::string& name, std::size_t* keepBytes = nullptr);
  // How many times each op was called.
  std::map<DiskOp, int> calls;

 private:
  struct Rule {
    DiskOp op;
    int code;
    int times;
    int skip;
    std::string nameContains;
    std::optional<std::size_t> keepBytes;  // a write cut short after these bytes
  };
  void Rebuild();
  std::filesystem::path dir_;
  DrivePlaces places_;
  std::unique_ptr<PosixDisk> disk_;
  std::vector<Rule> rules_;
  int heldTries_ = 0;
  std::string heldName_;
  bool refuseLocks_ = false;
  std::vector<std::string> refused_;
};

enum class PrinterOp { kBeginJob, kSend, kEndJob };

class CapturePrinter : public PrinterPort {
 public:
  void BeginJob() override;
  void Send(std::string_view bytes) override;
  void EndJob() override;
  void NoteJob(std::string_view note) override { notes.emplace_back(note); }
  // Drops the job in progress: it never joins `jobs`.
  void CancelJob() override;
  // The next `times` calls of op, after `skip` successful ones, fail with code.
  void FailOn(PrinterOp op, int code, int times = 1, int skip = 0);

  std::string bytes;              // everything sent, jobs and control codes
  std::vector<std::string> jobs;  // the bytes of each finished job
  std::string controlCodes;       // bytes sent outside a job
  bool inJob = false;
  std::vector<std::string> notes;  // every note on a job, in order
  int cancelled = 0;               // jobs dropped by CancelJob
  // The bytes of the job in progress split into lines at CR LF.
  std::vector<std::string> Lines() const;

 private:
  struct Rule {
    PrinterOp op;
    int code;
    int times;
    int skip;
  };
  void Check(PrinterOp op);
  std::string current_;
  std::vector<Rule> rules_;
};

// Splits printed bytes into lines at CR LF (a trailing partial line too).
std::vector<std::string> SplitPrintedLines(const std::string& bytes);

struct TestMachine {
  TextScreen screen;
  ScriptedKeyboard keyboard;
  NullDisplay display;
  FixedClock clock;
  TestRandom random;
  TestDisk disk;
  CapturePrinter printer;
  Machine m{screen, keyboard, display, clock, random, disk, printer};
};

// Fills the whole screen with '#' in white on magenta, so that a test can
// see which cells a screen blanked or left alone.
void FillScreen(TextScreen& screen);

// Screen assertions.
std::string TextAt(const TextScreen& screen, int row, int column, int length);
std::string RowText(const TextScreen& screen, int row);
int ForegroundAt(const TextScreen& screen, int row, int column);
int BackgroundAt(const TextScreen& screen, int row, int column);
// True when every cell of the span has these colours.
bool ColorsAre(const TextScreen& screen, int row, int column, int length, int foreground,
               int background);
// The whole screen as UTF-8 lines, for failure messages.
std::string Dump(const TextScreen& screen);
