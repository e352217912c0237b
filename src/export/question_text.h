// How a question and its working read on the learning platform: the
// question text and the general feedback as HTML, the fractions either in
// TeX, which Moodle's MathJax filter (on by default) typesets as stacked
// fractions, or in the slash form of the printed sheet. The pupil's answer
// is typed in the slash form either way ("7/8", "1 5/12").
#pragma once

#include <string>
#include <string_view>

#include "export/quiz_questions.h"
#include "problems/worked_solution.h"

// "&", "<" and ">" as HTML entities, for a text whose format is HTML.
std::string HtmlEscaped(std::string_view text);

// One step of the working as math: "\frac{3}{7} + \frac{1}{8}" in TeX,
// "3/7 + 1/8" as text (UTF-8 signs: × and ÷). Not yet HTML.
std::string MathOf(const Step& step, MathStyle math);

// The question as the pupil reads it, HTML without its paragraph: "Work out
// \(\frac{3}{7} + \frac{1}{8}\). Write the answer ..." or, for "Comparison",
// which sign goes between the two fractions.
std::string QuestionHtml(ProblemType type, const QuizQuestion& question, MathStyle math,
                         const JobLook& form = {});

// The working of the question as the worked key gives it, HTML without its
// paragraph, shown to the pupil after the attempt: "\(\frac{1}{2} +
// \frac{2}{3} = \frac{3}{6} + \frac{4}{6} = \frac{7}{6} = 1\frac{1}{6}\)".
std::string FeedbackHtml(ProblemType type, const QuizQuestion& question, MathStyle math,
                         const JobLook& form = {});

// The name of question k (from 1) as the question bank stores it: "NAME 7",
// with "&", "<" and ">" as entities, because the bank strips tags from a name
// and shows the entities as the characters.
std::string BankName(const Quiz& quiz, std::size_t k);

// The category path below the course's default category as both importers
// take it: each name between the slashes with "&", "<" and ">" as entities,
// for the same reason.
std::string BankCategory(std::string_view path);
