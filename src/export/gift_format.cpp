#include "export/gift_format.h"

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

std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string GiftText(const Quiz& quiz) {
  std::string text = "// KALVORINE 2: " + std::to_string(quiz.questions.size()) +
                     " questions from the format \"" + ForDocument(quiz.title) + "\", seed " +
                     std::to_string(quiz.seed) + "\n";
  for (std::size_t k = 1; k <= quiz.questions.size(); ++k) {
    const QuizQuestion& question = quiz.questions[k - 1];
    text += "\n::" + GiftEscaped(QuestionName(quiz, k)) + "::[html]" +
            GiftEscaped(HtmlEscaped(QuestionText(quiz.type, question))) + " {\n";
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
    text += "}\n";
  }
  return text;
}
