// What every fuzz target may demand of a reader besides surviving the input:
// a broken promise stops the run with a message, which libFuzzer keeps as a
// finding and the replay reports as a failed test.
#ifndef TESTS_FUZZ_FUZZ_CHECKS_H
#define TESTS_FUZZ_FUZZ_CHECKS_H

#include "ui/ui_script.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzchecks {

[[noreturn]] inline void fail(const char* promise)
{
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

inline void require(bool kept, const char* promise)
{
    if (!kept)
        fail(promise);
}

// Bytes from outside, however garbled, never end in a run-time error: no error
// trap showed its "<Procedure>_Err" box.
inline void requireNoErrorTrap(const ui::UiScript& script)
{
    for (const ui::MessageBoxRequest& box : script.messageBoxes()) {
        if (box.title.endsWith(QLatin1String("_Err"))) {
            std::fprintf(stderr, "error trap: %s\n", qPrintable(box.title));
            fail("no input makes a run-time error");
        }
    }
}

} // namespace fuzzchecks

#endif
