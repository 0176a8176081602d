// Simple drawn pictures for the pages: the wizard's emblem and plain sketches
// of the unit in the state each instruction page asks for.
#ifndef UPDATER_ILLUSTRATIONS_H
#define UPDATER_ILLUSTRATIONS_H

#include <QImage>
#include <QSize>

namespace romwright {

enum class Illustration {
    Wizard,      // a chip receiving new firmware
    Unit,        // the processor, front view, powered
    PowerOff,    // the processor with its cords unplugged
    Cover,       // the processor with its top panel lifted and the screws out
    DipSwitches, // a bank of five switches, all ON, circled
    Warning,     // something went wrong
    Done,        // the update is complete
};

QImage drawIllustration(Illustration kind, QSize size);

} // namespace romwright

#endif
