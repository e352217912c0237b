#include "print/print_worksheets.h"

#include "machine.h"

void PrintWorksheets(Machine&, const WorksheetFormat&, const ProblemSet&, std::int16_t) {}
