#include "export/gift_format.h"

#include "export/question_text.h"
#include "screen/shown_text.h"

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

std::string GiftText(const Quiz& quiz) {
  std::string text = "// KALVORINE 2: " + std::to_string(quiz.questions.size()) +
                     " questions from the format \"" + ForDocument(quiz.title) + "\", seed " +
                     std::to_string(quiz.seed) + "\n";
  if (!quiz.category.empty()) {
    std::string path;
    for (const char c : BankCategory(quiz.category)) path += c == '\\' ? "\\\\" : std::string(1, c);
    text += "\n$CATEGORY: " + path + "\n";
  }
  for (std::size_t k = 1; k <= quiz.questions.size(); ++k) {
    const QuizQuestion& question = quiz.questions[k - 1];
    text += "\n::" + GiftEscaped(BankName(quiz, k)) + "::[html]" +
            GiftEscaped(QuestionHtml(quiz.type, question, quiz.math)) + " {\n";
    if (quiz.type == ProblemType::kComparison) {
      for (const ComparisonChoice& choice : ComparisonChoices(question)) {
        text += std::string("\t") + (choice.right ? "=" : "~") +
                GiftEscaped(HtmlEscaped(choice.sign)) + "\n";
      }
    } else {
      for (const std::string& answer : AcceptedAnswers(question)) {
        text += "\t=" + GiftEscaped(answer) + "\n";
      }
    }
    text += "\t####" + GiftEscaped(FeedbackHtml(quiz.type, question, quiz.math)) + "\n";
    text += "}\n";
  }
  return text;
}
