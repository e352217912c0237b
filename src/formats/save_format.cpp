#include "formats/save_format.h"

#include "machine.h"

void SaveFormat(Machine&, const WorksheetFormat&) {}
