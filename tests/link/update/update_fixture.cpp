/*
 * Implements UpdateTest. SetUp chains the link fixture, clears the update run state and applies
 * the standard setup, and TearDown undoes this while also restoring the shadow and stage globals.
 * The query helpers rebuild the send list from the unit's traffic on every call, so each one
 * reflects the log as it stands when called. Positions refer to that full list, so commands and
 * data packets can be ordered against one another.
 */
#include "update_fixture.h"

#include "standard_setup.h"

#include "link/device_shadow.h"
#include "link/update_driver.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "link/update_driver.h"
#include "ui/busy.h"
#include "ui/form.h"

#include <sstream>

void UpdateTest::SetUp()
{
    LinkTest::SetUp();
    // Clears any update run state left over from an earlier test before the setup is applied.
    updateRunStandInForTests() = {};
    useStandardSetup();
}

void UpdateTest::TearDown()
{
    updateRunStandInForTests() = {};
    // The UI busy pointer and windows are reset before the link fixture's own teardown, and the
    // shared shadow and stage globals after it.
    ui::setBusyPointer(false);
    ui::Windows::resetForTests();
    LinkTest::TearDown();
    DeviceShadow = DeviceShadowModel{};
    resetStageComputation();
}

void UpdateTest::settle()
{
    UpdateProcessor(1);
    // The equalizer slots take their synthesis type in the first run's last
    // steps, after their copies were taken, so one more run synthesizes them
    // once more; from then on nothing differs.
    UpdateProcessor(0);
    // Stops the test if settling closed the link (PortOpen no longer -1) or raised a message box,
    // printing the traffic.
    ASSERT_EQ(Link.PortOpen, -1) << describe();
    ASSERT_TRUE(script.messageBoxes().empty());
    unit.clearLog();
}

std::vector<Send> UpdateTest::sends() const
{
    std::vector<Send> all;
    // A data packet becomes {true, number, 0}, the same shape the tests' packet() helper builds,
    // so whole lists compare with ==.
    for (const sim::Received& r : unit.traffic()) {
        if (r.isData)
            all.push_back({true, r.data.number, 0});
        else
            all.push_back({false, r.command.command, r.command.value});
    }
    return all;
}

std::vector<Send> UpdateTest::commands() const
{
    std::vector<Send> all;
    for (const Send& s : sends())
        if (!s.data)
            all.push_back(s);
    return all;
}

// Positions count data packets too, so they index sends(), not commands().
std::vector<size_t> UpdateTest::positionsOf(int command, std::optional<int> value) const
{
    std::vector<size_t> positions;
    const std::vector<Send> all = sends();
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i].data && all[i].command == command && (!value || all[i].value == *value))
            positions.push_back(i);
    return positions;
}

// Returns -1 when the command is absent; when it appears more than once, the test fails and the
// first value is returned.
int UpdateTest::valueOf(int command) const
{
    const std::vector<size_t> at = positionsOf(command);
    EXPECT_EQ(at.size(), 1u) << "command " << command << " in " << describe();
    return at.empty() ? -1 : sends()[at.front()].value;
}

int UpdateTest::dataPackets() const
{
    int n = 0;
    for (const Send& s : sends())
        n += s.data ? 1 : 0;
    return n;
}

// Data packets print as [n] in decimal, and commands as number=value with the value in hex;
// command 8 with 5193 prints as " 8=1449".
std::string UpdateTest::describe() const
{
    std::ostringstream text;
    text << std::hex;
    for (const Send& s : sends()) {
        if (s.data)
            text << " [" << std::dec << s.command << std::hex << "]";
        else
            text << " " << std::dec << s.command << "=" << std::hex << s.value;
    }
    return text.str();
}
