#include "app/program.h"

#include "machine.h"

void RunProgram(Machine&) {}
