// An answer as text, the one way for every page and file that writes one:
// in lowest terms, a whole number as itself, a mixed number above 1, and a
// decimal where one is shown. The modern key, the last step of the worked
// answers and the export's accepted answers are all made here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// numerator/denominator (denominator not 0) in lowest terms, split as a
// mixed number: whole and rest/denominator, each without the sign.
struct AnswerParts {
  bool negative = false;
  std::int64_t numerator = 0;    // lowest terms
  std::int64_t denominator = 1;  // lowest terms, positive
  std::int64_t whole = 0;        // numerator / denominator
  std::int64_t rest = 0;         // numerator % denominator

  bool IsWhole() const { return rest == 0; }
  bool IsMixed() const { return whole != 0 && rest != 0; }
};
AnswerParts AnswerPartsOf(std::int64_t numerator, std::int64_t denominator);

// "0", "3/4", a whole number as itself ("3", never "3/1"), above 1 a mixed
// number ("2 1/6"); a negative value with its sign in front.
std::string AnswerText(std::int64_t numerator, std::int64_t denominator);

// The fraction in lowest terms, never mixed: "13/6"; a whole one as itself.
std::string LowestTermsText(std::int64_t numerator, std::int64_t denominator);

// Every way of writing the answer that earns full marks: the fraction in
// lowest terms, and for an improper one the mixed number ("13/6", "2 1/6");
// a whole answer as "2" and "2/1".
std::vector<std::string> AcceptedAnswers(std::int64_t numerator, std::int64_t denominator);

// The value to 4 decimal places, rounded half up, with a leading zero:
// "0.8333", "1.5580"; a value that the places hold exactly without the zeros
// at its end: "1.5", "0.0625", "2". exact tells which.
struct DecimalPlaces {
  std::string text;
  bool exact = false;
};
DecimalPlaces FourPlaces(std::int64_t numerator, std::int64_t denominator);
