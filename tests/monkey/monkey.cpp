#include "monkey/monkey.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include "app/program.h"
#include "formats/format_file.h"
#include "records/failure.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {
// The program is started on fresh devices after this many keys, carrying the
// data file over, so that spent failure rules and captured printer bytes do
// not pile up over a long run.
constexpr std::uint64_t kKeysPerMachine = 20000;
constexpr std::size_t kKeysShown = 40;

// Thrown from the keyboard to end a machine's turn or the run; the program
// lets it through like the script running out.
struct MonkeyStop {};

struct WeightedKeys {
  std::vector<std::string> keys;
  std::vector<double> weights;
};

// What the screens answer to most, weighted by how often they ask for it.
WeightedKeys MakeKeys() {
  WeightedKeys w;
  auto group = [&](double weight, std::vector<std::string> keys) {
    const double each = weight / static_cast<double>(keys.size());
    for (std::string& k : keys) {
      w.keys.push_back(std::move(k));
      w.weights.push_back(each);
    }
  };
  group(22, {key::kUp, key::kDown, key::kLeft, key::kRight});
  group(12, {key::kEnter});
  group(3, {key::kEsc});
  group(5, {key::kF10});
  group(2, {key::F(1)});
  group(1, {key::F(2), key::F(3), key::F(4), key::F(5), key::F(9), key::F(11)});
  group(5, {key::kPgUp, key::kPgDn});
  group(4, {key::kHome, key::kEnd, key::kInsert, key::kDelete, key::kTab, key::kBackspace,
            key::Extended(15)});
  group(6, {"Y", "N", "y", "n"});
  std::vector<std::string> digits;
  for (char c = '0'; c <= '9'; ++c) digits.emplace_back(1, c);
  group(10, digits);
  std::vector<std::string> letters;
  for (char c = 'A'; c <= 'Z'; ++c) {
    letters.emplace_back(1, c);
    letters.emplace_back(1, static_cast<char>(c - 'A' + 'a'));
  }
  group(15, letters);
  group(4, {" ", ".", "-", "/", ",", "\"", "*", "+"});
  group(2, {""});  // a poll that finds no key: the clock row's turn
  group(1, {"\x01", "\x7f", "\x81", "\xe1", "\xff"});
  return w;
}

class Monkey {
 public:
  Monkey(std::uint64_t keys, std::uint64_t seed)
      : total_(keys), keyRandom_(seed), faultRandom_(seed ^ 0x9E3779B97F4A7C15ull) {}

  MonkeyReport Run() {
    std::string dataFile;
    bool haveDataFile = false;
    while (!report_.found && report_.keys < total_) {
      tm_ = std::make_unique<TestMachine>();
      tm_->disk.MakeDrive('A');
      tm_->disk.MakeDrive('B');
      if (haveDataFile) tm_->disk.WriteAll(kFormatFileName, dataFile);
      machineKeys_ = 0;
      outOfGrid_ = tm_->screen.OutOfGrid();
      seen_ = {};
      pending_ = NextKey();
      tm_->keyboard.Press(pending_);
      tm_->keyboard.onKey = [this] { BeforeKey(); };
      RunMachine();
      if (!report_.found) AfterKey();  // the last key of this machine's turn
      haveDataFile = tm_->disk.Exists(kFormatFileName);
      if (haveDataFile) dataFile = tm_->disk.ReadAll(kFormatFileName);
      tm_.reset();
    }
    return std::move(report_);
  }

 private:
  void RunMachine() {
    while (!report_.found) {
      ++report_.starts;
      tm_->m.AbortFlag = AbortState::kNone;
      try {
        RunProgram(tm_->m);
        ++report_.exits;
        continue;
      } catch (const ProgramEnd& end) {
        ++report_.programEnds;
        continue;
      } catch (const MonkeyStop&) {
        return;
      } catch (const ScriptExhausted&) {
        return;
      } catch (const Failure& failure) {
        Found("a failure (code " + std::to_string(failure.code) + ") left the program");
      } catch (const std::exception& error) {
        Found(std::string("an exception left the program: ") + error.what());
      } catch (...) {
        Found("an unknown exception left the program");
      }
      return;
    }
  }

  // Runs as the program asks for the next key: the previous one has done
  // all it does by now.
  void BeforeKey() {
    if (report_.keys > 0) AfterKey();
    if (report_.found || report_.keys >= total_ || machineKeys_ >= kKeysPerMachine) {
      throw MonkeyStop{};
    }
    InjectFailures();
    // The clock moves on, so that nothing waits on a time that never comes.
    tm_->clock.seconds += 0.25;
    if (tm_->clock.seconds >= 86400.0) tm_->clock.seconds -= 86400.0;
    lastKeys_.push_back(pending_);
    if (lastKeys_.size() > kKeysShown) lastKeys_.pop_front();
    ++report_.keys;
    ++machineKeys_;
    // The keyboard hands out the key queued before; the next one waits behind it.
    pending_ = NextKey();
    tm_->keyboard.Press(pending_);
  }

  void AfterKey() {
    if (report_.found) return;
    if (tm_->screen.OutOfGrid() != outOfGrid_) {
      Found("a screen reached past the 80 x 25 grid\n" + Dump(tm_->screen));
      return;
    }
    CheckDataFile();
  }

  // KALVOR2.DAT is absent or holds whole records, each ended by CR LF. It is
  // read again only when it changed since the last look.
  void CheckDataFile() {
    struct stat st {};
    const std::string path = tm_->disk.PathOf(kFormatFileName).string();
    if (::stat(path.c_str(), &st) != 0) {
      seen_ = {};
      return;
    }
    const Seen now{true, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (now == seen_) return;
    seen_ = now;
    ++report_.dataFileChecks;
    const std::string bytes = tm_->disk.ReadAll(kFormatFileName);
    std::size_t records = 0;
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) {
        Found("KALVOR2.DAT ends in a cut-off record: \"" + Shown(bytes.substr(start)) + "\"");
        return;
      }
      const std::string_view line(bytes.data() + start, end - start);
      if (!DecodeFormatLine(line).wellFormed) {
        Found("KALVOR2.DAT holds a broken record (line " + std::to_string(records + 1) + "): \"" +
              Shown(line) + "\"");
        return;
      }
      ++records;
      start = end + 2;
    }
    report_.mostRecords = std::max(report_.mostRecords, records);
  }

  void InjectFailures() {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    if (chance(faultRandom_) < 1.0 / 120) {
      static constexpr DiskOp kOps[] = {DiskOp::kOpen,  DiskOp::kReadLine, DiskOp::kWrite,
                                        DiskOp::kSync,  DiskOp::kClose,    DiskOp::kRemove,
                                        DiskOp::kRename};
      static constexpr int kCodes[] = {failure_code::kDiskFull, failure_code::kDiskNotReady,
                                       failure_code::kPermissionDenied,
                                       failure_code::kFileNotFound};
      static const char* const kNames[] = {"", "", "A:", "B:", "KALVOR2", "TEMP"};
      if (Pick(4) == 0) {
        // A disk that fills in the middle of a write: part of the bytes stay.
        tm_->disk.FailWritePartWay(Pick(40), 1 + static_cast<int>(Pick(3)),
                                   static_cast<int>(Pick(9)), kNames[Pick(std::size(kNames))]);
      } else {
        const DiskOp op = kOps[Pick(std::size(kOps))];
        const int code = Rare() ? failure_code::kDeviceIoError : kCodes[Pick(std::size(kCodes))];
        tm_->disk.FailOn(op, code, 1 + static_cast<int>(Pick(3)), static_cast<int>(Pick(9)),
                         kNames[Pick(std::size(kNames))]);
      }
      ++report_.diskFailures;
    }
    if (chance(faultRandom_) < 1.0 / 120) {
      static constexpr PrinterOp kOps[] = {PrinterOp::kBeginJob, PrinterOp::kSend,
                                           PrinterOp::kEndJob};
      static constexpr int kCodes[] = {failure_code::kDeviceFault, failure_code::kOutOfPaper,
                                       failure_code::kDeviceUnavailable};
      const int code = Rare() ? failure_code::kDeviceTimeout : kCodes[Pick(std::size(kCodes))];
      tm_->printer.FailOn(kOps[Pick(std::size(kOps))], code, 1 + static_cast<int>(Pick(3)),
                          static_cast<int>(Pick(40)));
      ++report_.printerFailures;
    }
  }

  // Now and then a failure that no dialog set but the fallback answers, which
  // ends the program; often enough to try that end, rarely enough that runs
  // get deep into the screens.
  bool Rare() { return Pick(40) == 0; }

  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(faultRandom_);
  }

  std::string NextKey() {
    static const auto keys = MakeKeys();
    static std::discrete_distribution<std::size_t> pick(keys.weights.begin(), keys.weights.end());
    return keys.keys[pick(keyRandom_)];
  }

  void Found(std::string what) {
    report_.found = true;
    report_.foundAtKey = report_.keys == 0 ? 0 : report_.keys - 1;
    report_.finding = std::move(what);
    for (const std::string& k : lastKeys_) report_.lastKeys.push_back(KeyName(k));
  }

  static std::string Shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte >= 0x7F || c == '\\') {
        static const char* const kHex = "0123456789abcdef";
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
      } else {
        out += c;
      }
    }
    return out;
  }

  struct Seen {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;
    bool operator==(const Seen&) const = default;
  };

  const std::uint64_t total_;
  std::mt19937_64 keyRandom_;
  std::mt19937_64 faultRandom_;
  MonkeyReport report_;
  std::unique_ptr<TestMachine> tm_;
  std::uint64_t machineKeys_ = 0;
  std::uint64_t outOfGrid_ = 0;
  Seen seen_;
  std::string pending_;
  std::deque<std::string> lastKeys_;
};
}  // namespace

MonkeyReport RunMonkey(std::uint64_t keys, std::uint64_t seed) { return Monkey(keys, seed).Run(); }

std::string KeyName(const std::string& k) {
  static const std::pair<std::string, const char*> kNames[] = {
      {key::kUp, "Up"},       {key::kDown, "Down"},           {key::kLeft, "Left"},
      {key::kRight, "Right"}, {key::kHome, "Home"},           {key::kEnd, "End"},
      {key::kPgUp, "PgUp"},   {key::kPgDn, "PgDn"},           {key::kInsert, "Ins"},
      {key::kDelete, "Del"},  {key::kEnter, "Enter"},         {key::kEsc, "Esc"},
      {key::kTab, "Tab"},     {key::kBackspace, "Backspace"}, {key::Extended(15), "Shift-Tab"},
      {"", "(no key)"}};
  for (const auto& [text, name] : kNames) {
    if (k == text) return name;
  }
  if (k.size() == 2 && k[0] == '\0') {
    const int scan = static_cast<unsigned char>(k[1]);
    if (scan >= 59 && scan <= 68) return "F" + std::to_string(scan - 58);
    if (scan == 133 || scan == 134) return "F" + std::to_string(scan - 122);
    return "scan " + std::to_string(scan);
  }
  const auto byte = static_cast<unsigned char>(k[0]);
  if (byte < 0x20 || byte >= 0x7F) return "byte " + std::to_string(byte);
  return "'" + k + "'";
}
