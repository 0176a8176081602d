#include "main/stop_signals.h"

#include "main/ravaza_control.h"
#include "main/splash.h"
#include "ui/error_trap.h"
#include "ui/form.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0]: written by the handler; [1]: watched by the event loop.
std::array<int, 2> wakeFds = {-1, -1};

extern "C" void onStopSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Non-blocking: when the socket is full a wake-up is pending anyway.
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[0], &byte, 1);
    errno = saved;
}

} // namespace

void installStopSignals(std::function<void()> stop)
{
    // Without the socket pair the signals keep ending the process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds.data()) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [stop = std::move(stop)] {
        std::array<char, 16> drained{};
        while (::read(wakeFds[1], drained.data(), drained.size()) > 0) {
        }
        stop();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

void stopLikeTheCloseBox()
{
    // While the start-up still runs (here only from inside one of its boxes)
    // the main window is half built and has nothing to save yet: the program
    // ends at once, as an operator's stop after an error does.
    if (ui::Windows::isLoaded(VELQStart::kFormName) && !ui::Windows::shuttingDown()) {
        ui::endProgram();
        return;
    }
    if (!ui::Windows::shuttingDown() && ui::Windows::isLoaded(RavazaControl::kFormName)) {
        ui::Windows::unload(RavazaControl::kFormName);
        return;
    }
    QCoreApplication::quit();
}
