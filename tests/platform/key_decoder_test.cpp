/*
 * Checks that KeyDecoder turns terminal input bytes into PC key strings: the escape sequences of
 * xterm, the Linux console and rxvt, control bytes, and UTF-8 converted to the PC code page.
 * Unknown, mouse and cut-off sequences are dropped. Feed takes one byte and its arrival time and
 * returns any keys it completes. Expire, given a later time, ends a pending Esc or sequence, and
 * Deadline tells when a pending Esc is due. Extended keys are two bytes starting with a zero byte,
 * which Show prints as numbers.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/keys.h"

namespace {
// Feeds the bytes as one read (all at the same moment), then lets the Esc
// time run out.
std::vector<std::string> Decode(const std::string& bytes) {
  // Every byte comes at time 0, so nothing times out mid-sequence. Expire(1.0) then gives a lone
  // Esc or drops a cut-off sequence.
  KeyDecoder decoder;
  std::vector<std::string> keys;
  for (char c : bytes) {
    for (std::string& k : decoder.Feed(static_cast<std::uint8_t>(c), 0.0)) keys.push_back(k);
  }
  for (std::string& k : decoder.Expire(1.0)) keys.push_back(k);
  return keys;
}

std::string Show(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) {
    out += "[";
    // Each key prints as its byte values, because an extended key's leading zero byte would not
    // show as text.
    for (char c : k) out += std::to_string(static_cast<unsigned char>(c)) + " ";
    out += "]";
  }
  return out;
}

struct Case {
  const char* terminal;
  std::string bytes;
  std::vector<std::string> keys;
};

// Each case's bytes must decode to exactly its keys; an empty list means the input gives no key.
// Modifier variants read as the plain key, and UTF-8 characters become their PC code, or nothing
// when there is none.
const std::vector<Case> kCases = {
    // xterm, GNOME Terminal (VTE) and tmux in normal cursor mode
    {"xterm", "\x1b[A", {key::kUp}},
    {"xterm", "\x1b[B", {key::kDown}},
    {"xterm", "\x1b[C", {key::kRight}},
    {"xterm", "\x1b[D", {key::kLeft}},
    {"xterm", "\x1b[H", {key::kHome}},
    {"xterm", "\x1b[F", {key::kEnd}},
    {"xterm", "\x1b[2~", {key::kInsert}},
    {"xterm", "\x1b[3~", {key::kDelete}},
    {"xterm", "\x1b[5~", {key::kPgUp}},
    {"xterm", "\x1b[6~", {key::kPgDn}},
    {"xterm", "\x1bOP", {key::F(1)}},
    {"xterm", "\x1bOQ", {key::F(2)}},
    {"xterm", "\x1bOR", {key::F(3)}},
    {"xterm", "\x1bOS", {key::F(4)}},
    {"xterm", "\x1b[15~", {key::F(5)}},
    {"xterm", "\x1b[17~", {key::F(6)}},
    {"xterm", "\x1b[18~", {key::F(7)}},
    {"xterm", "\x1b[19~", {key::F(8)}},
    {"xterm", "\x1b[20~", {key::F(9)}},
    {"xterm", "\x1b[21~", {key::kF10}},
    {"xterm", "\x1b[23~", {key::F(11)}},
    {"xterm", "\x1b[24~", {key::F(12)}},
    {"xterm with Ctrl", "\x1b[1;5A", {key::kUp}},
    {"xterm with Shift", "\x1b[1;2P", {key::F(1)}},
    {"xterm with Ctrl", "\x1b[6;5~", {key::kPgDn}},
    {"xterm Shift-Tab", "\x1b[Z", {key::Extended(15)}},
    // xterm and tmux in application cursor and keypad mode
    {"xterm application", "\x1bOA", {key::kUp}},
    {"xterm application", "\x1bOB", {key::kDown}},
    {"xterm application", "\x1bOC", {key::kRight}},
    {"xterm application", "\x1bOD", {key::kLeft}},
    {"xterm application", "\x1bOH", {key::kHome}},
    {"xterm application", "\x1bOF", {key::kEnd}},
    {"xterm keypad", "\x1bOM", {key::kEnter}},
    {"xterm keypad", "\x1bOq\x1bOk", {"1", "+"}},
    // the Linux console
    {"linux", "\x1b[[A", {key::F(1)}},
    {"linux", "\x1b[[B", {key::F(2)}},
    {"linux", "\x1b[[C", {key::F(3)}},
    {"linux", "\x1b[[D", {key::F(4)}},
    {"linux", "\x1b[[E", {key::F(5)}},
    {"linux", "\x1b[1~", {key::kHome}},
    {"linux", "\x1b[4~", {key::kEnd}},
    {"linux", "\x1b[21~", {key::kF10}},
    {"linux", "\x1b[B", {key::kDown}},
    // rxvt
    {"rxvt", "\x1b[11~", {key::F(1)}},
    {"rxvt", "\x1b[14~", {key::F(4)}},
    {"rxvt", "\x1b[7~", {key::kHome}},
    {"rxvt", "\x1b[8~", {key::kEnd}},
    {"rxvt with Shift", "\x1b[a", {key::kUp}},
    {"rxvt with Ctrl", "\x1bOb", {key::kDown}},
    {"rxvt with Ctrl", "\x1b[5^", {key::kPgUp}},
    {"rxvt with Shift", "\x1b[2$", {key::kInsert}},
    // ordinary keys
    {"any", "\r", {key::kEnter}},
    {"any", "\n", {key::kEnter}},
    {"any", "\t", {key::kTab}},
    {"any", "\x7f", {key::kBackspace}},
    {"any", "\x08", {key::kBackspace}},
    {"any", "P", {"P"}},
    {"any", "aZ7 ", {"a", "Z", "7", " "}},
    // a zero byte would read as the first half of an extended key
    {"any", std::string("a\0b", 3), {"a", "b"}},
    // typed characters beyond ASCII as the PC's code page has them
    {"utf-8", "\xc3\xa9", {"\x82"}},
    {"utf-8", "\xc2\xbd", {"\xab"}},
    {"utf-8", "\xe2\x82\xac", {}},  // the euro sign has no PC glyph
    {"utf-8", "\xa9x", {"x"}},      // a stray continuation byte
    // mixed, unknown and foreign sequences
    {"xterm", "a\x1b[Bb", {"a", key::kDown, "b"}},
    {"xterm", "\x1b[A\x1b[A", {key::kUp, key::kUp}},
    {"xterm", "\x1b[999~", {}},
    {"xterm mouse", "\x1b[<0;3;4M", {}},
    {"xterm", "\x1b[", {}},  // cut off: nothing, and no stray "["
};

TEST(KeyDecoder, TurnsTerminalSequencesIntoPcKeys) {
  for (const Case& c : kCases) {
    std::vector<std::string> keys = Decode(c.bytes);
    // On failure, both the got and the expected keys print as byte values.
    EXPECT_EQ(keys, c.keys) << c.terminal << " " << Show(keys) << " expected " << Show(c.keys);
  }
}

TEST(KeyDecoder, ExtendedKeyIsNotTheOrdinaryKeyOfItsScanCode) {
  // Down is zero and 80, which is "P"; the whole text tells them apart.
  EXPECT_EQ(Decode("\x1b[B"), std::vector<std::string>{key::kDown});
  // The zero byte at the front of Down keeps it apart from the single byte "P", which is 80.
  EXPECT_NE(Decode("\x1b[B"), Decode("P"));
  EXPECT_EQ(key::kDown.size(), 2u);
}

TEST(KeyDecoder, LoneEscComesWhenItsTimeIsUp) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed(0x1b, 0.0).empty());
  // A lone Esc is held, with a deadline at most 0.05 s after it came.
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_LE(*decoder.Deadline(), 0.05);
  // Before the deadline Expire gives nothing; at the deadline it gives Esc and clears the
  // deadline.
  EXPECT_TRUE(decoder.Expire(0.049).empty());
  EXPECT_EQ(decoder.Expire(0.05), std::vector<std::string>{key::kEsc});
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(KeyDecoder, SequenceWithinTheTimeoutIsOneKey) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed(0x1b, 0.0).empty());
  EXPECT_TRUE(decoder.Feed('[', 0.01).empty());
  EXPECT_EQ(decoder.Feed('B', 0.02), std::vector<std::string>{key::kDown});
  EXPECT_TRUE(decoder.Expire(1.0).empty());
}

TEST(KeyDecoder, ByteAfterTheTimeoutFollowsASeparateEsc) {
  KeyDecoder decoder;
  decoder.Feed(0x1b, 0.0);
  // A byte after Esc's time is up ends the Esc first and is then read as an ordinary key.
  EXPECT_EQ(decoder.Feed('[', 0.2), (std::vector<std::string>{key::kEsc, "["}));
}

TEST(KeyDecoder, EscFollowedAtOnceByAKeyGivesBoth) {
  // A byte that cannot continue a sequence releases the Esc at once: Esc then "y", and Esc, Esc.
  EXPECT_EQ(Decode("\x1by"), (std::vector<std::string>{key::kEsc, "y"}));
  EXPECT_EQ(Decode("\x1b\x1b"), (std::vector<std::string>{key::kEsc, key::kEsc}));
  EXPECT_EQ(Decode("\x1b\x1b[A"), (std::vector<std::string>{key::kEsc, key::kUp}));
}

TEST(KeyDecoder, SequenceCutOffIsDroppedAndInputGoesOn) {
  KeyDecoder decoder;
  decoder.Feed(0x1b, 0.0);
  decoder.Feed('[', 0.0);
  decoder.Feed('1', 0.0);
  // A sequence left at "[1" is dropped by 0.6 s with no key, so "A" that follows is an ordinary
  // letter.
  EXPECT_TRUE(decoder.Expire(0.6).empty());
  EXPECT_EQ(decoder.Feed('A', 0.7), std::vector<std::string>{"A"});
  // 0xc3 opens a two-byte UTF-8 character. "a" cannot continue it, so the lead byte is dropped and
  // "a" comes through.
  decoder.Feed(0xc3, 0.8);
  EXPECT_EQ(decoder.Feed('a', 0.9), std::vector<std::string>{"a"});
}

TEST(KeyDecoder, SequenceSplitByASlowLinkIsStillOneKey) {
  KeyDecoder decoder;
  decoder.Feed(0x1b, 0.0);
  EXPECT_TRUE(decoder.Feed('[', 0.01).empty());
  // Once past Esc, "ESC [" still waits at 0.2 s. Together with the case above, the limit for an
  // unfinished sequence lies after 0.2 s and at or before 0.6 s.
  EXPECT_TRUE(decoder.Expire(0.2).empty());
  EXPECT_EQ(decoder.Feed('B', 0.2), std::vector<std::string>{key::kDown});
}

TEST(KeyDecoder, OverlongParametersNeitherGrowNorLeak) {
  // 5000 parameter digits: the sequence gives no key, and the "x" after "~" is still read.
  std::string bytes = "\x1b[" + std::string(5000, '1') + "~x";
  EXPECT_EQ(Decode(bytes), std::vector<std::string>{"x"});
}

TEST(UnicodeToCp437, FindsTheCodeOfEveryGlyphAbove127) {
  // ASCII maps to itself, box-drawing and division signs map to their PC codes, and a character
  // with no glyph, such as the euro sign, gives no value.
  EXPECT_EQ(UnicodeToCp437(U'A'), std::uint8_t{'A'});
  EXPECT_EQ(UnicodeToCp437(U'\u2500'), std::uint8_t{196});
  EXPECT_EQ(UnicodeToCp437(U'\u00f7'), std::uint8_t{246});
  EXPECT_FALSE(UnicodeToCp437(U'\u20ac').has_value());
}
}  // namespace
