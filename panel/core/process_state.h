// Process-wide state and the way back to how it is when the program starts.
//
// Every module that keeps state for the life of the process (a table of
// settings, a hook another layer installs, a counter, a registry) registers
// beside that state how to put it back to its value at program start:
//
//   inline UpdateRunState UpdateRun;
//   inline const core::ResetRegistration UpdateRunReset{"UpdateRun", [] { UpdateRun = {}; }};
//
// The program never runs these: it starts with its state as declared. The
// tests' fresh start runs them all, so that a test in a process that already
// ran others starts as the program does, and a module added later cannot be
// left out of that start by a list somebody forgot to extend.
//
// The registration is a static object in the same place as the state: an
// inline variable right after an inline global in its header, or an object in
// the anonymous namespace of the .cpp that holds file-static state. Each object
// file that holds or touches the state therefore carries its registration, so
// a static-library link can leave out a state and its reset together but never
// keep the state and drop the reset (as it could a registration made in a
// file of its own that nothing refers to). An inline registrar is one object
// however many files include its header, so it registers once.
//
// A reset touches its own state only: the resets run in the order the objects
// were initialised, which no module may rely on.
//
// Not registered: a seam for tests that an object of the test sets and puts
// back itself when it goes (the scripted answers of ui::UiScript, the
// program's path set by a test's folders); a fresh start would pull it from
// under the object that owns it.
#ifndef PANEL_CORE_PROCESS_STATE_H
#define PANEL_CORE_PROCESS_STATE_H

#include <string>
#include <vector>

namespace core {

using ResetFunction = void (*)();

class ResetRegistration {
public:
    // Registers `reset` under `name`; two registrations of one name are a
    // fault of the program (a registrar declared static in a header, say)
    // and end it at start.
    ResetRegistration(const char* name, ResetFunction reset);
};

// Runs every registered reset.
void resetProcessState();

// The names registered, in the order they run.
std::vector<std::string> registeredResets();

} // namespace core

#endif
