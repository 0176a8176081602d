// The value layouts of the device commands, one row per case: what a command
// carries for given settings, with the expected word written out in hex.
#include "link/device_commands.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace devicecommand;

// One row of the table: a label for the failure message, the call under test and the 16-bit word
// it must return.
struct Case {
    const char* what;
    // Held as a callable, so each row's call runs only inside the loop below, where its result is
    // checked against the row's label.
    std::function<uint16_t()> value;
    // Slot modes show the 3-bit packing. {0, 1, 1, 2} goes to bits 12, 9, 6 and 3, and slot 5's
    // unused code 7 goes to bits 0-2, giving 0x0257.
    uint16_t expected;
};

// The expected words show how fields pack. Stage routing holds three node codes in 5-bit fields at
// bits 10, 5 and 0, each cut to 5 bits, so 33, 34 and 35 become 1<<10 | 2<<5 | 3 = 0x0443. The
// stand-alone memory index 9 (memory 10) is 0b1001: its low two bits 01 go to bits 0-1, its high
// two bits 10 go to bits 6-7 (0x80), and AUX 6 goes to bits 2-5 (0x18), giving 0x99 = 153.
TEST(DeviceCommands, ValuesCarryEachFieldInItsBits)
{
    // Out-of-range inputs fall back or are cut rather than fail. Limiter threshold and AGC gain
    // indexes outside their tables give index 0's word. An averager mode of 2 is sent as 0, and an
    // exponent of 17 keeps its low 4 bits, 1. A path delay splits into high and low 16 bits, so
    // 524280 = 0x7FFF8 gives 7 and 65528. Nonzero counts as set for command 89, where 2 marks slot
    // 3, but command 74 tests bit 0, where 2 sets nothing.
    const Case cases[] = {
        // 0: input level 1, headphone mute, sample-rate code.
        {"0 at 3.2 kHz", [] { return inputLevel1Value(192, 0, 0, false); }, 0x90C0},
        {"0 muted", [] { return inputLevel1Value(192, 1, 0, false); }, 0x92C0},
        {"0 muted by -1", [] { return inputLevel1Value(192, -1, 3, false); }, 0xD2C0},
        {"0 at 11 kHz", [] { return inputLevel1Value(192, 0, 4, false); }, 0xE0C0},
        {"0 at 11 kHz, flag 0x200", [] { return inputLevel1Value(192, 0, 4, true); }, 0x50C0},
        {"0 at 16 kHz, flag ignored", [] { return inputLevel1Value(0, 0, 5, true); }, 0xF000},
        {"0 unknown bandwidth", [] { return inputLevel1Value(0, 0, 9, false); }, 0x9000},
        {"0 level cut to a byte", [] { return inputLevel1Value(-1, 0, 1, false); }, 0xB0FF},
        {"1..3 input level", [] { return inputLevelValue(300); }, 0x002C},
        // 4: limiter; release index 0 (fastest) is code 3.
        {"4 in, linked, 0.125 s", [] { return limiterControlValue(1, 1, 0); }, 0xFFFF},
        {"4 in, 1.0 s", [] { return limiterControlValue(-1, 0, 3); }, 0x8FFF},
        {"4 out, 0.250 s", [] { return limiterControlValue(0, 0, 1); }, 0x2FFF},
        // 5: high-pass switches; bypassed, only the control bits.
        {"5 both in", [] { return hpfSwitchesValue(1, 1, -1); }, 0xCFFF},
        {"5 input only", [] { return hpfSwitchesValue(1, 1, 0); }, 0x8FFF},
        {"5 bypassed", [] { return hpfSwitchesValue(0, 1, 1); }, 0x0FFF},
        // 8: limiter thresholds.
        {"8 -6 dB", [] { return limiterThresholdValue(0); }, 10362},
        {"8 -9 dB", [] { return limiterThresholdValue(1); }, 7336},
        {"8 -12 dB", [] { return limiterThresholdValue(2); }, 5193},
        {"8 -15 dB", [] { return limiterThresholdValue(3); }, 3677},
        {"8 unknown index", [] { return limiterThresholdValue(4); }, 10362},
        {"8 negative index", [] { return limiterThresholdValue(-1); }, 10362},
        // 9..16: path delays.
        {"high of 524280", [] { return pathDelayHighValue(524280); }, 7},
        {"low of 524280", [] { return pathDelayLowValue(524280); }, 65528},
        {"high of 65536", [] { return pathDelayHighValue(65536); }, 1},
        {"low of 65536", [] { return pathDelayLowValue(65536); }, 0},
        // 20 and 19: AGC.
        {"20 5 dB", [] { return agcGainWord(0); }, 2303},
        {"20 35 dB", [] { return agcGainWord(6); }, 73},
        {"20 unknown index", [] { return agcGainWord(7); }, 2303},
        {"19 in, linked, release 2, 35 dB", [] { return agcControlValue(1, 1, 1, 2, 6); }, 0xE049},
        {"19 bypassed keeps the AGC out", [] { return agcControlValue(0, 1, 1, 2, 6); }, 0x6049},
        {"19 out, 5 dB", [] { return agcControlValue(1, 0, 0, 0, 0); }, 0x08FF},
        // 32..35, 40, 41, 42: node codes.
        {"32 own node 2", [] { return stageRoutingValue(0, 2, 0); }, 0x0040},
        {"32 PC-type routing", [] { return stageRoutingValue(2, 0, 0); }, 0x0800},
        {"32 nodes cut to 5 bits", [] { return stageRoutingValue(33, 34, 35); }, 0x0443},
        {"40 chain 9, tap 30", [] { return tapSelectValue(9, 30); }, 0x241E},
        {"42 mono, equalizer out", [] { return outputRoutingValue(14, 14, 0); }, 0x01CE},
        {"42 stereo linked", [] { return outputRoutingValue(14, 15, 1); }, 0x81CF},
        {"42 stereo independent", [] { return outputRoutingValue(0, 1, 2); }, 0x0001},
        // 43..46: span masks differ by slot.
        {"43 slot 1", [] { return predictionSpanValue(1, -1); }, 0x7FFF},
        {"44 slot 2", [] { return predictionSpanValue(2, -1); }, 0x3FFF},
        {"45 slot 3", [] { return predictionSpanValue(3, -1); }, 0x1FFF},
        {"46 slot 4", [] { return predictionSpanValue(4, 510); }, 510},
        // 51, 52, 55: length bytes.
        {"51 255 and 99", [] { return filterLengthsValue(255, 99); }, 0xFF63},
        {"55 equalizers", [] { return filterLengthsValue(245, 245); }, 0xF5F5},
        // 56..59: block code and rate.
        {"56 adapting", [] { return adaptRateValue(7, 4, 1, 1); }, 0x3804},
        {"56 frozen", [] { return adaptRateValue(7, 4, 0, 1); }, 0x3800},
        {"56 adaptation disabled", [] { return adaptRateValue(0, 2047, -1, 0); }, 0x0000},
        {"56 largest rate", [] { return adaptRateValue(0, 2047, -1, -1); }, 0x07FF},
        // 64, 66..69.
        {"64 four codes", [] { return adaptConditionsValue({1, 2, 3, 6}); }, 0x1236},
        {"66 negative threshold", [] { return adaptThresholdValue(-1); }, 0xFFFF},
        {"66 threshold", [] { return adaptThresholdValue(3277); }, 3277},
        // 74: adapt modes and spectral inverse bits.
        {"74 modes only", [] { return stageFlagsValue({1, 0, 0, 1}, {0, 0, 0, 0}); }, 0x0090},
        {"74 spectral inverse on slot 2", [] { return stageFlagsValue({0, 0, 0, 0}, {0, 1, 0, 0}); }, 0x4000},
        {"74 everything", [] { return stageFlagsValue({1, 1, 1, 1}, {1, 1, 1, 1}); }, 0xF0F0},
        {"74 bit 0 only", [] { return stageFlagsValue({2, 0, 0, 0}, {2, 0, 0, 0}); }, 0x0000},
        // 85, 86: slot modes; unused slots carry 7.
        {"85 modes", [] { return slotModes1to5Value({0, 1, 1, 2}); }, 0x0257},
        {"85 every slot unused", [] { return slotModes1to5Value({7, 7, 7, 7}); }, kAllSlotsUnused},
        {"86 mono equalizer", [] { return slotModes6to10Value(1, 7); }, 0x7FCF},
        {"86 stereo, parametric and dynamics", [] { return slotModes6to10Value(2, 3); }, 0x7FD3},
        // 87, 88, 89.
        {"87 block counts", [] { return stageBlocksValue({1, 0, 3, 0}); }, 0x2180},
        {"87 slot 4", [] { return stageBlocksValue({0, 0, 0, 1}); }, 0x0010},
        {"88 adaptive slots 1 and 4", [] { return adaptiveStagesValue({1, 0, 0, 1}); }, 0x0090},
        {"89 slot 2", [] { return resetSlotsValue({0, 1, 0, 0}); }, 0x0040},
        {"89 slots 1 and 3", [] { return resetSlotsValue({1, 0, 2, 0}); }, 0x00A0},
        // 127: memory index split over bits 0-1 and 6-7.
        {"127 memory 10, AUX 6", [] { return standAloneMemoryValue(9, 6); }, 153},
        {"127 memory 4, AUX 15", [] { return standAloneMemoryValue(3, 15); }, 63},
        {"127 memory 5", [] { return standAloneMemoryValue(4, 0); }, 64},
        // 129.
        {"129 all three", [] { return panelFlagsValue(1, 1, 1); }, 0x0070},
        {"129 level controls by -1", [] { return panelFlagsValue(-1, 0, 0); }, 0x0010},
        {"129 second headphone flag", [] { return panelFlagsValue(0, 0, 1); }, 0x0040},
        // 150.
        {"150 running", [] { return analyzerRunValue(1, 0); }, 0x0000},
        {"150 restart", [] { return analyzerRunValue(1, 1); }, 0x4040},
        {"150 frozen", [] { return analyzerRunValue(0, 0); }, 0x8080},
        {"150 frozen and restart", [] { return analyzerRunValue(0, -1); }, 0xC0C0},
        // 151: the same byte twice.
        {"151 exponential, 8 averages", [] { return averagingValue(1, 3); }, 0x1313},
        {"151 peak hold, 2^15", [] { return averagingValue(4, 15); }, 0x4F4F},
        {"151 unknown mode sent as 0", [] { return averagingValue(2, 1); }, 0x0101},
        {"151 exponent cut to 4 bits", [] { return averagingValue(0, 17); }, 0x0101},
        // 157, 158.
        {"trace gain 0 dB", [] { return traceGainValue(0); }, 128},
        {"trace gain 6 dB", [] { return traceGainValue(6); }, 255},
        {"trace gain 20 dB", [] { return traceGainValue(20); }, 1280},
        {"trace gain 40 dB", [] { return traceGainValue(40); }, 12800},
        {"trace gain 60 dB, low 16 bits", [] { return traceGainValue(60); }, static_cast<uint16_t>(128000 & 0xFFFF)},
    };
    // Every row is checked even after an earlier row fails, and the label names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(c.value(), c.expected) << c.what;
}

// Each per-slot command number is a base plus the slot number. The path delays take two numbers
// per slot, high then low: slot 1 uses 9 and 10, and slot 4 uses 15 and 16.
TEST(DeviceCommands, NumbersOfThePerSlotCommands)
{
    for (int n = 1; n <= 4; ++n) {
        // Adds n to every failure reported inside this loop iteration.
        SCOPED_TRACE(n);
        EXPECT_EQ(stageRoutingCommand(n), 31 + n);
        EXPECT_EQ(predictionSpanCommand(n), 42 + n);
        EXPECT_EQ(adaptRateCommand(n), 55 + n);
        EXPECT_EQ(adaptThresholdCommand(n), 65 + n);
        EXPECT_EQ(pathDelayHighCommand(n), 7 + 2 * n);
        EXPECT_EQ(pathDelayLowCommand(n), 8 + 2 * n);
    }
    // Ties the formula to the named constants at both ends of the path-delay range.
    EXPECT_EQ(pathDelayHighCommand(4), CmdSetPathDelay4High);
    EXPECT_EQ(pathDelayLowCommand(1), CmdSetPathDelay1Low);
}

TEST(DeviceCommands, AveragerModesTheUnitDoesNotKnowBecomeNoAveraging)
{
    // Only modes 0, 1 and 4 are kept; 2, 3, 5 and -1 all become 0, which matches the 0x0101 word
    // the averaging row with mode 2 expects.
    const std::pair<int16_t, int16_t> cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 4}, {5, 0}, {-1, 0}};
    for (const auto& [mode, corrected] : cases)
        EXPECT_EQ(correctedAveragerMode(mode), corrected) << mode;
}

// The rows above give 128 at 0 dB, and each further 20 dB multiplies the word by ten. At 400 dB
// the factor cannot fit a long, so the call throws rather than wrapping to 16 bits as the 60 dB
// row does.
TEST(DeviceCommands, TraceGainBeyondALongIsAnOverflow)
{
    EXPECT_THROW(traceGainValue(400), core::OverflowError);
    // At -200 dB the scaled value falls below one and comes out as 0, with no error.
    EXPECT_EQ(traceGainValue(-200), 0);
}

} // namespace
