#include "utilities/printer_control.h"

#include "machine.h"

void PrinterControl(Machine&, std::int16_t) {}
