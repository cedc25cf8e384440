#pragma once

// The program's start: creates the main window, shows the splash window while
// the main window loads, then shows the main window (maximised), the tip of
// the day when wanted, the first-run prompts on the very first start, and
// restores the list grids' column widths. False when the load ended the
// program (the database could not be opened, or another copy of the program
// has it open): the main window was never shown and the caller ends the
// program, deleting MainForm().
bool Main();

// The whole run of the program: Main, then the event loop while the main
// window is up; the main window is deleted at the end. The exit status is the
// event loop's, or kStartFailedStatus when the start ended the program.
int RunProgram();
inline constexpr int kStartFailedStatus = 1;
