/*
 * Counts every beep before sounding it.
 */
#include "ui/beep.h"

#include "core/process_state.h"

#include <QApplication>

namespace ui {
namespace {

int beeps = 0;
// Running the registered resets sets the count back to zero.
const core::ResetRegistration beepsReset{"beep count", [] { beeps = 0; }};

} // namespace

void beep()
{
    ++beeps;
    QApplication::beep();
}

int beepCount()
{
    return beeps;
}

} // namespace ui
