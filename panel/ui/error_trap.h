// The standard error trap of the panel's procedures.
//
// A procedure with a trap that meets a run-time error (any exception) shows
// "Error, do you wish to stop?" with Yes and No and the critical icon, titled
// with its own name and "_Err" ("InitSettings_Err"). Yes ends the program; No
// goes on with the next statement.
//
// Going on "with the next statement" needs the statements kept apart:
//
//   ui::ErrorTrap trap("InitSettings");
//   trap.run([&] { ...first statement... });
//   trap.run([&] { ...next statement... });
//
// Each run() that fails shows the box; after No the next run() goes on, after
// Yes the program ends. When the end hook returns (tests replace it), the trap
// counts as stopped and every later run() of it does nothing, so the procedure
// comes to its end without going on.
//
// A handler that has no trap of its own runs its whole body under the standard
// one through runTrapped; there a failure ends the body whatever the answer.
// A timer's tick handler runs under runTrappedTimer, which keeps the timer
// still while the box is up. Controls reach their handlers through
// ui/trapped_connection.h, which picks the right one.
#ifndef PANEL_UI_ERROR_TRAP_H
#define PANEL_UI_ERROR_TRAP_H

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <utility>

class QTimer;

namespace ui {

// Shows the box for procedure; on Yes calls endProgram() and returns true
// (the caller stops), on No returns false.
bool askStopAfterError(const QString& procedure, const std::exception_ptr& error = nullptr);

// Ends the program at once: windows vanish without their closing steps and
// nothing is saved. The hook replaces that (the main window installs its own
// shut-down; tests record the request); an empty hook restores the default.
// Returns the hook that was in place.
using EndProgramHook = std::function<void()>;
EndProgramHook setEndProgramHook(EndProgramHook hook);
void endProgram();

class ErrorTrap {
public:
    explicit ErrorTrap(QString procedure) : procedure_(std::move(procedure)) {}

    // Runs one statement under the trap. False once the trap has stopped.
    template <class Statement>
    bool run(Statement&& statement)
    {
        if (stopped_)
            return false;
        try {
            std::forward<Statement>(statement)();
            return true;
        } catch (...) {
            if (askStopAfterError(procedure_, std::current_exception()))
                stopped_ = true;
            return false;
        }
    }

    bool stopped() const { return stopped_; }
    const QString& procedure() const { return procedure_; }

private:
    QString procedure_;
    bool stopped_ = false;
};

// Runs body under the standard trap; true when it ran to its end.
template <class Body>
bool runTrapped(const QString& procedure, Body&& body)
{
    ErrorTrap trap(procedure);
    return trap.run(std::forward<Body>(body));
}

// askStopAfterError for a tick of timer: the timer is stopped while the box
// is up, so that no further tick (its box's event loop runs timers) shows a
// box of its own under it. After No a timer that was running runs again;
// after Yes it stays stopped. One that the handler had stopped itself stays
// stopped either way.
bool askStopAfterTimerError(QTimer& timer, const QString& procedure, const std::exception_ptr& error);

// runTrapped for the tick handler of timer.
template <class Body>
bool runTrappedTimer(QTimer& timer, const QString& procedure, Body&& body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        askStopAfterTimerError(timer, procedure, std::current_exception());
        return false;
    }
}

} // namespace ui

#endif
