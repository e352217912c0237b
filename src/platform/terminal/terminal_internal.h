// What the terminal's start and restore, its input and its output share: the
// controlling terminal, the pipe by which the signal handler wakes the loop,
// and the readers of terminfo strings. Only platform/terminal/ includes this.
#pragma once

#include <signal.h>

#include <string>

#include "screen/text_screen.h"

namespace terminal_internal {

inline constexpr int kNeededRows = TextScreen::kRows;
inline constexpr int kNeededColumns = TextScreen::kColumns;

// The controlling terminal, /dev/tty, while a Terminal holds it; else -1.
extern int gTerminal;
// The signal handler writes each signal's number here; [0] is the end the
// loop reads, -1 when there is none.
extern int gSignalPipe[2];

// Holds back (block) or lets through again (restoring `previous`) the
// signals the terminal handles.
void BlockSignals(bool block, sigset_t* previous);
// Writes the bytes straight to the terminal, past curses.
void WriteToTerminal(const std::string& bytes);
// A string capability of the terminal, or nullptr where the terminal has
// none.
char* StringCapability(const char* name);
// A string capability without its padding marks ("$<5>"), which only tputs
// understands; empty where the terminal has none.
std::string Capability(const char* name);
// Keeps what endwin would send ready for the emergency path; its cursor
// move depends on the terminal's size.
void PrepareRestoreBytes();

}  // namespace terminal_internal
