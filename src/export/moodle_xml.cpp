/*
 * Writes quizzes as Moodle XML. XmlQuestions turns each quiz into an optional category question
 * followed by one question per problem: multichoice for comparisons, shortanswer otherwise.
 * MoodleXmlText and MoodleXmlReviewText wrap one quiz or several in a single quiz element under
 * the XML declaration. All text goes through XmlTextContent, so question and feedback HTML can be
 * placed as it is.
 */
#include "export/moodle_xml.h"

#include "export/question_text.h"

std::string XmlTextContent(std::string_view text) {
  // Text with none of the five XML-special characters goes out unchanged; anything else is wrapped
  // whole in CDATA rather than entity-escaped.
  if (text.find_first_of("&<>\"'") == std::string_view::npos) return std::string(text);
  std::string content = "<![CDATA[";
  std::size_t from = 0;
  // A CDATA section cannot hold "]]>", so the text is split between its "]]" and ">"; for example
  // a]]>b gives <![CDATA[a]]]]><![CDATA[>b]]>.
  for (std::size_t end = text.find("]]>"); end != std::string_view::npos;
       end = text.find("]]>", from)) {
    // "]]" ends one section and ">" starts the next.
    content.append(text.substr(from, end + 2 - from));
    content += "]]><![CDATA[";
    from = end + 2;
  }
  content.append(text.substr(from));
  content += "]]>";
  return content;
}

namespace {
std::string TextElement(std::string_view text) {
  return "<text>" + XmlTextContent(text) + "</text>";
}

// Each answer carries an empty feedback element; its fraction is the mark in percent, 100 for a
// right answer and 0 for a wrong one.
std::string Answer(const std::string& fraction, const std::string& format, std::string_view text) {
  return "    <answer fraction=\"" + fraction + "\" format=\"" + format + "\">\n      " +
         TextElement(text) + "\n      <feedback format=\"html\"><text></text></feedback>\n" +
         "    </answer>\n";
}

// The category question when the quiz has one, then its questions.
std::string XmlQuestions(const Quiz& quiz) {
  std::string xml;
  if (!quiz.category.empty()) {
    xml += "  <question type=\"category\">\n    <category>" +
           TextElement(BankCategory(quiz.category)) + "</category>\n  </question>\n";
  }
  const bool comparison = quiz.type == ProblemType::kComparison;
  for (std::size_t k = 1; k <= quiz.questions.size(); ++k) {
    const QuizQuestion& question = quiz.questions[k - 1];
    xml +=
        std::string("  <question type=\"") + (comparison ? "multichoice" : "shortanswer") + "\">\n";
    xml += "    <name>" + TextElement(BankName(quiz, k)) + "</name>\n";
    xml += "    <questiontext format=\"html\">" +
           TextElement("<p>" + QuestionHtml(quiz.type, question, quiz.math, quiz.form) + "</p>") +
           "</questiontext>\n";
    xml += "    <generalfeedback format=\"html\">" +
           TextElement("<p>" + FeedbackHtml(quiz.type, question, quiz.math, quiz.form) + "</p>") +
           "</generalfeedback>\n";
    xml += "    <defaultgrade>1</defaultgrade>\n";
    xml += "    <penalty>0.3333333</penalty>\n";
    xml += "    <hidden>0</hidden>\n";
    if (comparison) {
      // The signs in the order < > =, unshuffled and unnumbered: each is
      // itself the choice.
      xml += "    <single>true</single>\n";
      xml += "    <shuffleanswers>false</shuffleanswers>\n";
      xml += "    <answernumbering>none</answernumbering>\n";
      for (const ComparisonChoice& choice : ComparisonChoices(question)) {
        // The sign is HTML-escaped because this answer's format is html.
        xml += Answer(choice.right ? "100" : "0", "html", HtmlEscaped(choice.sign));
      }
    } else {
      xml += "    <usecase>0</usecase>\n";
      for (const std::string& answer : AcceptedAnswers(question, quiz.form)) {
        // Every accepted form of the answer gets full marks.
        xml += Answer("100", "moodle_auto_format", answer);
      }
    }
    xml += "  </question>\n";
  }
  return xml;
}

std::string XmlHead() { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"; }

}  // namespace

std::string MoodleXmlText(const Quiz& quiz) {
  // No name in the comment: a comment may not hold "--", a name may.
  return XmlHead() + "<!-- KALVORINE 2: " + std::to_string(quiz.questions.size()) +
         " questions, seed " + std::to_string(quiz.seed) + " -->\n" + XmlQuestions(quiz) +
         "</quiz>\n";
}

// One header covers all the quizzes, then each quiz's category and questions follow in turn inside
// a single quiz element.
std::string MoodleXmlReviewText(const std::vector<Quiz>& quizzes, const std::string& code) {
  std::string xml = XmlHead() + "<!-- KALVORINE 2: a review of " + std::to_string(quizzes.size()) +
                    " formats, code " + code + " -->\n";
  for (const Quiz& quiz : quizzes) xml += XmlQuestions(quiz);
  return xml + "</quiz>\n";
}
