// How the operating system's errors become the PC failure codes that the
// error dialogs know.
#pragma once

// For file operations.
int FileFailureCode(int error);
// For the printer port (a device or a file standing in for one).
int PrinterFailureCode(int error);
