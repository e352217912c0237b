// Line entry: echoed typing at the cursor, ended by Enter.
#pragma once

#include <string>
#include <string_view>

struct Machine;

// The plain form: returns the typed line unchanged. Backspace edits; the
// entry ends at the right edge of the screen, or after maxLength characters
// when a field narrower than that is given (0: no field of its own).
std::string LineEntry(Machine& m, int maxLength = 0);
// The prompted form for a text item: writes the prompt, then "? " unless
// questionMark is false, and returns the line without its outer blanks.
std::string InputText(Machine& m, std::string_view prompt, bool questionMark = true);
// The prompted form for a number: a line that is not a number gets "Redo from
// start" on the row below and the entry is taken again in its place.
double InputNumber(Machine& m, std::string_view prompt, bool questionMark = true);
