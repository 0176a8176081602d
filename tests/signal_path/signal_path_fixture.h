// The signal-path dialogs as the operator meets them: the main window laid
// out with the DSP setup applied and sent to the simulated unit (so its
// buttons are armed and agree with the settings), the unit's log emptied;
// modal windows run by a script instead of an event loop.
#ifndef TESTS_ADAPTIVE_SIGNAL_PATH_FIXTURE_H
#define TESTS_ADAPTIVE_SIGNAL_PATH_FIXTURE_H

#include "link_fixture.h"

#include "main/ravaza_control.h"
#include "ui/form.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct Sent {
    int command;
    int value;
    bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Sent& s);

class SignalPathTest : public LinkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Bandwidth 0 (7200 Hz), mono, one stage unless told: applied and sent
    // as a connect does, then the unit's log emptied.
    void start(int16_t bandwidth = 0, int16_t configuration = 0, int16_t stages = 1);

    // The commands the unit received since its log was last emptied.
    std::vector<Sent> commands() const;
    // Brings the unit up to date as the next poll tick would, and returns
    // what that sent (the log emptied after).
    std::vector<Sent> sendChanges();

    // The window, loaded hidden as touching it does.
    template <class Window>
    static Window& load()
    {
        return *ui::Windows::loadAs<Window>();
    }

    // Modal windows: each shown one is logged as "<name>" and handed to
    // `operatorDoes` (when set) while it is shown.
    std::vector<std::string> modalShown;
    std::function<void(ui::Form&)> operatorDoes;

    RavazaControl* main = nullptr;
};

#endif
