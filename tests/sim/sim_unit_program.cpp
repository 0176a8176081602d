// xeb-sim-unit: the simulated unit as a program of its own, so that a person
// can try the control panel without a unit. It opens a pseudo-terminal,
// prints the path of the panel's side on standard output and answers the
// panel there until it is stopped (Ctrl+C or a termination signal):
//
//   $ build/bin/xeb-sim-unit
//   /dev/pts/7
//   $ COM1=/dev/pts/7 build/bin/XEB-III        (in another terminal)
//
// Test equipment only: it answers as the tests' simulated unit does, with
// levels of zero, flat analyzer frames and the default version and status.
#include "sim_unit.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main()
{
    // The stop signals are taken by sigwait below; blocked before the unit's
    // thread starts, so that thread inherits the mask and never takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    if (pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr) != 0) {
        std::perror("xeb-sim-unit: pthread_sigmask");
        return 1;
    }

    sim::SimUnit unit;
    // The live displays' requests get their data replies, as from a unit.
    unit.setLiveDataReplies(true);
    std::printf("%s\n", unit.devicePath().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
}
