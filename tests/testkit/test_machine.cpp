/*
 * Implements the test machine's scripted devices. The scripted keyboard returns queued keys, and
 * TestRandom returns queued numbers before falling back to its engine. TestDisk works in a
 * temporary directory through a PosixDisk and runs every guarded operation through Check, so rules
 * can make chosen operations fail. CapturePrinter records sent bytes per job and can also be made
 * to fail. The screen readers at the end pull text and colours out of a TextScreen for assertions.
 */
#include "testkit/test_machine.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "records/failure.h"
#include "screen/cp437.h"
#include "testkit/test_helpers.h"

void ScriptedKeyboard::Press(std::initializer_list<std::string> keys) {
  for (const auto& k : keys) keys_.push_back(k);
}
void ScriptedKeyboard::Press(const std::string& key) { keys_.push_back(key); }
void ScriptedKeyboard::Type(const std::string& text) {
  for (char c : text) keys_.push_back(std::string(1, c));
}

std::string ScriptedKeyboard::ReadKey() {
  // As on the real terminal: the scan code of an extended key half taken by
  // WaitKey is not handed to ReadKey as an ordinary key.
  pending_.clear();
  if (keys_.empty()) throw ScriptExhausted{};
  // The hook runs before the key is taken off the queue, so it sees the script as it stands at
  // each read.
  if (onKey) onKey();
  std::string k = keys_.front();
  keys_.pop_front();
  return k;
}

// A two-byte key starting with NUL is split in two: this call returns the NUL, and the next
// WaitKey returns the second byte from pending_.
std::string ScriptedKeyboard::WaitKey() {
  if (!pending_.empty()) {
    std::string k = pending_;
    pending_.clear();
    return k;
  }
  for (;;) {
    if (keys_.empty()) throw ScriptExhausted{};
    if (onKey) onKey();
    std::string k = keys_.front();
    keys_.pop_front();
    // Empty entries in the script are skipped rather than returned.
    if (k.empty()) continue;
    if (k.size() == 2 && k[0] == '\0') {
      pending_ = k.substr(1);
      return std::string(1, '\0');
    }
    return k;
  }
}

double TestRandom::Next() {
  if (!queued.empty()) {
    double r = queued.front();
    queued.pop_front();
    return r;
  }
  // Once the queued values are used up, numbers come from the engine and lie in [0, 1).
  return std::generate_canonical<double, 53>(engine_);
}

TestDisk::TestDisk() {
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
  // NUL-terminated buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "kalvor2-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = buffer.data();
  places_[2] = dir_.string();  // C: is the current directory
  Rebuild();
}

TestDisk::~TestDisk() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// The PosixDisk takes places_ when it is built, so each change to a drive has to rebuild it.
void TestDisk::Rebuild() { disk_ = std::make_unique<PosixDisk>(dir_.string(), places_); }

std::filesystem::path TestDisk::MakeDrive(char letter) {
  auto path = dir_ / (std::string("drive_") + static_cast<char>(std::tolower(letter)));
  std::filesystem::create_directories(path);
  // The letter maps to its index from 'A', case ignored, so 'c' and 'C' both set index 2.
  places_[static_cast<std::size_t>(std::toupper(letter) - 'A')] = path.string();
  Rebuild();
  return path;
}

std::filesystem::path TestDisk::PathOf(const std::string& name) const {
  return disk_->PathOf(name);
}

std::string TestDisk::ReadAll(const std::string& name) const { return ReadFileBytes(PathOf(name)); }

void TestDisk::WriteAll(const std::string& name, const std::string& bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

void TestDisk::FailOn(DiskOp op, int code, int times, int skip, std::string nameContains) {
  rules_.push_back(Rule{op, code, times, skip, std::move(nameContains), std::nullopt});
}

void TestDisk::FailWritePartWay(std::size_t keepBytes, int times, int skip,
                                std::string nameContains) {
  rules_.push_back(Rule{DiskOp::kWrite, failure_code::kDiskFull, times, skip,
                        std::move(nameContains), keepBytes});
}

// Every call is counted in calls, even when no rule fires. Rules are tried in the order added, and
// the first live match wins. With FailOn(op, code, 1, 2), the first two matching calls pass and
// the third fails; after that the rule is spent, because times is 0.
int TestDisk::Check(DiskOp op, const std::string& name, std::size_t* keepBytes) {
  ++calls[op];
  for (auto& rule : rules_) {
    if (rule.op != op || rule.times == 0) continue;
    if (!rule.nameContains.empty() && name.find(rule.nameContains) == std::string::npos) continue;
    if (rule.skip > 0) {
      --rule.skip;
      continue;
    }
    --rule.times;
    // A partial-write rule returns its code only when the caller asks for kept bytes. Otherwise it
    // throws like any other rule.
    if (rule.keepBytes && keepBytes != nullptr) {
      *keepBytes = *rule.keepBytes;
      return rule.code;
    }
    throw Failure{rule.code};
  }
  return 0;
}

namespace {
class CheckedFile : public DiskFile {
 public:
  CheckedFile(std::unique_ptr<DiskFile> file, TestDisk& disk, std::string name)
      : file_(std::move(file)), disk_(disk), name_(std::move(name)) {}
  bool AtEnd() override { return file_->AtEnd(); }
  std::string ReadLine() override {
    disk_.Check(DiskOp::kReadLine, name_);
    return file_->ReadLine();
  }
  void Write(std::string_view bytes) override {
    std::size_t keep = 0;
    if (const int code = disk_.Check(DiskOp::kWrite, name_, &keep); code != 0) {
      // Writes the kept prefix before throwing, so the file ends up holding a truncated write, as
      // it would when the disk fills.
      file_->Write(bytes.substr(0, std::min(keep, bytes.size())));
      throw Failure{code};
    }
    file_->Write(bytes);
  }
  std::int64_t Size() override { return file_->Size(); }
  void Truncate(std::int64_t size) override { file_->Truncate(size); }
  std::int64_t Position() override { return file_->Position(); }
  void Seek(std::int64_t position) override { file_->Seek(position); }
  void Sync() override {
    disk_.Check(DiskOp::kSync, name_);
    file_->Sync();
  }
  void Close() override {
    disk_.Check(DiskOp::kClose, name_);
    file_->Close();
  }

 private:
  std::unique_ptr<DiskFile> file_;
  TestDisk& disk_;
  std::string name_;
};
}  // namespace

std::unique_ptr<DiskFile> TestDisk::Open(const std::string& name, FileMode mode) {
  // The check comes before the real open, so a failing rule leaves no file opened.
  Check(DiskOp::kOpen, name);
  return std::make_unique<CheckedFile>(disk_->Open(name, mode), *this, name);
}

bool TestDisk::Exists(const std::string& name) { return disk_->Exists(name); }

void TestDisk::Remove(const std::string& name) {
  Check(DiskOp::kRemove, name);
  disk_->Remove(name);
}

void TestDisk::Rename(const std::string& from, const std::string& to) {
  // Rules for renames are matched against the source name only.
  Check(DiskOp::kRename, from);
  disk_->Rename(from, to);
}

void TestDisk::HoldLockElsewhere(int tries, std::string nameContains) {
  heldTries_ = tries;
  heldName_ = std::move(nameContains);
}

LockTry TestDisk::TryLock(const std::string& name, LockMode mode, std::unique_ptr<FileLock>& lock) {
  lockTries.emplace_back(name, mode);
  Check(DiskOp::kLock, name);
  // A name containing heldName_ reports busy for the next `tries` attempts, then falls through to
  // the other checks.
  if (heldTries_ > 0 && name.find(heldName_) != std::string::npos) {
    --heldTries_;
    return LockTry::kBusy;
  }
  // When locks are refused, the first try of each name reports refused and every later try of the
  // same name reports taken.
  if (refuseLocks_) {
    if (std::find(refused_.begin(), refused_.end(), name) != refused_.end()) return LockTry::kTaken;
    refused_.push_back(name);
    return LockTry::kRefused;
  }
  return disk_->TryLock(name, mode, lock);
}

ReplacePlace TestDisk::PlaceForReplacing(const std::string& name, const std::string& scratch) {
  return disk_->PlaceForReplacing(name, scratch);
}

void CapturePrinter::FailOn(PrinterOp op, int code, int times, int skip) {
  rules_.push_back(Rule{op, code, times, skip});
}

// Works like TestDisk::Check, except that a matching rule always throws and no calls are counted.
void CapturePrinter::Check(PrinterOp op) {
  for (auto& rule : rules_) {
    if (rule.op != op || rule.times == 0) continue;
    if (rule.skip > 0) {
      --rule.skip;
      continue;
    }
    --rule.times;
    throw Failure{rule.code};
  }
}

void CapturePrinter::BeginJob() {
  Check(PrinterOp::kBeginJob);
  inJob = true;
  current_.clear();
}

// Every byte goes into bytes. Inside a job it also goes into the current job; outside one it goes
// into controlCodes.
void CapturePrinter::Send(std::string_view data) {
  Check(PrinterOp::kSend);
  bytes.append(data);
  if (inJob) {
    current_.append(data);
  } else {
    controlCodes.append(data);
  }
}

void CapturePrinter::EndJob() {
  // The check runs before the inJob test, so an EndJob outside a job can still be made to fail.
  Check(PrinterOp::kEndJob);
  if (!inJob) return;
  jobs.push_back(current_);
  current_.clear();
  inJob = false;
}

// Cancelling is not checked against the rules and does nothing outside a job; a cancelled job
// never reaches jobs.
void CapturePrinter::CancelJob() {
  if (!inJob) return;
  current_.clear();
  inJob = false;
  ++cancelled;
}

std::vector<std::string> CapturePrinter::Lines() const {
  // Reads the job in progress if there is one, or else the last finished job.
  return SplitPrintedLines(inJob ? current_ : (jobs.empty() ? std::string() : jobs.back()));
}

// Splits at CRLF only. A trailing piece without CRLF is kept, but a trailing empty piece is not:
// "A\r\nB" gives two lines, and "A\r\n" gives one.
std::vector<std::string> SplitPrintedLines(const std::string& data) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = data.find("\r\n", start);
    if (end == std::string::npos) {
      if (start < data.size()) lines.push_back(data.substr(start));
      return lines;
    }
    lines.push_back(data.substr(start, end - start));
    start = end + 2;
  }
}

std::string TextAt(const TextScreen& screen, int row, int column, int length) {
  std::string text;
  // Clips at the last column, so a length running past column 80 returns a shorter string.
  for (int c = column; c < column + length && c <= TextScreen::kColumns; ++c) {
    text += static_cast<char>(screen.At(row, c).character);
  }
  return text;
}

std::string RowText(const TextScreen& screen, int row) {
  return TextAt(screen, row, 1, TextScreen::kColumns);
}

int ForegroundAt(const TextScreen& screen, int row, int column) {
  return screen.At(row, column).foreground;
}

int BackgroundAt(const TextScreen& screen, int row, int column) {
  return screen.At(row, column).background;
}

bool ColorsAre(const TextScreen& screen, int row, int column, int length, int foreground,
               int background) {
  for (int c = column; c < column + length; ++c) {
    const Cell& cell = screen.At(row, c);
    if (cell.foreground != foreground || cell.background != background) return false;
  }
  return true;
}

void FillScreen(TextScreen& screen) {
  // Fills every cell with '#' in colours 15 on 5, so any cell a screen later leaves untouched
  // stands out.
  screen.SetColors(15, 5);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(TextScreen::kColumns, '#'));
  }
}

std::string Dump(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    // Pads single-digit row numbers with a space so that the bars line up in the dump.
    out += row < 10 ? " " : "";
    out += std::to_string(row) + "|";
    for (int c = 1; c <= TextScreen::kColumns; ++c) out += Cp437ToUtf8(screen.At(row, c).character);
    out += "|\n";
  }
  return out;
}
