// The texts of the link's failure boxes, exactly as the operator reads them.
#include "link/link_messages.h"
#include "core/program_info.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a request built by linkmessages with the exact title and text expected, so any
// change of wording, spacing or punctuation fails. Besides the texts, every request must carry the
// warning icon and a single OK button.
TEST(LinkMessages, ExactTexts)
{
    struct Case {
        ui::MessageBoxRequest request;
        QString title;
        QString text;
    };
    // Command 128 alone gives the "Not Present" box; 91 and 232 give the failure box that names
    // the command number. An empty support number drops the "at ..." clause from the firmware
    // text. The sentences are joined by two blanks, and the upgrade text breaks its line with a
    // bare \r.
    const Case cases[] = {
        {linkmessages::commandFailed("XEB III", "COM1", 128), "XEB III Not Present",
         "XEB III not present on port COM1.  Please check all settings and connections, then attempt reconnect."},
        {linkmessages::commandFailed("XEB III", "COM2", 91), "XEB III Communications Failure",
         "Communications have failed with XEB III on port COM2 while issuing Command # 91.  Please check all "
         "settings and connections, then attempt reconnect."},
        {linkmessages::commandFailed("XEB III", "COM9", 232), "XEB III Communications Failure",
         "Communications have failed with XEB III on port COM9 while issuing Command # 232.  Please check all "
         "settings and connections, then attempt reconnect."},
        {linkmessages::firmwareUnreliable("XEB III", "COM3", "+1 555 0100"), "XEB III Firmware Unreliable",
         "XEB III present but failed to respond to version request on port COM3.  The XEB III firmware may be "
         "corrupted.  Please contact ZRD at +1 555 0100 for tech support."},
        {linkmessages::firmwareUnreliable("XEB III", "COM3", ""), "XEB III Firmware Unreliable",
         "XEB III present but failed to respond to version request on port COM3.  The XEB III firmware may be "
         "corrupted.  Please contact ZRD for tech support."},
        {linkmessages::connectionLost("XEB III"), "XEB III Connection Lost",
         "XEB III Connection Lost.  Please check all connections before attempting reconnect."},
        {linkmessages::coefficientPacketFailed("XEB III", "COM4", 12), "XEB III Communications Failure",
         "Communications have failed with XEB III on port COM4 while downloading coefficient packet # 12.  Please "
         "check all settings and connections, then attempt reconnect."},
        {linkmessages::synthesisFailed("XEB III", "COM5"), "XEB III Communications Failure",
         "Communications have failed with XEB III on port COM5 while synthesizing filters.  Please check all "
         "settings and connections, then attempt reconnect."},
        {linkmessages::firmwareRequiresUpgrade("XEB III"), "Firmware Requires Upgrade",
         "XEB III firmware version is less than 3.31.  The Ravaza Control panel will continue to run, but some "
         "features may not work correctly.\rUse the Romwright to update the XEB III firware to the latest "
         "release."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.title, c.title);
        EXPECT_EQ(c.request.text, c.text);
        EXPECT_EQ(c.request.icon, ui::MessageIcon::Warning);
        EXPECT_EQ(c.request.buttons, ui::MessageButtons::Ok);
    }
}

// The program's title must read "XEB III" with a blank, and messages built from it must carry that
// title unchanged.
TEST(LinkMessages, TheProgramTitleHasABlankWhereTheFileNameHasADash)
{
    EXPECT_EQ(program::title(), QStringLiteral("XEB III"));
    EXPECT_EQ(linkmessages::commandFailed(program::title(), "COM1", 128).title, QStringLiteral("XEB III Not Present"));
}

} // namespace
