#include "generate/generate_problems.h"

#include "machine.h"

void GenerateProblems(Machine&, const WorksheetFormat&, std::int16_t) {}
