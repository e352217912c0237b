// The key decoder on arbitrary terminal bytes at arbitrary times, and the
// round trip: PC keys written as an xterm sends them decode to those keys.
//
// Input: the first byte chooses the mode. Raw mode feeds byte pairs (a time
// step, then the byte). Round-trip mode reads each byte as a key to send.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/terminal/key_decoder.h"
#include "screen/keys.h"

namespace {
// Every key the decoder hands out is one character, or the zero character
// and a scan code.
bool IsKeyText(const std::string& k) {
  if (k.size() == 1) return k[0] != '\0';
  return k.size() == 2 && k[0] == '\0';
}

void RawBytes(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  double now = 0.0;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    // Steps of 0 to 0.255 s straddle both time limits.
    now += data[i] / 1000.0;
    for (const std::string& k : decoder.Expire(now)) FUZZ_CHECK(IsKeyText(k));
    for (const std::string& k : decoder.Feed(data[i + 1], now)) FUZZ_CHECK(IsKeyText(k));
    if (auto deadline = decoder.Deadline()) FUZZ_CHECK(*deadline > now);
  }
  // Once the longest limit has passed nothing is left pending.
  for (const std::string& k : decoder.Expire(now + 1.0)) FUZZ_CHECK(IsKeyText(k));
  FUZZ_CHECK(!decoder.Deadline().has_value());
}

struct Sent {
  std::string key;
  std::string bytes;  // as xterm sends it
};

const std::vector<Sent>& Keys() {
  static const std::vector<Sent> keys = [] {
    std::vector<Sent> list = {
        {key::kUp, "\x1b[A"},
        {key::kDown, "\x1b[B"},
        {key::kRight, "\x1b[C"},
        {key::kLeft, "\x1b[D"},
        {key::kHome, "\x1b[H"},
        {key::kEnd, "\x1b[F"},
        {key::kUp, "\x1bOA"},
        {key::kDown, "\x1bOB"},
        {key::kInsert, "\x1b[2~"},
        {key::kDelete, "\x1b[3~"},
        {key::kPgUp, "\x1b[5~"},
        {key::kPgDn, "\x1b[6~"},
        {key::F(1), "\x1bOP"},
        {key::F(2), "\x1bOQ"},
        {key::F(3), "\x1bOR"},
        {key::F(4), "\x1bOS"},
        {key::F(5), "\x1b[15~"},
        {key::F(6), "\x1b[17~"},
        {key::F(7), "\x1b[18~"},
        {key::F(8), "\x1b[19~"},
        {key::F(9), "\x1b[20~"},
        {key::F(10), "\x1b[21~"},
        {key::F(11), "\x1b[23~"},
        {key::F(12), "\x1b[24~"},
        {key::kEnter, "\r"},
        {key::kEsc, "\x1b"},
        {key::kBackspace, "\x7f"},
        {key::kTab, "\t"},
        {key::Extended(15), "\x1b[Z"},
        {key::kRight, "\x1b[1;5C"},
        {std::string(1, '\x81'), "\xc3\xbc"},  // u with diaeresis, CP437 0x81
        {std::string(1, '\xe1'), "\xc3\x9f"},  // sharp s, CP437 0xE1
    };
    for (char c = ' '; c < 0x7F; ++c) list.push_back({std::string(1, c), std::string(1, c)});
    return list;
  }();
  return keys;
}

void RoundTrip(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  std::vector<std::string> expected;
  std::vector<std::string> decoded;
  double now = 0.0;
  for (std::size_t i = 0; i < size; ++i) {
    const Sent& sent = Keys()[data[i] % Keys().size()];
    expected.push_back(sent.key);
    // The bytes of one key arrive together; keys come a typing gap apart,
    // so a lone Esc would have timed out before the next key.
    for (char b : sent.bytes) {
      for (std::string& k : decoder.Feed(static_cast<std::uint8_t>(b), now)) decoded.push_back(k);
    }
    now += 0.1;
  }
  for (std::string& k : decoder.Expire(now + 1.0)) decoded.push_back(k);
  FUZZ_CHECK(decoded == expected);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    RoundTrip(data + 1, size - 1);
  } else {
    RawBytes(data + 1, size - 1);
  }
  return 0;
}
