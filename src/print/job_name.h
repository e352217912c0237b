// What a job's file is called: the name of what it prints, reduced to what
// any file system and any shell takes as it is.
#pragma once

#include <string>
#include <string_view>

// The stem of a job's file name (the printer adds the date and time): the
// format's name as stored, with every byte other than an ASCII letter, digit,
// "-" or "_" dropped and cut at 20; "worksheet" when nothing is left. A
// suffix, for a job that is more than one sheet of its format ("review"),
// follows after a "-".
std::string JobFileStem(std::string_view formatName, std::string_view suffix = {});
