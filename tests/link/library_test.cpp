// The panel reaches the device-link library only through the run-time binding.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/library.h"
#include "sim_unit.h"

namespace {

// The binding is checked first through one plain function, MinMax(5, 10, 3) giving 10, then
// through a real exchange: the COM4 environment variable is pointed at the simulated unit's pty
// before OpenComm, and the 7-byte command packet must reach the unit byte for byte.
TEST(LibraryBinding, BindsEveryFunctionAndTalksToAPort)
{
    const velq::Functions& f = velq::lib();
    EXPECT_EQ(f.MinMax(5, 10, 3), 10);

    sim::SimUnit unit;
    setenv("COM4", unit.devicePath().c_str(), 1);
    const int16_t id = f.OpenComm("COM4", 4096, 4096);
    ASSERT_GE(id, 0);
    const sim::Bytes packet = sim::commandPacket(128, 0);
    EXPECT_EQ(f.WriteComm(id, packet.data(), 7), 7);
    EXPECT_TRUE(unit.waitForPackets(1, std::chrono::seconds(2)));
    EXPECT_EQ(unit.packets().at(0).bytes, packet);
    EXPECT_EQ(f.CloseComm(id), 0);
    unsetenv("COM4");
}

TEST(LibraryBinding, TestsCanReplaceAFunctionAndRestoreIt)
{
    int32_t (*fake)(int16_t) = [](int16_t) -> int32_t { return 42; };
    // The replacement goes into libraryForTests() but is called through lib(), so the two must
    // reach the same table.
    velq::libraryForTests().WaitHundredths = fake;
    EXPECT_EQ(velq::lib().WaitHundredths(100), 42);
    // After restore, the library's own wait with zero hundredths returns the current reading,
    // which must lie within one day.
    velq::restoreLibraryForTests();
    EXPECT_NE(velq::lib().WaitHundredths, fake);
    const int32_t now = velq::lib().WaitHundredths(0);
    EXPECT_GE(now, 0);
    EXPECT_LT(now, velq::kHundredthsPerDay);
}

} // namespace
