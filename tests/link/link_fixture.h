// A link to the simulated unit, opened the way the connect sequence opens it:
// the port COM2 points at the unit's pty, configured with DTR on, the link
// marked up. The clock runs 20 times faster than real time, message boxes go
// to a script, the library's settings and close calls are recorded, and line
// errors injected with sim::injectLineErrors reach the panel's error word.
#ifndef TESTS_LINK_LINK_FIXTURE_H
#define TESTS_LINK_LINK_FIXTURE_H

#include <gtest/gtest.h>

#include "line_errors.h"
#include "sim_unit.h"
#include "ui/ui_script.h"

#include "velqlib32.h"

#include <chrono>
#include <string>
#include <vector>

class LinkTest : public ::testing::Test {
protected:
    static constexpr int kClockFactor = 20;

    void SetUp() override;
    void TearDown() override;

    // Opens COM2 and marks the link up, as the connect sequence does; clears
    // the records of settings and close calls.
    void openLink();

    // Starts one case of a table: the link up again if a case gave it up, the
    // unit's log, the recorded pauses, the boxes and the indicators cleared.
    void startCase();

    // Every settings record the panel passed to the library.
    static std::vector<DCB16> settingsRecords();
    static int closeCalls();

    // The packets the unit received, as bytes.
    std::vector<sim::Bytes> packetBytes() const;
    // Waits (in real time) until the panel side sees `count` bytes queued.
    bool panelSees(uint16_t count);
    // Gives a sender a moment (in real time) to put anything on the line, then
    // tells whether the unit has received nothing since its log was cleared.
    bool unitReceivedNothing() const;
    // A poll reply of `length` bytes outstanding (20 calls left, 3 misses
    // counted) of which `arrived` bytes, beginning with `begins`, are queued
    // on the panel side.
    void pollReplyPartlyIn(const std::string& begins, size_t arrived, int16_t length);
    // An answer that trickles its bytes with the given virtual gap.
    static sim::Answer trickle(const std::string& text, int32_t gapHundredths);
    static sim::Answer silence() { return {}; }
    static sim::Answer say(const std::string& text) { return {sim::bytesOf(text)}; }
    // One box of the script, with its title and text.
    QString boxTitle(size_t i) const;
    QString boxText(size_t i) const;

    sim::SimUnit unit;
    ui::UiScript script;
};

#endif
