// Worked answers on the classic answer pages: one line per problem, numbered
// in reading order per worksheet page, the working written out in the slash
// form the worksheet itself uses ("1 1/2", "x", the division sign), each step
// joined to the next by " = ".
#pragma once

#include <string>
#include <vector>

#include "problems/worked_solution.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
class PrinterStream;
struct PrintOrigin;

// One term or one step in the slash form: "3/2", "2 1/6", "(2 x 3)/(3 x 4)",
// "?/6", the signs as the worksheet prints them.
std::string ClassicTerm(const Term& term);
std::string ClassicStep(const Step& step);

// The working of one problem as one line of text, without its number:
// "1 1/2 + 2/3 = 3/2 + 2/3 = 9/6 + 4/6 = 13/6 = 2 1/6",
// "2/3 ? 3/5:  10/15 > 9/15,  so 2/3 > 3/5". Held as the pieces between the
// " = " that join one step to the next, the only places where the line may
// break.
std::vector<std::string> ClassicWorkedPieces(const WorkedSolution& solution);
std::string ClassicWorkedText(const WorkedSolution& solution);

// The numbered line of problem `number` as printed lines of at most 79
// characters: the pieces joined by " = ", broken only there, the lines after
// the first indented.
std::vector<std::string> WorkedAnswerLines(int number, const std::vector<std::string>& pieces);

// The printed lines of the worked answers of one worksheet page (1 to 5),
// problem by problem in reading order.
std::vector<std::vector<std::string>> WorkedAnswerPage(const WorksheetFormat& format,
                                                       const ProblemSet& problems, int page,
                                                       const JobLook& form);

// The worked answer pages: for each worksheet page the answer header with
// its page label and then its problems, on as many 66-line pages as they
// need, a problem never split between two. Returns false when the user gave
// up a printer step.
bool PrintWorkedAnswerPages(Machine& m, PrinterStream& out, const WorksheetFormat& format,
                            const ProblemSet& problems, const PrintOrigin& origin,
                            const JobLook& form, const std::string& versionCode = {});
