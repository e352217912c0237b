// Turns the bytes a terminal sends into the PC's key texts. Pure: it is fed
// one byte at a time together with the time it arrived, so that a lone Esc
// can be told from the start of a key sequence without reading a clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KeyDecoder {
 public:
  // A lone Esc is an Esc once this long has passed without a following byte.
  static constexpr double kEscTimeout = 0.05;
  // Once "ESC [" or "ESC O" has come, the rest of the key is on its way (a
  // slow link may split it); only a sequence this late is given up.
  static constexpr double kSequenceTimeout = 0.5;

  // Feeds one byte that arrived at `now` (seconds, any fixed origin) and
  // returns the keys it completed, oldest first.
  std::vector<std::string> Feed(std::uint8_t byte, double now);
  // Returns the keys whose time is up at `now` (a lone Esc); a sequence cut
  // off halfway is dropped, never handed on as ordinary keys.
  std::vector<std::string> Expire(double now);
  // When Expire has something to do, if anything is pending.
  std::optional<double> Deadline() const;

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFunction, kUtf8 };

  void Reset();
  // Drops the sequence gathered so far and takes the byte as the start of
  // a new key.
  void Restart(std::uint8_t byte, double now, std::vector<std::string>& keys);
  // Keeps a parameter byte of the sequence, up to kMaxParameters of them.
  void Gather(std::uint8_t byte);
  void FinishCsi(std::uint8_t final, std::vector<std::string>& keys) const;
  void FinishSs3(std::uint8_t final, std::vector<std::string>& keys) const;
  void Ground(std::uint8_t byte, std::vector<std::string>& keys);

  State state_ = State::kGround;
  double started_ = 0.0;
  std::string parameters_;  // CSI parameter and intermediate bytes
  char32_t codePoint_ = 0;  // UTF-8 character being collected
  int continuationBytes_ = 0;
};

// The code page 437 byte whose glyph is this character, if any; typed
// characters beyond ASCII reach the program as the PC would have them.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);
