// The update run against the simulated unit: the link fixture's open link to
// the unit's pty, the standard setup (standard_setup.h) and the update driver
// installed.
//
// The unit's log reads as a list of sends: commands with their values and
// data packets with their numbers, in the order the unit received them.
#ifndef TESTS_UPDATE_UPDATE_FIXTURE_H
#define TESTS_UPDATE_UPDATE_FIXTURE_H

#include "link_fixture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Send {
    bool data = false;  // a data packet; command holds its number
    int command = 0;
    int value = 0;
    bool operator==(const Send&) const = default;
};

class UpdateTest : public LinkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The runs after connecting (mode 1, then the poll step's mode 0) that
    // bring the unit up to date; the tests forget their traffic.
    void settle();

    std::vector<Send> sends() const;
    // The command packets alone.
    std::vector<Send> commands() const;
    // Positions in sends() of a command, with any value or with this one.
    std::vector<size_t> positionsOf(int command, std::optional<int> value = std::nullopt) const;
    int countOf(int command) const { return static_cast<int>(positionsOf(command).size()); }
    // The value of the only packet of this command; fails the test when it is
    // not sent exactly once.
    int valueOf(int command) const;
    int dataPackets() const;
    // The sends as text, for failure messages.
    std::string describe() const;
};

#endif
