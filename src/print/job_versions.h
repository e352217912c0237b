// The versions a job prints: an ordinary job is one version without a code,
// a class set one per code. The class set draws them and the modern job
// typesets them, so they stand apart from both.
#pragma once

#include <string>

#include "records/problem_set.h"

// Where the answer pages stand: behind each version's worksheets (each
// version then starting on a sheet of its own), or all after all the
// worksheets, so that the pupils' part can be handed out as it comes.
enum class KeysPlace { kAfter, kEnd };

struct ClassVersion {
  std::string code;
  ProblemSet problems;  // drawn from the seed its code stands for
};
