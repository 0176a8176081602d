// The panel's binding to the device-link library. The panel never calls the
// operating system's serial or time services itself: every port access, clock
// reading and wait, FIR design and trace drawing goes through these functions,
// bound by exported name from libvelqlib32.so beside the executable at first use.
#ifndef PANEL_CORE_LIBRARY_H
#define PANEL_CORE_LIBRARY_H

#include "velqlib32.h"

namespace velq {

// One entry per exported function the panel uses: X(name).
#define VELQ_BOUND_FUNCTIONS(X) \
    X(OpenComm)                 \
    X(ReadComm)                 \
    X(WriteComm)                \
    X(CloseComm)                \
    X(FlushComm)                \
    X(GetCommError)             \
    X(SetCommState16)           \
    X(WaitHundredths)           \
    X(MinMax)                   \
    X(CalculateIFFT)            \
    X(GrabSpectrum)             \
    X(GrabCoefs)                \
    X(DrawSpectrum)             \
    X(DrawCoefs)                \
    X(VelqRegisterSurface)      \
    X(VelqReleaseSurface)

struct Functions {
#define VELQ_DECLARE_POINTER(name) decltype(&::name) name = nullptr;
    VELQ_BOUND_FUNCTIONS(VELQ_DECLARE_POINTER)
#undef VELQ_DECLARE_POINTER
};

// The bound functions; the first call loads the library. Throws
// std::runtime_error when the library or one of its names cannot be found, for
// the calling procedure's error trap.
const Functions& lib();

// Tests replace single functions (a fast clock, a failing port) through this;
// restoreLibraryForTests() binds the real ones again.
Functions& libraryForTests();
void restoreLibraryForTests();
// Tests that stand in for every function (the fuzz targets, which link the
// library's code into the program) install a whole table without loading the
// library; restoreLibraryForTests() loads it.
void installLibraryForTests(const Functions& functions);

} // namespace velq

#endif
