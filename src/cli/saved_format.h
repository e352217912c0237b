// Finding a saved format by name for a command, with the command line's
// messages and statuses for a data file that cannot be read (1) and a name
// that is not there (3).
#pragma once

#include <iosfwd>
#include <string>

#include "records/worksheet_format.h"

class Disk;

// The first record whose name, without its outer blanks, is name exactly
// (the screens' own name search) into format; the exit status: kDone when
// found, else the failure said on err.
int FindSavedFormat(Disk& disk, const std::string& name, WorksheetFormat& format,
                    std::ostream& err);
