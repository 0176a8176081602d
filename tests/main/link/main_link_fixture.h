// The main window against the simulated unit. The window is created as the
// program creates it, through the registry, but loaded with the window's first
// steps only (no start-up, no connect), so that each test runs the procedure
// it is about. The link starts closed; the port COM2 points at the unit, the
// clock races (see link_fixture.h), message boxes go to the script, and the
// real update run sends what the settings say.
#ifndef TESTS_MAIN_LINK_MAIN_LINK_FIXTURE_H
#define TESTS_MAIN_LINK_MAIN_LINK_FIXTURE_H

#include "link_fixture.h"

#include "link/exchange.h"
#include "main/connection.h"
#include "main/ravaza_control.h"

#include <gmock/gmock.h>

#include <QColor>
#include <QImage>

#include <cstdint>
#include <vector>

class MainWindowTest : public LinkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // InitComPort against the unit; asserts that the link came up.
    void connectToUnit();
    // Everything but the window: the unit, the closed link, the update run.
    void prepareLinkAndUnit();
    // The command numbers, and the packets, the unit received, in order (once
    // it has taken everything sent).
    std::vector<int> commands();
    std::vector<sim::Bytes> sentPackets();
    // Waits until the unit's reply to the outstanding poll has all arrived.
    void awaitPollReply();
    // Ticks of the poll step, as the timer runs them.
    void tick(int times = 1);
    // How often the panel wrote to the port since the test began.
    static int writeCalls();
    // Waits until the unit has taken and answered everything sent so far.
    void settle();
    // Port closes and settings records since the test began.
    int closesSinceStart() const;
    std::vector<DCB16> recordsSinceStart() const;

    RavazaControl* main = nullptr;

private:
    int closesAtStart = 0;
    size_t recordsAtStart = 0;
};

// The colour at the middle of segment i (1..42) of a meter box.
QColor segmentColour(const MeterBox& box, int segment);
// How many whole segments the box shows.
int visibleSegments(const MeterBox& box);

#endif
