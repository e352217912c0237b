// Moodle XML, the question format that Moodle imports and exports itself
// (Question bank, Import, "Moodle XML format"). Written after Moodle's own
// reader and writer (question/format/xml/format.php: import_headers,
// import_answer, import_shortanswer, import_multichoice, xml_escape) and
// the documentation page "Moodle XML format" on docs.moodle.org:
// - a <quiz> of <question type="..."> elements, each with <name>,
//   <questiontext format="html">, then the answers as
//   <answer fraction="100"> (full marks) or fraction="0";
// - a short-answer question compares the pupil's answer with each answer
//   text (blanks at either end dropped, case ignored with <usecase>0);
// - multiple-choice answers are HTML, so "<" is written "&lt;" inside;
// - <generalfeedback> is shown to the pupil after the attempt;
// - a <question type="category"> puts the questions after it into the
//   category of its path;
// - a text holding markup goes into a CDATA section, split where it holds
//   "]]>", as Moodle's own xml_escape does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/quiz_questions.h"

// The content of a <text> element: the text itself, or a CDATA section
// when it holds a character XML treats as markup ("&", "<", ">", quotes).
std::string XmlTextContent(std::string_view text);

// The whole document, UTF-8, one <question> per problem.
std::string MoodleXmlText(const Quiz& quiz);

// A review of several formats in one document: each quiz in turn, each
// under its own category.
std::string MoodleXmlReviewText(const std::vector<Quiz>& quizzes, const std::string& code);
