/*
 * Checks how one worksheet format becomes a line of quoted and plain comma-separated fields and
 * back, how a rewrite rule decides each stored record, and in which order the two sort keys put
 * records. The DataFile cases then run the find, append, rewrite and sort operations on a
 * TestMachine disk and compare its bytes exactly. They seed the disk with WriteAll, call one
 * operation and read the result back with ReadAll. In the failure cases FailOn makes one disk call
 * fail, and a scripted key press answers the dialog: Esc abandons the operation, while another key
 * repeats the step.
 */
#include "formats/format_file.h"

#include <gtest/gtest.h>

#include "format_test_util.h"
#include "formats/format_screens.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

TEST(FormatCodec, WritesTheDocumentedLine) {
  const std::string documented =
      "\"WEEK 3\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"";
  EXPECT_EQ(EncodeFormatLine(MakeFormat("WEEK 3")), documented);
  // The tests' own writing of a line says the same.
  EXPECT_EQ(Line(MakeFormat("WEEK 3")), documented + "\r\n");
  // The level list {0,1,1,1,1} is written as 1,1,1,1, and ranges[0] never shows in the line. The
  // eight quoted values are the min and max of ranges 1 to 4, with their leading spaces kept.
  WorksheetFormat halves = MakeFormat("halves", "Subtraction", 3, 10, {0, 1, 1, 1, 1});
  halves.ranges = {NumberRange{}, {" 2", "9"}, {"1", " 8"}, {"2", "2"}, {"2", "2"}};
  EXPECT_EQ(Line(halves),
            "\"halves\",\"Subtraction\",3,10,1,1,1,1,\" 2\",\"9\",\"1\",\" "
            "8\",\"2\",\"2\",\"2\",\"2\"\r\n");
  EXPECT_EQ(EncodeFormatLine(halves) + "\r\n", Line(halves));
  WorksheetFormat negative = MakeFormat("n");
  // These are the int16 limits. The 26-byte prefix ends inside 32767 after "3276", so it checks
  // both signs and all digits of the negative value.
  negative.acrossCount = -32768;
  negative.downCount = 32767;
  EXPECT_EQ(EncodeFormatLine(negative).substr(0, 26), "\"n\",\"Addition\",-32768,3276");
}

// The names cover a comma and an apostrophe inside the quotes, a backslash, 20 letters and the
// empty name. Each must decode as well formed, keep its raw line, and encode back to exactly the
// same bytes.
TEST(FormatCodec, RoundTripsEveryKindOfName) {
  const std::string names[] = {
      "WEEK 3",
      "a,b",
      "it's",
      "x",
      "ABCDEFGHIJKLMNOPQRST",
      ";:',.<>/?\\|=+-_()!@",
      "#$%^&*{}[] 012345",
      "lower case",
      "UnNamed",
      "",
  };
  for (const auto& name : names) {
    WorksheetFormat format = MakeFormat(name, "Subtraction", 3, 10, {0, 1, 1, 2, 2});
    format.ranges[1].min = " 2";
    format.ranges[2].max = " 12";
    const std::string line = EncodeFormatLine(format);
    const FormatRecord record = DecodeFormatLine(line);
    EXPECT_TRUE(record.wellFormed) << line;
    EXPECT_TRUE(SameFormat(record.format, format)) << line;
    EXPECT_EQ(record.line, line);
    EXPECT_EQ(EncodeFormatLine(record.format), line);
  }
}

TEST(FormatCodec, NameBytesOfEveryValueRoundTrip) {
  std::string name;
  // 253 byte values, 0 to 255 without the quote and the two line-end bytes, all go into one name,
  // and the decoded name must match byte for byte.
  for (int b = 0; b < 256; ++b) {
    if (b != '"' && b != '\n' && b != '\r') name += static_cast<char>(b);
  }
  const std::string line = EncodeFormatLine(MakeFormat(name));
  const FormatRecord record = DecodeFormatLine(line);
  EXPECT_TRUE(record.wellFormed);
  EXPECT_EQ(record.format.name, name);
}

// A bad field marks the record malformed but keeps every field read before it, and NameOfLine must
// agree with the decoder on the name.
TEST(FormatCodec, MalformedLinesDecodeWhatTheyCanAndNeverFail) {
  struct Case {
    std::string line;
    std::string name;
    std::string type;
    std::int16_t across;
  };
  const std::string tail = ",1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"";
  // The across count is read only as plain digits within int16. "004" gives 4, but "+4", "four", a
  // quoted "4" and 40000 all give 0. An unclosed quote makes the name run to the line's end. Text
  // after a closing quote is dropped ("junk"x gives junk), and an unquoted first field is still
  // taken as the name.
  const Case cases[] = {
      {"", "", "", 0},
      {"\"short\",\"Addition\",4,5", "short", "Addition", 4},
      {"\"word\",\"Division\",four,5" + tail, "word", "Division", 0},
      {"\"big\",\"Division\",40000,5" + tail, "big", "Division", 0},
      {"\"zeros\",\"Division\",004,5" + tail, "zeros", "Division", 4},
      {"\"plus\",\"Division\",+4,5" + tail, "plus", "Division", 0},
      {"\"unclosed,Addition,4,5", "unclosed,Addition,4,5", "", 0},
      {"\"extra\",\"Addition\",4,5" + tail + ",\"17th\"", "extra", "Addition", 4},
      {"\"junk\"x,\"Addition\",4,5" + tail, "junk", "Addition", 4},
      {"bare,\"Addition\",4,5" + tail, "bare", "Addition", 4},
      {"\"q\",\"Addition\",\"4\",5" + tail, "q", "Addition", 0},
      {std::string(200000, 'x'), std::string(200000, 'x'), "", 0},
      {",,,,,,,,,,,,,,,,,,,,", "", "", 0},
  };
  for (const auto& c : cases) {
    const FormatRecord record = DecodeFormatLine(c.line);
    EXPECT_FALSE(record.wellFormed) << c.line.substr(0, 60);
    EXPECT_EQ(record.format.name, c.name) << c.line.substr(0, 60);
    EXPECT_EQ(record.format.problemType, c.type) << c.line.substr(0, 60);
    EXPECT_EQ(record.format.acrossCount, c.across) << c.line.substr(0, 60);
    EXPECT_EQ(record.line, c.line);
    EXPECT_EQ(NameOfLine(c.line), c.name);
  }
}

// ApplyRewriteRule returns whether the record stays and, if it stays, fills in the line to write.
TEST(RewriteRules, DecideEachRecord) {
  WorksheetFormat replacement = MakeFormat("ignored", "Division", 5, 10, {0, 2, 2, 2, 2});
  const std::string oddLine =
      "\"old\",\"Addition\",04,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"";
  struct Case {
    RewriteRule::Kind kind;
    std::string target;
    std::int32_t recordIndex;
    std::string stored;  // the record's line
    std::int32_t index;
    bool kept;
    std::string written;
  };
  const std::string other = EncodeFormatLine(MakeFormat("other"));
  const std::string old = EncodeFormatLine(MakeFormat("old"));
  const std::string blankOld = EncodeFormatLine(MakeFormat(" old"));
  const std::string unnamed = EncodeFormatLine(MakeFormat(""));
  WorksheetFormat overwritten = replacement;
  overwritten.name = "old";
  using K = RewriteRule::Kind;
  // Matching is exact: the stored " old" is not trimmed and "OLD" does not match "old". An
  // undecodable line is kept byte for byte. A rename replaces only the quoted name, so oddLine
  // keeps its "04" (substr(5) skips the five bytes of "old" with its quotes). An overwrite writes
  // the replacement format under the stored name, not under "ignored".
  const Case cases[] = {
      {K::kDelete, "old", -1, other, 0, true, other},
      {K::kDelete, "old", -1, old, 0, false, ""},
      {K::kDelete, "old", -1, blankOld, 0, true, blankOld},  // stored names are not trimmed
      {K::kDelete, "OLD", -1, old, 0, true, old},            // case counts
      {K::kDelete, "x", -1, "garbage \x01\x1b[2J", 0, true, "garbage \x01\x1b[2J"},
      {K::kRename, "old", -1, old, 3, true, EncodeFormatLine(MakeFormat("new name"))},
      {K::kRename, "old", -1, oddLine, 0, true, "\"new name\"" + oddLine.substr(5)},
      {K::kOverwrite, "old", -1, old, 0, true, EncodeFormatLine(overwritten)},
      {K::kOverwrite, "old", -1, other, 0, true, other},
      // An entry without a name is found by its place alone.
      {K::kDelete, "UnNamed", 2, unnamed, 2, false, ""},
      {K::kDelete, "UnNamed", 2, unnamed, 1, true, unnamed},
      {K::kRename, "", 0, unnamed, 0, true, EncodeFormatLine(MakeFormat("new name"))},
  };
  for (const auto& c : cases) {
    RewriteRule rule;
    rule.kind = c.kind;
    rule.name = c.target;
    rule.recordIndex = c.recordIndex;
    rule.format = replacement;
    rule.newName = "new name";
    std::string written;
    const bool kept = ApplyRewriteRule(rule, DecodeFormatLine(c.stored), c.index, written);
    EXPECT_EQ(kept, c.kept) << c.stored;
    // A dropped record writes nothing that matters, so the written line is compared only when the
    // record is kept.
    if (kept) {
      EXPECT_EQ(written, c.written) << c.stored;
    }
  }
}

// SortedOrder returns the positions of the keys in sorted order. For {"ab","a"," z","9"}, the
// space (32) sorts before '9' (57), which sorts before 'a', and "a" before "ab", which gives
// 2,3,1,0. Equal keys keep their stored order: "" at 1 before 3, and "x" at 0 before 2.
TEST(SortOrder, ByNameIsByteOrderAndStable) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::size_t> order;
  };
  const Case cases[] = {
      {{"b", "B", "A1"}, {2, 1, 0}},
      {{"x", "", "x", ""}, {1, 3, 0, 2}},
      {{"ab", "a", " z", "9"}, {2, 3, 1, 0}},
      {{"\xe9", "z", "\x01"}, {2, 1, 0}},  // bytes compare unsigned
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SortedOrder(c.keys, SortKey::kName), c.order);
}

// The match is case-sensitive, since "addition" falls among the rest. Records outside the five
// known types come last in stored order: Zebra (2), the empty type (5) and then addition (8).
TEST(SortOrder, ByTypeGroupsACDMSThenTheRest) {
  const std::vector<std::string> types = {"Subtraction", "Addition",       "Zebra",
                                          "Comparison",  "Addition",       "",
                                          "Division",    "Multiplication", "addition"};
  EXPECT_EQ(SortedOrder(types, SortKey::kType),
            (std::vector<std::size_t>{1, 4, 3, 6, 7, 0, 2, 5, 8}));
}

// ---- Operations on the data file ----

class DataFile : public ::testing::Test {
 protected:
  TestMachine t;
  // m is declared after t, so it binds to an already constructed machine.
  Machine& m = t.m;
  std::string Read() { return t.disk.ReadAll(kFormatFileName); }
};

TEST_F(DataFile, EnsureCreatesAnEmptyFileAndKeepsAnExistingOne) {
  EnsureFormatFile(m);
  EXPECT_EQ(m.AbortFlag, AbortState::kNone);
  EXPECT_TRUE(t.disk.Exists(kFormatFileName));
  EXPECT_EQ(Read(), "");
  t.disk.WriteAll(kFormatFileName, FileOf({"a"}));
  EnsureFormatFile(m);
  EXPECT_EQ(Read(), FileOf({"a"}));
}

// Find trims stored names, so " padded  " answers to "padded", unlike the rewrite rules. The whole
// quoted field is the name, so "a" does not match "a,b".
TEST_F(DataFile, FindComparesTrimmedStoredNamesExactly) {
  t.disk.WriteAll(kFormatFileName, FileOf({"abc", " padded  ", "a,b"}));
  EXPECT_TRUE(FindFormat(m, "abc"));
  EXPECT_FALSE(FindFormat(m, "ABC"));
  EXPECT_TRUE(FindFormat(m, "padded"));
  EXPECT_TRUE(FindFormat(m, "a,b"));
  EXPECT_FALSE(FindFormat(m, "a"));
}

TEST_F(DataFile, AppendCreatesTheFileAndAddsOneLine) {
  AppendFormat(m, MakeFormat("one"));
  AppendFormat(m, MakeFormat("two", "Comparison", 5, 3, {0, 2, 2, 2, 2}));
  EXPECT_EQ(
      Read(),
      "\"one\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n"
      "\"two\",\"Comparison\",5,3,2,2,2,2,\"10\",\"99\",\"10\",\"99\",\"10\",\"99\",\"10\","
      "\"99\"\r\n");
}

// A last line without a line end gets CR LF first, so the new record starts on its own line.
TEST_F(DataFile, AppendNeverJoinsALastLineWithoutLineEnd) {
  const std::string first = EncodeFormatLine(MakeFormat("first"));
  t.disk.WriteAll(kFormatFileName, first);
  AppendFormat(m, MakeFormat("second"));
  EXPECT_EQ(Read(), first + "\r\n" + Line(MakeFormat("second")));
}

// A file cut after the CR of its last line end still reads as a well-formed line without the CR.
// The append supplies only the LF, leaving no blank line between the two records.
TEST_F(DataFile, AppendCompletesALineEndCutAfterItsCR) {
  const std::string first = EncodeFormatLine(MakeFormat("first"));
  t.disk.WriteAll(kFormatFileName, first + "\r");
  auto file = m.disk.Open(kFormatFileName, FileMode::kRead);
  const FormatRecord record = ReadFormatRecord(*file);
  file->Close();
  EXPECT_TRUE(record.wellFormed);
  EXPECT_EQ(record.line, first);
  AppendFormat(m, MakeFormat("second"));
  EXPECT_EQ(Read(), first + "\r\n" + Line(MakeFormat("second")));
  EXPECT_TRUE(FindFormat(m, "second"));
}

// With no record matched, the data file keeps its bytes and no scratch file is left on the disk.
TEST_F(DataFile, RewriteWithoutTargetIsByteIdentical) {
  const std::string bytes = Fixture("kalvor2_three.dat");
  t.disk.WriteAll(kFormatFileName, bytes);
  RewriteRule rule;
  rule.kind = RewriteRule::Kind::kDelete;
  rule.name = "nobody";
  RewriteFormatFile(m, rule);
  EXPECT_EQ(m.AbortFlag, AbortState::kNone);
  EXPECT_EQ(Read(), bytes);
  EXPECT_FALSE(t.disk.Exists(kScratchFileName));
}

TEST_F(DataFile, ReadingTellsHowEachLineEnded) {
  const std::string a = EncodeFormatLine(MakeFormat("a"));
  // The four lines end in CR LF, LF alone, CR CR LF and nothing. Only the last CR joins the line
  // end, so the third line keeps one CR as its own byte.
  t.disk.WriteAll(kFormatFileName, a + "\r\n" + a + "\n" + a + "\r\r\n" + a);
  auto file = m.disk.Open(kFormatFileName, FileMode::kRead);
  const std::string ends[] = {"\r\n", "\n", "\r\n", ""};
  const std::string lines[] = {a, a, a + "\r", a};
  for (int i = 0; i < 4; ++i) {
    ASSERT_FALSE(file->AtEnd());
    const FormatRecord record = ReadFormatRecord(*file);
    EXPECT_EQ(record.line, lines[i]);
    EXPECT_EQ(record.lineEnd, ends[i]);
  }
  EXPECT_TRUE(file->AtEnd());
}

TEST_F(DataFile, RewriteKeepsEveryLineItDoesNotTarget) {
  // Lines another program wrote survive with their own line ends; only a
  // missing last line end is supplied.
  const std::string bytes = Fixture("kalvor2_malformed.dat") + "\n" +
                            EncodeFormatLine(MakeFormat("unix")) + "\n" + "\r\r\n";
  t.disk.WriteAll(kFormatFileName, bytes);
  RewriteRule rule;
  rule.kind = RewriteRule::Kind::kDelete;
  rule.name = "WEEK 3";
  RewriteFormatFile(m, rule);
  // WEEK 3 is the fixture's first line, so the result is everything after its first CR LF. The
  // LF-only line and the CR CR LF line survive as written.
  EXPECT_EQ(Read(), bytes.substr(bytes.find("\r\n") + 2));

  // With no target the copy is the file itself.
  const std::string open = bytes + "\"last\"";
  t.disk.WriteAll(kFormatFileName, open);
  rule.name = "nobody";
  RewriteFormatFile(m, rule);
  // Even with no target, the copy adds the missing CR LF after "last".
  EXPECT_EQ(Read(), open + "\r\n");
}

// Deleting the last record still leaves the data file in place, holding zero bytes.
TEST_F(DataFile, DeletingTheOnlyRecordLeavesAnEmptyFile) {
  t.disk.WriteAll(kFormatFileName, FileOf({"only"}));
  RewriteRule rule;
  rule.kind = RewriteRule::Kind::kDelete;
  rule.name = "only";
  RewriteFormatFile(m, rule);
  EXPECT_TRUE(t.disk.Exists(kFormatFileName));
  EXPECT_EQ(Read(), "");
}

TEST_F(DataFile, RenameKeepsThePlaceInTheFile) {
  t.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
  RewriteRule rule;
  rule.kind = RewriteRule::Kind::kRename;
  rule.name = "b";
  rule.newName = "B2";
  RewriteFormatFile(m, rule);
  EXPECT_EQ(
      Read(),
      "\"a\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n"
      "\"B2\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n"
      "\"c\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n");
}

// The fixture holds WEEK 3, halves and "Mixed, it's" in that order.
TEST_F(DataFile, SortsTheThreeFormatFileByTypeAndByName) {
  t.disk.WriteAll(kFormatFileName, Fixture("kalvor2_three.dat"));
  const std::string week3 =
      "\"WEEK 3\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n";
  const std::string halves =
      "\"halves\",\"Subtraction\",3,10,1,1,1,1,\" 2\",\"9\",\"1\",\" "
      "8\",\"2\",\"2\",\"2\",\"2\"\r\n";
  const std::string mixed =
      "\"Mixed, "
      "it's\",\"Comparison\",5,3,2,2,2,2,\"10\",\"99\",\"10\",\"99\",\"10\",\"99\",\"10\","
      "\"99\"\r\n";
  ASSERT_EQ(Read(), week3 + halves + mixed);
  SortFormatFile(m, SortKey::kType);  // A, C, S
  EXPECT_EQ(Read(), week3 + mixed + halves);
  // 'M' (77) sorts before 'W' (87), which sorts before 'h' (104), so Mixed comes first, then WEEK
  // 3, then halves.
  SortFormatFile(m, SortKey::kName);  // byte order: capitals first
  EXPECT_EQ(Read(), mixed + week3 + halves);
}

// Every guarded step of a rewrite, abandoned with Esc in its dialog, leaves
// the data file exactly as it was; repeating the step finishes the rewrite.
struct StepCase {
  DiskOp op;
  // Narrows the failure to the data file's ("KALVOR2") or the scratch file's ("TEMP") calls. An
  // empty value leaves it open to any file.
  std::string file;
  // The cases with 2 let the failure land on a read or a write later than the first.
  int skip;
};
const StepCase kRewriteSteps[] = {
    {DiskOp::kOpen, "KALVOR2", 0}, {DiskOp::kOpen, "TEMP", 0},     {DiskOp::kReadLine, "", 0},
    {DiskOp::kReadLine, "", 2},    {DiskOp::kWrite, "", 0},        {DiskOp::kWrite, "", 2},
    {DiskOp::kSync, "", 0},        {DiskOp::kClose, "KALVOR2", 0}, {DiskOp::kClose, "TEMP", 0},
    {DiskOp::kRename, "", 0},
};

TEST_F(DataFile, AbandonedRewriteStepLeavesTheOldFile) {
  const std::string before = FileOf({"a", "b", "c", "d"});
  // Each run uses a fresh TestMachine, so no failure or data carries over from the run before.
  for (const auto& step : kRewriteSteps) {
    for (bool retry : {false, true}) {
      TestMachine fresh;
      fresh.disk.WriteAll(kFormatFileName, before);
      fresh.disk.FailOn(step.op, failure_code::kDiskFull, 1, step.skip, step.file);
      // Esc abandons the step, and any other key repeats it. An empty keyboard afterwards shows
      // the one dialog took the one key.
      fresh.keyboard.Press(retry ? "x" : key::kEsc);
      RewriteRule rule;
      rule.kind = RewriteRule::Kind::kDelete;
      rule.name = "b";
      RewriteFormatFile(fresh.m, rule);
      const std::string after = fresh.disk.ReadAll(kFormatFileName);
      EXPECT_EQ(after, retry ? FileOf({"a", "c", "d"}) : before)
          << static_cast<int>(step.op) << " " << step.file << " " << step.skip;
      EXPECT_EQ(fresh.m.AbortFlag, retry ? AbortState::kNone : AbortState::kAbandoned);
      EXPECT_TRUE(fresh.keyboard.Empty());
    }
  }
}

TEST_F(DataFile, AbandonedSortStepLeavesTheOldFile) {
  // The names start in reverse order, so a finished sort can be told apart from the untouched
  // file.
  const std::string before = FileOf({"d", "c", "b", "a"});
  for (const auto& step : kRewriteSteps) {
    for (bool retry : {false, true}) {
      TestMachine fresh;
      fresh.disk.WriteAll(kFormatFileName, before);
      fresh.disk.FailOn(step.op, failure_code::kPermissionDenied, 1, step.skip, step.file);
      fresh.keyboard.Press(retry ? "x" : key::kEsc);
      SortFormatFile(fresh.m, SortKey::kName);
      EXPECT_EQ(fresh.disk.ReadAll(kFormatFileName), retry ? FileOf({"a", "b", "c", "d"}) : before)
          << static_cast<int>(step.op) << " " << step.file << " " << step.skip;
    }
  }
}

TEST_F(DataFile, AbandonedAppendStepWritesNothing) {
  const std::string before = FileOf({"a"});
  // The append first reads the file through to learn how its last line ends.
  const StepCase steps[] = {{DiskOp::kOpen, "", 0},     {DiskOp::kOpen, "", 1},
                            {DiskOp::kReadLine, "", 0}, {DiskOp::kClose, "", 0},
                            {DiskOp::kWrite, "", 0},    {DiskOp::kClose, "", 1}};
  for (const auto& step : steps) {
    TestMachine fresh;
    fresh.disk.WriteAll(kFormatFileName, before);
    fresh.disk.FailOn(step.op, failure_code::kDiskFull, 1, step.skip);
    fresh.keyboard.Press(key::kEsc);
    AppendFormat(fresh.m, MakeFormat("b"));
    const std::string after = fresh.disk.ReadAll(kFormatFileName);
    // The last close comes after the record was written.
    const bool written = step.op == DiskOp::kClose && step.skip == 1;
    EXPECT_EQ(after, written ? FileOf({"a", "b"}) : before) << static_cast<int>(step.op);
    EXPECT_EQ(fresh.m.AbortFlag, AbortState::kAbandoned);
  }
}

// By name, the empty names at 1 and 3 come first, then "A" (4), then "b" at 0 before "b" at 2. By
// type, the order is Addition (1), Comparison (3), Division (2), Multiplication (4) and
// Subtraction (0).
TEST_F(DataFile, SortWritesEveryRecordOnce) {
  // Two records of one name and two without a name, as a file from elsewhere
  // may hold them: each is written exactly once, equal names in stored order.
  std::vector<std::string> lines = {EncodeFormatLine(MakeFormat("b", "Subtraction")),
                                    EncodeFormatLine(MakeFormat("", "Addition")),
                                    EncodeFormatLine(MakeFormat("b", "Division")),
                                    EncodeFormatLine(MakeFormat("", "Comparison")),
                                    EncodeFormatLine(MakeFormat("A", "Multiplication"))};
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  t.disk.WriteAll(kFormatFileName, bytes);
  SortFormatFile(m, SortKey::kName);
  EXPECT_EQ(LinesOf(Read()),
            (std::vector<std::string>{lines[1], lines[3], lines[4], lines[0], lines[2]}));
  SortFormatFile(m, SortKey::kType);
  EXPECT_EQ(LinesOf(Read()),
            (std::vector<std::string>{lines[1], lines[3], lines[2], lines[4], lines[0]}));
}

TEST_F(DataFile, NameSortOfASortedFileTouchesNothing) {
  t.disk.WriteAll(kFormatFileName, FileOf({"A1", "B", "b"}));
  SortFormatFile(m, SortKey::kName);
  // A name sort that finds the file already in order neither writes nor renames.
  EXPECT_EQ(t.disk.calls[DiskOp::kRename], 0);
  EXPECT_EQ(t.disk.calls[DiskOp::kWrite], 0);
  SortFormatFile(m, SortKey::kType);
  // The calls counts add up across both sorts. The type sort of three Addition records renames
  // once even though the order stays the same.
  EXPECT_EQ(t.disk.calls[DiskOp::kRename], 1);
  EXPECT_EQ(Read(), FileOf({"A1", "B", "b"}));
}

TEST_F(DataFile, AVeryLongLineCostsNoOtherRecord) {
  // The unclosed quote makes this line's name the three million 'x' bytes, and 'x' sorts after
  // 'b', so the line ends up last.
  const std::string longLine = "\"" + std::string(3000000, 'x');  // an unclosed quote, too
  const std::string bytes = FileOf({"b"}) + longLine + "\r\n" + FileOf({"a"});
  t.disk.WriteAll(kFormatFileName, bytes);
  EXPECT_TRUE(FindFormat(m, "a"));
  SortFormatFile(m, SortKey::kName);
  EXPECT_EQ(Read(), FileOf({"a", "b"}) + longLine + "\r\n");
  RewriteRule rule;
  rule.kind = RewriteRule::Kind::kDelete;
  rule.name = "a";
  RewriteFormatFile(m, rule);
  EXPECT_EQ(Read(), FileOf({"b"}) + longLine + "\r\n");
}

TEST_F(DataFile, MalformedFileSortsWithoutLosingALine) {
  const std::string bytes = Fixture("kalvor2_malformed.dat");
  t.disk.WriteAll(kFormatFileName, bytes);
  std::vector<std::string> before = LinesOf(bytes);
  SortFormatFile(m, SortKey::kName);
  std::vector<std::string> after = LinesOf(Read());
  // Both line lists are sorted before the comparison, so the check covers only that no line was
  // lost or added, not their order.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

}  // namespace
