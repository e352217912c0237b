/*
 * Writes quizzes as GIFT text. GiftEscaped protects each piece of name, question, answer and
 * feedback text, and GiftQuestions builds the optional category paragraph and one brace-enclosed
 * question per problem. GiftText and GiftReviewText put a comment header above one quiz's
 * questions or several quizzes' questions.
 */
#include "export/gift_format.h"

#include "export/question_text.h"
#include "screen/shown_text.h"

// For example, a=b{c} becomes a\=b\{c\}; a line feed becomes the two characters backslash and n,
// and a carriage return is dropped.
std::string GiftEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\':
      case '~':
      case '=':
      case '#':
      case '{':
      case '}':
      case ':':
        escaped += '\\';
        escaped += c;
        break;
      // A question is one paragraph of the file: a line end would end it.
      case '\n': escaped += "\\n"; break;
      case '\r': break;
      default: escaped += c;
    }
  }
  return escaped;
}

namespace {

// The category line when the quiz has one, then its questions.
std::string GiftQuestions(const Quiz& quiz) {
  std::string text;
  if (!quiz.category.empty()) {
    std::string path;
    for (const char c : BankCategory(quiz.category)) path += c == '\\' ? "\\\\" : std::string(1, c);
    // The leading line feed leaves a blank line before the category, as "\n::" does before each
    // question, and that blank line is what separates the paragraphs.
    text += "\n$CATEGORY: " + path + "\n";
  }
  // Questions are named by their number counted from 1, while the vector is read from 0.
  for (std::size_t k = 1; k <= quiz.questions.size(); ++k) {
    const QuizQuestion& question = quiz.questions[k - 1];
    text += "\n::" + GiftEscaped(BankName(quiz, k)) + "::[html]" +
            GiftEscaped(QuestionHtml(quiz.type, question, quiz.math, quiz.form)) + " {\n";
    if (quiz.type == ProblemType::kComparison) {
      for (const ComparisonChoice& choice : ComparisonChoices(question)) {
        // The sign is HTML-escaped first, so "<" becomes "&lt;", and only then GIFT-escaped.
        text += std::string("\t") + (choice.right ? "=" : "~") +
                GiftEscaped(HtmlEscaped(choice.sign)) + "\n";
      }
    } else {
      for (const std::string& answer : AcceptedAnswers(question, quiz.form)) {
        text += "\t=" + GiftEscaped(answer) + "\n";
      }
    }
    text += "\t####" + GiftEscaped(FeedbackHtml(quiz.type, question, quiz.math, quiz.form)) + "\n";
    text += "}\n";
  }
  return text;
}

}  // namespace

std::string GiftText(const Quiz& quiz) {
  const std::size_t count = quiz.questions.size();
  return "// KALVORINE 2: " + std::to_string(count) + (count == 1 ? " question" : " questions") +
         " from the format \"" + ForDocument(quiz.title) + "\", seed " + std::to_string(quiz.seed) +
         "\n" + GiftQuestions(quiz);
}

std::string GiftReviewText(const std::vector<Quiz>& quizzes, const std::string& code) {
  std::string text = "// KALVORINE 2: a review of " + std::to_string(quizzes.size()) +
                     (quizzes.size() == 1 ? " format" : " formats") + ", code " + code + "\n";
  for (const Quiz& quiz : quizzes) text += GiftQuestions(quiz);
  return text;
}
