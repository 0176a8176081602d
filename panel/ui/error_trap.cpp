#include "ui/error_trap.h"

#include "core/process_state.h"
#include "ui/message_box.h"
#include "ui/ui_script.h"

#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {

EndProgramHook& endHook()
{
    static EndProgramHook hook;
    return hook;
}

const core::ResetRegistration endHookReset{"end-program hook", [] { endHook() = nullptr; }};

QString describe(const std::exception_ptr& error)
{
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

bool askStopAfterError(const QString& procedure, const std::exception_ptr& error)
{
    const QString title = procedure + QStringLiteral("_Err");
    // The box names no cause; the log keeps it for whoever looks into it.
    qWarning("%s: %s", qPrintable(title), qPrintable(describe(error)));
    const MessageAnswer answer = messageBox(title, QStringLiteral("Error, do you wish to stop?"),
                                            MessageButtons::YesNo, MessageIcon::Critical);
    if (answer != MessageAnswer::Yes)
        return false;
    endProgram();
    return true;
}

bool askStopAfterTimerError(QTimer& timer, const QString& procedure, const std::exception_ptr& error)
{
    const bool running = timer.isActive();
    timer.stop();
    // The box's event loop may unload the window the timer belongs to.
    const QPointer<QTimer> guard(&timer);
    const bool stop = askStopAfterError(procedure, error);
    if (!stop && running && guard)
        guard->start();
    return stop;
}

EndProgramHook setEndProgramHook(EndProgramHook hook)
{
    EndProgramHook previous = std::move(endHook());
    endHook() = std::move(hook);
    return previous;
}

void endProgram()
{
    UiScript* script = UiScript::active();
    if (script != nullptr)
        script->recordEndProgram();
    if (endHook()) {
        endHook()();
        return;
    }
    if (script != nullptr)
        return;
    // At once, as the operator asked: no window runs its closing steps and
    // nothing is written; only buffered diagnostics are flushed.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace ui
