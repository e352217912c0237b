// Export to a learning platform: the escaping of both formats, files that
// Moodle's importers read back to the same names and answers, answers
// checked against arithmetic done here, and the same file for the same seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "export/gift_format.h"
#include "export/moodle_xml.h"
#include "export/question_text.h"
#include "export/quiz_questions.h"
#include "problems/job_problems.h"
#include "problems/problem_core.h"
#include "testkit/exact_answer.h"
#include "testkit/format_builder.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace {

// A name of every character the name entry takes that either format treats
// specially, and a CDATA end.
const std::string kAwkwardName = "A:B=C#D{E}F~G\\H<I>&J]]>K--L";
// The same as the question bank must store it, so that it shows as written.
const std::string kAwkwardStored = "A:B=C#D{E}F~G\\H&lt;I&gt;&amp;J]]&gt;K--L";

// Draws count questions from a 3 by 3 format of the given type and name with the given seed; the
// math style and category pass through as given and the look is left at its default.
Quiz MakeQuiz(const std::string& type, std::size_t count, std::uint64_t seed,
              const std::string& name = "WEEK 3", MathStyle math = MathStyle::kText,
              const std::string& category = {}) {
  const WorksheetFormat format = MakeFormat({.name = name, .type = type, .across = 3, .down = 3});
  // A new local TestRandom per quiz, with the seed handed to DrawQuizQuestions, so no generator
  // state carries over from an earlier quiz.
  TestRandom random;
  Quiz quiz{name,     ParseProblemType(type),
            seed,     DrawQuizQuestions(format, count, seed, random),
            math,     category,
            JobLook{}};
  return quiz;
}

// The exact value of the problem, by the test kit's own arithmetic.
ExactValue ExactAnswer(const std::string& type, const DrawnProblem& p) {
  // ExactValueOf takes each fraction's numerator and denominator together, n1, d1, n2, d2, which
  // differs from the order of DrawnProblem's fields (see QuestionOf).
  return ExactValueOf(type, p.n1, p.d1, p.n2, p.d2);
}

// The file as Moodle's GIFT importer takes it apart
// (qformat_gift::readquestion): paragraphs, comment lines dropped, escapes
// replaced by placeholders first, the name between "::", the answers
// between the first "{" and the first "}", split at "=" (short answer) or
// at "~" with "=" marking the right one (multiple choice).
struct GiftQuestion {
  // The name as Post leaves it, so entities written into the file stay as entities.
  std::string name;
  // Whatever stood between a leading "[" and the first "]" of the question text, such as html.
  std::string format;
  std::string text;
  std::vector<std::pair<char, std::string>> answers;  // '=' right, '~' wrong
  std::string feedback;                               // after "####"
  std::string category;                               // a "$CATEGORY:" paragraph
};

// Strips spaces, tabs and newlines from both ends but not carriage returns; an all-blank string
// gives "". For "  3/4\n" it gives "3/4".
std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // The next search starts after the inserted text, so a replacement that contains from is not
  // matched again: turning "a=b" into "a~=b" resumes at 1 + 2 = 3 and stops, where restarting at 1
  // would loop forever.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

// Each GIFT escape becomes a placeholder that kPlain maps back to the bare character; "\x01" and
// the digits are separate literals because a hex escape would otherwise swallow the digits after
// it.
const std::vector<std::pair<std::string, std::string>> kEscapes = {{"\\:",
                                                                    "\x01"
                                                                    "058"},
                                                                   {"\\#",
                                                                    "\x01"
                                                                    "035"},
                                                                   {"\\=",
                                                                    "\x01"
                                                                    "061"},
                                                                   {"\\{",
                                                                    "\x01"
                                                                    "123"},
                                                                   {"\\}",
                                                                    "\x01"
                                                                    "125"},
                                                                   {"\\~",
                                                                    "\x01"
                                                                    "126"},
                                                                   {"\\n",
                                                                    "\x01"
                                                                    "010"}};
// Undone only after the text has been split, so an escaped "=", "~", "{" or "}" never acts as a
// separator.
const std::vector<std::pair<std::string, std::string>> kPlain = {{"\x01"
                                                                  "058",
                                                                  ":"},
                                                                 {"\x01"
                                                                  "035",
                                                                  "#"},
                                                                 {"\x01"
                                                                  "061",
                                                                  "="},
                                                                 {"\x01"
                                                                  "123",
                                                                  "{"},
                                                                 {"\x01"
                                                                  "125",
                                                                  "}"},
                                                                 {"\x01"
                                                                  "126",
                                                                  "~"},
                                                                 {"\x01"
                                                                  "010",
                                                                  "\n"}};

// Turns placeholders back into their characters and trims; used for every part of a question but
// the category.
std::string Post(std::string s) {
  for (const auto& [placeholder, plain] : kPlain) s = ReplaceAll(s, placeholder, plain);
  return Trim(s);
}

std::vector<GiftQuestion> ReadGiftAsMoodleDoes(const std::string& file) {
  // Starts with one empty paragraph; runs of blank lines leave empty ones, which are skipped
  // below.
  std::vector<std::string> paragraphs(1);
  for (const std::string& line : SplitTextLines(file)) {
    if (Trim(line).empty()) {
      paragraphs.emplace_back();
    } else if (Trim(line).rfind("//", 0) != 0) {
      paragraphs.back() += line + "\n";
    }
  }
  std::vector<GiftQuestion> questions;
  for (std::string text : paragraphs) {
    text = Trim(text);
    if (text.empty()) continue;
    text = ReplaceAll(text, "\\\\", "\x02");
    for (const auto& [escape, placeholder] : kEscapes) text = ReplaceAll(text, escape, placeholder);
    text = ReplaceAll(text, "\x02", "\\");
    GiftQuestion q;
    if (text.rfind("$CATEGORY:", 0) == 0) {
      // Read as it stands: the placeholders are never undone here.
      q.category = Trim(text.substr(10));
      questions.push_back(q);
      continue;
    }
    // A question must open with "::", and its name runs to the next "::".
    EXPECT_EQ(text.rfind("::", 0), 0u) << text;
    const std::size_t nameEnd = text.find("::", 2);
    q.name = Post(text.substr(2, nameEnd - 2));
    text = Trim(text.substr(nameEnd + 2));
    const std::size_t open = text.find('{');
    // The first "}" must be the paragraph's last character, so an unescaped brace in the text or
    // answers shows as a failed check.
    const std::size_t close = text.find('}');
    EXPECT_NE(open, std::string::npos);
    EXPECT_EQ(close, text.size() - 1) << "the answers end the question";
    std::string answers = Trim(text.substr(open + 1, close - open - 1));
    // General feedback is whatever follows the last "####" inside the braces.
    if (const std::size_t feedback = answers.rfind("####"); feedback != std::string::npos) {
      q.feedback = Post(answers.substr(feedback + 4));
      answers = Trim(answers.substr(0, feedback));
    }
    std::string questionText = Trim(text.substr(0, open));
    // A bracketed prefix such as "[html]" is taken off the question text and kept as its format.
    if (questionText.rfind('[', 0) == 0) {
      q.format = questionText.substr(1, questionText.find(']') - 1);
      questionText = questionText.substr(questionText.find(']') + 1);
    }
    q.text = Post(questionText);
    // Any "~" marks multiple choice; each "=" then gets a "~" in front, so a split at "~" gives
    // one piece per choice with the right one still starting with "=". For "=&lt; ~&gt; ~\=" the
    // escaped "=" is already a placeholder, so the pieces are "", "=&lt; ", "&gt; " and the
    // placeholder, marked =, ~, ~ once the empty one is skipped.
    const bool multichoice = answers.find('~') != std::string::npos;
    if (multichoice) answers = ReplaceAll(answers, "=", "~=");
    std::size_t from = 0;
    std::vector<std::string> pieces;
    // Cuts at every separator; the last piece runs to the end, since npos as substr's length means
    // the rest. For "=5/6 =1 3/4" the pieces are "", "5/6 " and "1 3/4".
    for (std::size_t cut = answers.find(multichoice ? '~' : '=');;
         cut = answers.find(multichoice ? '~' : '=', from)) {
      pieces.push_back(answers.substr(from, cut == std::string::npos ? cut : cut - from));
      if (cut == std::string::npos) break;
      from = cut + 1;
    }
    for (const std::string& piece : pieces) {
      std::string answer = Trim(piece);
      // Empty pieces, such as the one before a leading separator, are not answers.
      if (answer.empty()) continue;
      char mark = '=';
      if (multichoice) {
        mark = answer[0] == '=' ? '=' : '~';
        if (answer[0] == '=') answer = answer.substr(1);
      }
      q.answers.emplace_back(mark, Post(answer));
    }
    questions.push_back(q);
  }
  return questions;
}

TEST(QuizExport, GiftEscapesEveryCharacterTheImporterReads) {
  // The backslash is doubled, so a\=b becomes a, two backslashes, then the escaped "="; a newline
  // is written as \n and a carriage return dropped; other characters, non-ASCII ones included,
  // pass unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"plain 3/4 + 1/2", "plain 3/4 + 1/2"},
      {"~", "\\~"},
      {"=", "\\="},
      {"#", "\\#"},
      {"{", "\\{"},
      {"}", "\\}"},
      {":", "\\:"},
      {"\\", "\\\\"},
      {"a\\=b", "a\\\\\\=b"},
      {"two\nlines\r", "two\\nlines"},
      {"\u00F7 stays", "\u00F7 stays"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(GiftEscaped(text), escaped) << text;
}

TEST(QuizExport, XmlTextGoesIntoCdataWhenItHoldsMarkup) {
  // Plain fractions go in as they are; anything with "<", "&" or an apostrophe goes into CDATA,
  // and a "]]>" is cut after its "]]" so the ">" opens the next section and no section holds the
  // terminator.
  const std::pair<std::string, std::string> cases[] = {
      {"5/6", "5/6"},
      {"1 3/4", "1 3/4"},
      {"<p>x</p>", "<![CDATA[<p>x</p>]]>"},
      {"&lt;", "<![CDATA[&lt;]]>"},
      {"a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>"},
      {"]]>]]>", "<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>"},
      {"it's", "<![CDATA[it's]]>"},
  };
  for (const auto& [text, content] : cases) EXPECT_EQ(XmlTextContent(text), content) << text;
}

TEST(QuizExport, AcceptedAnswersAreTheLowestTermsAndTheMixedNumber) {
  struct Case {
    std::int16_t n, d;
    std::vector<std::string> accepted;
  };
  // Lowest terms first, then the mixed number when improper, so 99/10 is also accepted as 9 9/10;
  // a whole number is accepted bare and over 1.
  const Case cases[] = {
      {5, 6, {"5/6"}},      {7, 4, {"7/4", "1 3/4"}}, {99, 10, {"99/10", "9 9/10"}},
      {2, 1, {"2", "2/1"}}, {1, 1, {"1", "1/1"}},
  };
  for (const Case& c : cases) {
    QuizQuestion q;
    q.answerNumerator = c.n;
    q.answerDenominator = c.d;
    EXPECT_EQ(AcceptedAnswers(q), c.accepted) << c.n << "/" << c.d;
  }
}

TEST(QuizExport, QuestionsAreTheProblemsOfThePrintJobInReadingOrder) {
  // A job of two pages, 3 across by 4 down, drawn as printing draws it.
  const WorksheetFormat format =
      MakeFormat({.name = "W", .type = "Subtraction", .across = 3, .down = 4});
  TestRandom printing;
  printing.Seed(77);
  ProblemSet set;
  DrawProblems(format, 2, printing, set);
  TestRandom exporting;
  // More than five pages' worth, so the stream has to go on past one job.
  const std::vector<QuizQuestion> questions = DrawQuizQuestions(format, 61, 77, exporting);
  ASSERT_EQ(questions.size(), 61u);
  // Questions follow reading order, column fastest, then row, then page: k = ((page − 1) × 4 + row
  // − 1) × 3 + column − 1, so page 2, row 1, column 1 is index 12.
  std::size_t k = 0;
  for (std::size_t page = 1; page <= 2; ++page) {
    for (std::size_t row = 1; row <= 4; ++row) {
      for (std::size_t column = 1; column <= 3; ++column, ++k) {
        const QuizQuestion& q = questions[k];
        SCOPED_TRACE("problem " + std::to_string(k + 1));
        // Tables 1 to 4 hold n1, n2, d1 and d2, tables 5 and 6 the answer's numerator and
        // denominator, each indexed from 1 by page, row and column.
        EXPECT_EQ(q.numbers.n1, set.tables[1][page][row][column]);
        EXPECT_EQ(q.numbers.n2, set.tables[2][page][row][column]);
        EXPECT_EQ(q.numbers.d1, set.tables[3][page][row][column]);
        EXPECT_EQ(q.numbers.d2, set.tables[4][page][row][column]);
        EXPECT_EQ(q.answerNumerator, set.tables[5][page][row][column]);
        EXPECT_EQ(q.answerDenominator, set.tables[6][page][row][column]);
      }
    }
  }
  // Past the fifth page the stream goes on as one long job would draw it.
  TestRandom longJob;
  longJob.Seed(77);
  DrawProblems(format, 5, longJob, set);
  // After the second call, page 1 of set is the long job's sixth page, whose first problem is
  // question 61 at index 60.
  DrawProblems(format, 1, longJob, set);
  EXPECT_EQ(questions[60].numbers.n1, set.tables[1][1][1][1]);
  EXPECT_EQ(questions[60].numbers.n2, set.tables[2][1][1][1]);
  EXPECT_EQ(questions[60].numbers.d1, set.tables[3][1][1][1]);
  EXPECT_EQ(questions[60].numbers.d2, set.tables[4][1][1][1]);
}

const char* const kTypes[] = {"Addition", "Subtraction", "Multiplication", "Division",
                              "Comparison"};

TEST(QuizExport, GiftReadsBackAsMoodleReadsItWithExactAnswers) {
  for (const std::string type : kTypes) {
    SCOPED_TRACE(type);
    // The awkward name puts every special character of both formats into each question's name.
    const Quiz quiz = MakeQuiz(type, 40, 2024, kAwkwardName);
    const std::string file = GiftText(quiz);
    const std::vector<GiftQuestion> read = ReadGiftAsMoodleDoes(file);
    ASSERT_EQ(read.size(), 40u);
    for (std::size_t k = 0; k < read.size(); ++k) {
      const GiftQuestion& q = read[k];
      const DrawnProblem& p = quiz.questions[k].numbers;
      // The name comes back with its tags and ampersand as entities and the GIFT specials plain,
      // then a space and the question's number counted from 1.
      EXPECT_EQ(q.name, kAwkwardStored + " " + std::to_string(k + 1));
      EXPECT_EQ(q.format, "html");
      const std::string first = std::to_string(p.n1) + "/" + std::to_string(p.d1);
      const std::string second = std::to_string(p.n2) + "/" + std::to_string(p.d2);
      if (type == "Comparison") {
        EXPECT_EQ(q.text, "Which sign goes between " + first + " and " + second + "?");
        const std::string relation = ExactComparison(p.n1, p.d1, p.n2, p.d2);
        // The sign is compared as the file stores it: "<" and ">" as entities, "=" as it is.
        const std::string sign = relation == "<" ? "&lt;" : (relation == ">" ? "&gt;" : relation);
        // Exactly one of the three choices, in the order <, >, =, is marked right: the exact
        // relation.
        const std::vector<std::pair<char, std::string>> choices = {
            {sign == "&lt;" ? '=' : '~', "&lt;"},
            {sign == "&gt;" ? '=' : '~', "&gt;"},
            {sign == "=" ? '=' : '~', "="}};
        EXPECT_EQ(q.answers, choices) << q.text;
        continue;
      }
      const std::string sign = type == "Addition"         ? "+"
                               : type == "Subtraction"    ? "-"
                               : type == "Multiplication" ? "\u00D7"
                                                          : "\u00F7";
      EXPECT_EQ(q.text, "Work out " + first + " " + sign + " " + second +
                            ". Write the answer as a fraction in lowest terms or as a mixed "
                            "number.");
      const auto exact = ExactAnswer(type, p);
      ASSERT_FALSE(q.answers.empty());
      for (const auto& [mark, answer] : q.answers) {
        EXPECT_EQ(mark, '=');
        EXPECT_EQ(ValueOfAnswer(answer), exact) << q.text << " accepts " << answer;
        EXPECT_TRUE(InLowestTerms(answer)) << answer;
      }
      // The fraction itself first; the mixed number too when it is improper.
      const std::size_t expected =
          exact.denominator == 1 ? 2 : (exact.numerator > exact.denominator ? 2 : 1);
      EXPECT_EQ(q.answers.size(), expected) << q.text;
    }
  }
}

// What python3's XML parser reads from the document: one line per question,
// "type|name|question text|fraction:answer;...|general feedback", or
// "category|path".
std::string ParsedByPython(const std::string& document, bool& parsed) {
  // The document and script go to the temp directory under the process id, so test processes
  // running side by side do not share files.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kv_export_" + std::to_string(::getpid()) + ".xml");
  std::ofstream(file, std::ios::binary) << document;
  // ElementTree undoes entities and CDATA sections, so each field shows the text content itself;
  // lines go to the byte buffer as UTF-8, which bypasses stdout's own encoding for × and ÷.
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "assert root.tag == 'quiz', root.tag\n"
      "for q in root:\n"
      "  if q.get('type') == 'category':\n"
      "    sys.stdout.buffer.write(('category|%s\\n' % q.findtext('category/text')).encode())\n"
      "    continue\n"
      "  answers = ';'.join(a.get('fraction') + ':' + a.findtext('text') for a in "
      "q.findall('answer'))\n"
      "  sys.stdout.buffer.write(('%s|%s|%s|%s|%s\\n' % (q.get('type'), q.findtext('name/text'),"
      " q.findtext('questiontext/text'), answers, q.findtext('generalfeedback/text')))"
      ".encode('utf-8'))\n";
  const std::filesystem::path scriptFile = file.string() + ".py";
  std::ofstream(scriptFile) << script;
  // stderr is merged and "rc=$?" appended, so the exit status arrives after the output.
  const std::string output = CommandOutput("python3 " + scriptFile.string() + " " + file.string() +
                                           " 2>&1; echo \"rc=$?\"");
  std::filesystem::remove(file);
  std::filesystem::remove(scriptFile);
  // Parsed only when the output ends in "rc=0\n"; on failure the whole output, Python's error
  // included, is returned for the message.
  parsed = output.size() >= 5 && output.substr(output.size() - 5) == "rc=0\n";
  return parsed ? output.substr(0, output.size() - 5) : output;
}

TEST(QuizExport, MoodleXmlIsWellFormedWithOneQuestionPerProblem) {
  if (CommandOutput("command -v python3").empty()) GTEST_SKIP() << "python3 not installed";
  for (const std::string type : kTypes) {
    SCOPED_TRACE(type);
    const Quiz quiz = MakeQuiz(type, 25, 99, kAwkwardName, MathStyle::kText, "Week <3> & 4");
    const std::string document = MoodleXmlText(quiz);
    bool parsed = false;
    const std::string lines = ParsedByPython(document, parsed);
    ASSERT_TRUE(parsed) << lines;
    const std::vector<std::string> rows = SplitTextLines(lines);
    ASSERT_GE(rows.size(), 26u);
    // The category's "<", ">" and "&" come back as entities, as in names, after the $course$/top/
    // prefix.
    EXPECT_EQ(rows[0], "category|$course$/top/Week &lt;3&gt; &amp; 4");
    for (std::size_t k = 0; k < 25; ++k) {
      const DrawnProblem& p = quiz.questions[k].numbers;
      const std::string name = kAwkwardStored + " " + std::to_string(k + 1);
      const std::string first = std::to_string(p.n1) + "/" + std::to_string(p.d1);
      const std::string second = std::to_string(p.n2) + "/" + std::to_string(p.d2);
      std::string expected;
      if (type == "Comparison") {
        const std::string relation = ExactComparison(p.n1, p.d1, p.n2, p.d2);
        // The right sign scores fraction 100 and the others 0, listed as <, >, =.
        expected = "multichoice|" + name + "|<p>Which sign goes between " + first + " and " +
                   second + "?</p>|" + (relation == "<" ? "100" : "0") + ":&lt;;" +
                   (relation == ">" ? "100" : "0") + ":&gt;;" + (relation == "=" ? "100" : "0") +
                   ":=";
      } else {
        const auto [n, d] = ExactAnswer(type, p);
        // For 7/4 this builds "100:7/4;100:1 3/4"; for 2/1 "100:2;100:2/1"; for 5/6 just
        // "100:5/6".
        std::string answers = "100:" + std::to_string(n) + (d == 1 ? "" : "/" + std::to_string(d));
        if (d == 1) answers += ";100:" + std::to_string(n) + "/1";
        if (d != 1 && n > d) {
          answers += ";100:" + std::to_string(n / d) + " " + std::to_string(n % d) + "/" +
                     std::to_string(d);
        }
        const std::string sign = type == "Addition"         ? "+"
                                 : type == "Subtraction"    ? "-"
                                 : type == "Multiplication" ? "\u00D7"
                                                            : "\u00F7";
        expected = "shortanswer|" + name + "|<p>Work out " + first + " " + sign + " " + second +
                   ". Write the answer as a fraction in lowest terms or as a mixed number.</p>|" +
                   answers;
      }
      // Every question ends with general feedback: the worked key in text style, in a paragraph.
      expected += "|<p>" + FeedbackHtml(quiz.type, quiz.questions[k], MathStyle::kText) + "</p>";
      EXPECT_EQ(rows[k + 1], expected);
    }
    EXPECT_EQ(rows.size(), 26u) << "the category, one <question> per problem and nothing else";
  }
}

QuizQuestion QuestionOf(std::int16_t n1, std::int16_t d1, std::int16_t n2, std::int16_t d2) {
  QuizQuestion q;
  // DrawnProblem's field order is n1, n2, d1, d2, so QuestionOf(3, 7, 1, 8) sets n1 = 3, d1 = 7,
  // n2 = 1, d2 = 8 and reads as 3/7 and 1/8.
  q.numbers = {n1, n2, d1, d2};
  return q;
}

TEST(QuizExport, QuestionTextWritesTheFractionsInTexOrAsOnTheSheet) {
  const std::string tail = ". Write the answer as a fraction in lowest terms or as a mixed number.";
  struct Case {
    const char* type;
    QuizQuestion question;
    MathStyle math;
    std::string html;
  };
  // TeX wraps each fraction, or the whole sum, in \( \) with \frac, \times and \div; text style
  // writes a/b with × and ÷. A comparison question has no instruction after it.
  const Case cases[] = {
      {"Addition", QuestionOf(3, 7, 1, 8), MathStyle::kTex,
       "Work out \\(\\frac{3}{7} + \\frac{1}{8}\\)" + tail},
      {"Subtraction", QuestionOf(5, 6, 1, 4), MathStyle::kTex,
       "Work out \\(\\frac{5}{6} - \\frac{1}{4}\\)" + tail},
      {"Multiplication", QuestionOf(2, 3, 3, 4), MathStyle::kTex,
       "Work out \\(\\frac{2}{3} \\times \\frac{3}{4}\\)" + tail},
      {"Division", QuestionOf(12, 25, 10, 11), MathStyle::kTex,
       "Work out \\(\\frac{12}{25} \\div \\frac{10}{11}\\)" + tail},
      {"Comparison", QuestionOf(2, 3, 3, 5), MathStyle::kTex,
       "Which sign goes between \\(\\frac{2}{3}\\) and \\(\\frac{3}{5}\\)?"},
      {"Addition", QuestionOf(3, 7, 1, 8), MathStyle::kText, "Work out 3/7 + 1/8" + tail},
      {"Multiplication", QuestionOf(2, 3, 3, 4), MathStyle::kText,
       "Work out 2/3 \u00D7 3/4" + tail},
      {"Division", QuestionOf(3, 4, 1, 2), MathStyle::kText, "Work out 3/4 \u00F7 1/2" + tail},
      {"Comparison", QuestionOf(2, 3, 3, 5), MathStyle::kText,
       "Which sign goes between 2/3 and 3/5?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestionHtml(ParseProblemType(c.type), c.question, c.math), c.html) << c.type;
  }
}

TEST(QuizExport, FeedbackIsTheWorkingOfTheWorkedKey) {
  struct Case {
    const char* type;
    QuizQuestion question;
    MathStyle math;
    std::string html;
  };
  const Case cases[] = {
      // Through the least common denominator, then the mixed number.
      {"Addition", QuestionOf(1, 2, 2, 3), MathStyle::kTex,
       "\\(\\frac{1}{2} + \\frac{2}{3} = \\frac{3}{6} + \\frac{4}{6} = \\frac{7}{6} = "
       "1\\frac{1}{6}\\)"},
      {"Addition", QuestionOf(1, 2, 2, 3), MathStyle::kText, "1/2 + 2/3 = 3/6 + 4/6 = 7/6 = 1 1/6"},
      // Products over one bar, then lowest terms.
      {"Multiplication", QuestionOf(2, 3, 3, 4), MathStyle::kTex,
       "\\(\\frac{2}{3} \\times \\frac{3}{4} = \\frac{2 \\times 3}{3 \\times 4} = \\frac{6}{12} "
       "= \\frac{1}{2}\\)"},
      {"Multiplication", QuestionOf(2, 3, 3, 4), MathStyle::kText,
       "2/3 \u00D7 3/4 = (2 \u00D7 3)/(3 \u00D7 4) = 6/12 = 1/2"},
      // By the reciprocal, to a whole number.
      {"Division", QuestionOf(3, 4, 3, 8), MathStyle::kTex,
       "\\(\\frac{3}{4} \\div \\frac{3}{8} = \\frac{3}{4} \\times \\frac{8}{3} = \\frac{3 \\times "
       "8}{4 \\times 3} = \\frac{24}{12} = 2\\)"},
      // Over the common denominator; the signs as HTML entities.
      {"Comparison", QuestionOf(2, 3, 3, 5), MathStyle::kTex,
       "\\(\\frac{2}{3} ? \\frac{3}{5}\\): \\(\\frac{10}{15} &gt; \\frac{9}{15}\\), so "
       "\\(\\frac{2}{3} &gt; \\frac{3}{5}\\)"},
      {"Comparison", QuestionOf(1, 4, 1, 3), MathStyle::kText,
       "1/4 ? 1/3: 3/12 &lt; 4/12, so 1/4 &lt; 1/3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeedbackHtml(ParseProblemType(c.type), c.question, c.math), c.html) << c.type;
  }
}

TEST(QuizExport, GiftKeepsTheTexAndTheWorkingAsMoodleReadsThem) {
  for (const std::string type : kTypes) {
    SCOPED_TRACE(type);
    // TeX style puts braces and backslashes into the GIFT text, which must be escaped to come back
    // unchanged.
    const Quiz quiz = MakeQuiz(type, 30, 404, "T", MathStyle::kTex);
    const std::vector<GiftQuestion> read = ReadGiftAsMoodleDoes(GiftText(quiz));
    ASSERT_EQ(read.size(), 30u);
    for (std::size_t k = 0; k < read.size(); ++k) {
      const QuizQuestion& question = quiz.questions[k];
      const DrawnProblem& p = question.numbers;
      // The fractions arrive as TeX, braces and backslashes whole.
      const std::string first =
          "\\(\\frac{" + std::to_string(p.n1) + "}{" + std::to_string(p.d1) + "}";
      EXPECT_NE(read[k].text.find(first), std::string::npos) << read[k].text;
      EXPECT_EQ(read[k].text, QuestionHtml(quiz.type, question, MathStyle::kTex));
      // The feedback after "####" must come back exactly as FeedbackHtml made it.
      EXPECT_EQ(read[k].feedback, FeedbackHtml(quiz.type, question, MathStyle::kTex));
      EXPECT_NE(read[k].feedback.find("\\frac{"), std::string::npos) << read[k].feedback;
    }
  }
}

TEST(QuizExport, NamesAndTheCategoryShowAsWrittenInTheQuestionBank) {
  const std::string path = "Fractions <b> & \\:{x}~=#/Week 3";
  // The name and path hold tags, an ampersand, quotes and every GIFT special character, and the
  // path has a "/" separator.
  const Quiz quiz = MakeQuiz("Addition", 2, 1, "x<y & z>'q'", MathStyle::kTex, path);
  const std::vector<GiftQuestion> read = ReadGiftAsMoodleDoes(GiftText(quiz));
  // One category paragraph, then the two questions.
  ASSERT_EQ(read.size(), 3u);
  // Written as it is read: the path's own backslash doubled, nothing else
  // escaped, the tags as entities.
  EXPECT_EQ(read[0].category, "$course$/top/Fractions &lt;b&gt; &amp; \\:{x}~=#/Week 3");
  EXPECT_EQ(read[1].name, "x&lt;y &amp; z&gt;'q' 1");
  EXPECT_EQ(read[2].name, "x&lt;y &amp; z&gt;'q' 2");
  // Without a path, no category.
  for (const GiftQuestion& q : ReadGiftAsMoodleDoes(GiftText(MakeQuiz("Addition", 2, 1)))) {
    EXPECT_TRUE(q.category.empty());
  }
}

TEST(QuizExport, TheSameSeedMakesTheSameFile) {
  for (const std::string type : kTypes) {
    // Two quizzes from seed 5 give identical files in both formats, and seed 6 gives a different
    // GIFT file.
    EXPECT_EQ(GiftText(MakeQuiz(type, 30, 5)), GiftText(MakeQuiz(type, 30, 5))) << type;
    EXPECT_EQ(MoodleXmlText(MakeQuiz(type, 30, 5)), MoodleXmlText(MakeQuiz(type, 30, 5))) << type;
    EXPECT_NE(GiftText(MakeQuiz(type, 30, 5)), GiftText(MakeQuiz(type, 30, 6))) << type;
  }
}
}  // namespace
