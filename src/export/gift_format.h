// GIFT, the plain-text question format that Moodle imports (Question bank,
// Import, "GIFT format"). Written after Moodle's own importer
// (question/format/gift/format.php, qformat_gift::readquestion and
// escapedchar_pre) and its documentation page "GIFT format" on
// docs.moodle.org:
// - a question is "::name::[html]text{answers}", questions are separated by
//   a blank line, and a line starting with "//" is a comment;
// - the importer reads "\~ \= \# \{ \} \:" as the plain characters and "\\"
//   as one backslash, and cuts answers at every other "~", "=", "#", "{", "}"
//   and a name at "::", so each of them is escaped wherever text is written;
// - a short-answer question takes "=answer" for every answer with full marks,
//   compared with the pupil's answer as text (blanks at either end dropped);
// - a multiple-choice question marks its one right answer "=" and the wrong
//   ones "~"; its answers take the format of the question text, so "<" and
//   ">" go out as the HTML entities of an [html] text;
// - "####" after the answers, inside the braces, starts the general
//   feedback, in the format of the question text;
// - a paragraph "$CATEGORY: PATH" puts the questions after it into that
//   category; it is read before any escape is undone, so only "\\" is
//   written for a backslash there, and nothing else is escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/quiz_questions.h"

// The text with the GIFT control characters (~ = # { } :) and the backslash
// escaped by a backslash, as the importer reads them back.
std::string GiftEscaped(std::string_view text);

// The whole file, UTF-8: a comment naming the format and the seed, the
// category when the quiz has one, then one question per problem.
std::string GiftText(const Quiz& quiz);

// A review of several formats in one file: a comment with the code of
// its sheet, then each quiz in turn, each under its own category.
std::string GiftReviewText(const std::vector<Quiz>& quizzes, const std::string& code);
