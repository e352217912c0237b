// What the screens say on row 25 about a print job: once it is over and the
// screen is back, where the PDF went, or that a modern job printed classic
// pages; before it starts, why it cannot.
#pragma once

#include <string>
#include <string_view>

struct Machine;

// How long the notice stands unless a key comes first.
inline constexpr double kNoticeSeconds = 5.0;

// The notice for a PDF at path, 80 columns at most: control bytes as \xNN,
// a long path cut at its front ("...") so that its file name stays.
std::string PdfNotice(std::string_view path);

// After a job: shows where its PDF went, when it went to one, or that the
// job printed classic pages because the printer takes only its own bytes.
// layoutChange (code page 437): where the modern sheets differ from the
// format; it goes first, the PDF's place behind it as far as the row holds.
void NoticeJobEnd(Machine& m, bool printedClassicForModern, const std::string& layoutChange = {});

// A job refused before anything is asked or printed: the reason (UTF-8) on
// row 25, as far as the row holds it, until a key is pressed.
void RefuseJob(Machine& m, std::string_view reason);

// At the start of a job of the screens: the settings read again
// (Machine::readJobSettings) into m.jobSettings, so that KALVOR2.INI edited
// since the last job takes effect. False, the job refused with the reason,
// when they cannot be read.
bool ReadSettingsForJob(Machine& m);
