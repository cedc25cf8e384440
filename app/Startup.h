#pragma once

// The program's start: creates the main window, shows the splash window while
// the main window loads, then shows the main window (maximised), the tip of
// the day when wanted, the first-run prompts on the very first start, and
// restores the list grids' column widths. False when the load ended the
// program (the database could not be opened): the main window was never
// shown and the caller ends the program, deleting MainForm().
bool Main();
