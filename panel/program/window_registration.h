// Every window of the panel made known to the window registry: each window
// folder registers its own (main/splash.h for main/), and this calls them
// all. The program's start-up calls it before the first window loads, the
// tests' fresh start before each test.
#ifndef PANEL_PROGRAM_WINDOW_REGISTRATION_H
#define PANEL_PROGRAM_WINDOW_REGISTRATION_H

void registerAllWindows();

#endif
