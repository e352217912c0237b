#include "platform/terminal/key_decoder.h"

#include <array>

#include "screen/cp437.h"
#include "screen/keys.h"

namespace {
constexpr std::uint8_t kEscByte = 0x1B;
constexpr std::size_t kMaxParameters = 32;

// The keys that "ESC [ n ~" stands for in xterm, rxvt and the Linux console.
std::string TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return key::kHome;
    case 2: return key::kInsert;
    case 3: return key::kDelete;
    case 4:
    case 8: return key::kEnd;
    case 5: return key::kPgUp;
    case 6: return key::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return key::F(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return key::F(n - 11);
    case 23:
    case 24: return key::F(n - 12);
    default: return "";
  }
}

// Final letters shared by CSI and SS3: cursor keys, Home, End and F1-F4.
std::string LetterKey(std::uint8_t final) {
  switch (final) {
    case 'A':
    case 'a':  // rxvt sends lower case for shifted or controlled arrows
      return key::kUp;
    case 'B':
    case 'b': return key::kDown;
    case 'C':
    case 'c': return key::kRight;
    case 'D':
    case 'd': return key::kLeft;
    case 'H': return key::kHome;
    case 'F': return key::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return key::F(final - 'P' + 1);
    default: return "";
  }
}

// The first number of a parameter text such as "1;5", or -1 when there is none.
int FirstNumber(const std::string& parameters) {
  int n = -1;
  for (char c : parameters) {
    if (c < '0' || c > '9') break;
    n = (n < 0 ? 0 : n * 10) + (c - '0');
    if (n > 9999) return -1;
  }
  return n;
}

void Add(std::vector<std::string>& keys, const std::string& k) {
  if (!k.empty()) keys.push_back(k);
}
}  // namespace

std::optional<std::uint8_t> UnicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  for (int code = 128; code < 255; ++code) {
    if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) == c) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

void KeyDecoder::Reset() {
  state_ = State::kGround;
  parameters_.clear();
  codePoint_ = 0;
  continuationBytes_ = 0;
}

void KeyDecoder::Restart(std::uint8_t byte, double now, std::vector<std::string>& keys) {
  Reset();
  started_ = now;
  Ground(byte, keys);
}

void KeyDecoder::Gather(std::uint8_t byte) {
  if (parameters_.size() < kMaxParameters) parameters_ += static_cast<char>(byte);
}

std::optional<double> KeyDecoder::Deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return started_ + (state_ == State::kEscape ? kEscTimeout : kSequenceTimeout);
}

std::vector<std::string> KeyDecoder::Expire(double now) {
  std::vector<std::string> keys;
  if (auto deadline = Deadline(); deadline && now >= *deadline) {
    if (state_ == State::kEscape) keys.push_back(key::kEsc);
    Reset();
  }
  return keys;
}

void KeyDecoder::Ground(std::uint8_t byte, std::vector<std::string>& keys) {
  if (byte == kEscByte) {
    state_ = State::kEscape;
    return;
  }
  if (byte < 0x80) {
    switch (byte) {
      case 0:  // would read as the first half of an extended key
        return;
      case '\r':
      case '\n': keys.push_back(key::kEnter); return;
      case 0x7F:
      case 0x08: keys.push_back(key::kBackspace); return;
      default: keys.emplace_back(1, static_cast<char>(byte)); return;
    }
  }
  // A UTF-8 lead byte; stray continuation bytes and 8-bit controls are dropped.
  if (byte >= 0xC2 && byte <= 0xDF) {
    codePoint_ = byte & 0x1Fu;
    continuationBytes_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    codePoint_ = byte & 0x0Fu;
    continuationBytes_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    codePoint_ = byte & 0x07u;
    continuationBytes_ = 3;
  } else {
    return;
  }
  state_ = State::kUtf8;
}

void KeyDecoder::FinishCsi(std::uint8_t final, std::vector<std::string>& keys) const {
  // Private parameters ("<", "?", ...) belong to mouse and status reports.
  if (!parameters_.empty() && (parameters_[0] < '0' || parameters_[0] > ';')) return;
  switch (final) {
    case '~':
    case '$':  // rxvt: shifted
    case '^':  // rxvt: with Ctrl
    case '@':  // rxvt: with Ctrl and Shift
      Add(keys, TildeKey(FirstNumber(parameters_)));
      return;
    case 'Z':  // Shift-Tab
      keys.push_back(key::Extended(15));
      return;
    default:
      // Modifiers ("1;5A") are let go: the key counts as the plain one.
      Add(keys, LetterKey(final));
      return;
  }
}

void KeyDecoder::FinishSs3(std::uint8_t final, std::vector<std::string>& keys) const {
  // The keypad in application mode sends its keys as SS3 letters.
  if (final == 'M') {
    keys.push_back(key::kEnter);
  } else if (final >= 'p' && final <= 'y') {
    keys.emplace_back(1, static_cast<char>('0' + (final - 'p')));
  } else if (final >= 'j' && final <= 'o') {
    static constexpr std::array<char, 6> kKeypad = {'*', '+', ',', '-', '.', '/'};
    keys.emplace_back(1, kKeypad[static_cast<std::size_t>(final - 'j')]);
  } else if (final == 'X') {
    keys.emplace_back(1, '=');
  } else {
    Add(keys, LetterKey(final));
  }
}

std::vector<std::string> KeyDecoder::Feed(std::uint8_t byte, double now) {
  std::vector<std::string> keys = Expire(now);
  if (state_ == State::kGround) started_ = now;
  switch (state_) {
    case State::kGround: Ground(byte, keys); break;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else {
        // Esc followed at once by another key (Alt held, or quick typing):
        // both count.
        keys.push_back(key::kEsc);
        Restart(byte, now, keys);
      }
      break;
    case State::kCsi:
      if (byte == '[' && parameters_.empty()) {
        state_ = State::kLinuxFunction;
      } else if (byte == '$' || (byte >= 0x40 && byte <= 0x7E)) {
        FinishCsi(byte, keys);
        Reset();
      } else if (byte >= 0x20 && byte <= 0x3F) {
        Gather(byte);
      } else {
        // A control byte breaks the sequence off; what was gathered is dropped.
        Restart(byte, now, keys);
      }
      break;
    case State::kSs3:
      if (byte >= '0' && byte <= ';') {
        Gather(byte);
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishSs3(byte, keys);
        Reset();
      } else {
        Restart(byte, now, keys);
      }
      break;
    case State::kLinuxFunction:
      // The Linux console's F1-F5: ESC [ [ A .. E.
      if (byte >= 'A' && byte <= 'E') keys.push_back(key::F(byte - 'A' + 1));
      Reset();
      break;
    case State::kUtf8:
      if (byte >= 0x80 && byte <= 0xBF) {
        codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
        if (--continuationBytes_ == 0) {
          // Characters without a glyph in the PC's set have no key.
          if (auto code = UnicodeToCp437(codePoint_); code && *code >= 0x80) {
            keys.emplace_back(1, static_cast<char>(*code));
          }
          Reset();
        }
      } else {
        Restart(byte, now, keys);
      }
      break;
  }
  return keys;
}
