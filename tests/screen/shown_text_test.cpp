#include "screen/shown_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
  std::string text;
  std::string person;  // ForPerson: a terminal, standard error
  std::string quoted;  // QuotedForPerson, without its quotes
};

// What a person reads: nothing that could act on the terminal; a pipe gets
// every byte as it came.
TEST(ShownText, EachDestinationGetsItsForm) {
  const Case cases[] = {
      {"printout/kalvor2-19910307-130500.pdf", "printout/kalvor2-19910307-130500.pdf",
       "printout/kalvor2-19910307-130500.pdf"},
      // A title sequence that would rename the terminal's window.
      {"pdf out\x1b]0;TITLE\x07", "pdf out\\x1b]0;TITLE\\x07", "pdf out\\x1b]0;TITLE\\x07"},
      {"tab\tnew\nline\rdel\x7f", "tab\\x09new\\x0aline\\x0ddel\\x7f",
       "tab\\x09new\\x0aline\\x0ddel\\x7f"},
      {std::string("nul\0end", 7), "nul\\x00end", "nul\\x00end"},
      {"\xc3\x9c"
       "bungen/\xe2\x80\x94",
       "\xc3\x9c"
       "bungen/\xe2\x80\x94",
       "\xc3\x9c"
       "bungen/\xe2\x80\x94"},  // UTF-8 stays
      {"csi\xc2\x9b"
       "2J",
       "csi\\xc2\\x9b"
       "2J",
       "csi\\xc2\\x9b"
       "2J"},  // U+009B, a C1 control
      {"lone\x9b"
       "2J",
       "lone\\x9b"
       "2J",
       "lone\\x9b"
       "2J"},
      {"cut\xe2\x80", "cut\\xe2\\x80", "cut\\xe2\\x80"},
      {"long\xc0\xaf", "long\\xc0\\xaf", "long\\xc0\\xaf"},  // an overlong '/'
      {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80", "surrogate\\xed\\xa0\\x80"},
      // Quotes and backslashes only matter inside quotes.
      {"say \"hi\" \\ bye", "say \"hi\" \\ bye", "say \\x22hi\\x22 \\x5c bye"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ForPerson(c.text), c.person) << c.person;
    EXPECT_EQ(QuotedForPerson(c.text), "\"" + c.quoted + "\"") << c.person;
    EXPECT_EQ(ForOutput(c.text, true), c.person) << c.person;
    EXPECT_EQ(ForOutput(c.text, false), c.text) << c.person;
  }
}

TEST(ShownText, CodePage437NamesAsUnicodeAndBack) {
  struct Cp437Case {
    std::string cp437;
    std::string text;
  };
  // é, box corner, division sign, no-break blank; control bytes stay bytes.
  const Cp437Case cases[] = {
      {"plain ~", "plain ~"},
      {"\x82\xDA\xF6\xFF", "\xC3\xA9\xE2\x94\x8C\xC3\xB7\xC2\xA0"},
      {"Caf\x82 \xE1\xAB", "Caf\xC3\xA9 \xC3\x9F\xC2\xBD"},
      {"\x1b[31m\x07", "\x1b[31m\x07"},
  };
  for (const Cp437Case& c : cases) {
    EXPECT_EQ(Cp437Text(c.cp437), c.text);
    EXPECT_EQ(Cp437FromText(c.text), c.cp437);
  }
  EXPECT_EQ(ForPerson(Cp437Text("\x1b[31mRED\x07")), "\\x1b[31mRED\\x07");
  // A character code page 437 lacks, or bytes that are not UTF-8.
  EXPECT_EQ(Cp437FromText("\xE2\x82\xAC"), std::nullopt);  // the euro sign
  EXPECT_EQ(Cp437FromText("caf\x82"), std::nullopt);
}

// A typeset page and an export file show a stored name alike: its letters
// as Unicode, a control byte as U+FFFD, never raw and never dropped.
TEST(ShownText, DocumentsShowControlBytesAsReplacementCharacters) {
  EXPECT_EQ(ForDocument("Caf\x82"), "Caf\u00E9");
  EXPECT_EQ(ForDocument("a\x1B[31mb\x7F"), "a\uFFFD[31mb\uFFFD");
  EXPECT_EQ(ForDocument("\t\xF6 "), "\uFFFD\u00F7 ");
}

}  // namespace

namespace {
// A value of any length (a megabyte in KALVOR2.INI) is quoted by its first
// 60 characters, cut on a whole character, then "…"; a byte that is no
// character counts as one.
TEST(ShownText, AQuotedWordStopsAfterSixtyCharacters) {
  const std::string sixty(60, 'a');
  const std::string euros = [] {
    std::string text;
    for (int i = 0; i < 70; ++i) text += "\xe2\x82\xac";
    return text;
  }();
  std::string sixtyEuros;
  for (int i = 0; i < 60; ++i) sixtyEuros += "\xe2\x82\xac";
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {sixty, "\"" + sixty + "\""},
      {sixty + "b", "\"" + sixty + "\xe2\x80\xa6\""},
      {std::string(1 << 20, 'x'), "\"" + std::string(60, 'x') + "\xe2\x80\xa6\""},
      {euros, "\"" + sixtyEuros + "\xe2\x80\xa6\""},
      {std::string(59, 'a') + "\xe2\x82\xac" + "z",
       "\"" + std::string(59, 'a') + "\xe2\x82\xac\xe2\x80\xa6\""},
      {std::string(59, 'a') + "\xff\xfe", "\"" + std::string(59, 'a') + "\\xff\xe2\x80\xa6\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedForPerson(c.text), c.quoted) << c.text.size();
}
}  // namespace
