// A print job in the modern page style: the same problems as the classic
// pages, typeset on the printer's canvas instead of sent as printer bytes.
#pragma once

#include <string>
#include <vector>

#include "print/job_versions.h"
#include "records/job_look.h"
#include "records/worksheet_format.h"

struct Machine;
struct PrintOrigin;

// The modern style was asked for and the printer can take typeset pages.
bool PrintsModernPages(Machine& m);
// The modern style was asked for but the printer takes only its own bytes
// (a device, a raw queue): the job prints classic pages instead.
bool ModernFallsBackToClassic(Machine& m);

// Typesets the versions (one without a code for an ordinary job) as one job
// on the printer's canvas: each version's worksheets, then its answer key
// (or all keys at the end), showing each sheet in the progress box; the
// answer choice is asked, when it is to be, once the worksheets are done.
// note: the job's note (its seeds). Closes the print area. Returns the line
// (code page 437) that says where versions' sheets differ from the format,
// empty when none does; the line went to the display's Notice already.
std::string RunModernJob(Machine& m, const WorksheetFormat& format,
                         const std::vector<ClassVersion>& versions, const PrintOrigin& origin,
                         const JobLook& wanted, KeysPlace keys, const std::string& note);
