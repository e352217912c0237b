#pragma once

struct Machine;

// Start-up, the menu bar and the exit sequence; returns when the user has left
// with Esc on the menu bar and the farewell screen is done.
void RunProgram(Machine& m);
