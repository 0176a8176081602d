// Reading a typed number forgivingly, and the path delays' forms: slider
// position, samples, milliseconds and the text shown.
#include <gtest/gtest.h>

#include "core/numbers.h"
#include "core/path_delay.h"

#include <limits>

namespace {

// leadingNumber reads the numeric prefix after leading blanks and gives 0 when there is none. An
// exponent marker without digits is ignored ("3e" is 3), and a comma ends the number ("1,5" is 1).
// Named infinities and NaN give 0, overflow saturates to the largest finite double with its sign,
// and underflow gives 0.
TEST(LeadingNumber, ReadsTheNumberAtTheStartAndCountsAnythingElseAsZero)
{
    const double largest = std::numeric_limits<double>::max();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},      {"  -3", -3},     {"+2", 2},        {".25", 0.25},   {"-.5x", -0.5},
        {"3.", 3},         {"1.5ms", 1.5},   {"1e3", 1000},    {"2E-2", 0.02},  {"3e", 3},
        {"3e+", 3},        {"4ex", 4},       {"12 34", 12},    {"\t7", 7},      {"", 0},
        {"abc", 0},        {"nan", 0},       {"inf", 0},       {"-inf", 0},     {".", 0},
        {"-", 0},          {"0x10", 0},      {"1,5", 1},       {"1e999", largest}, {"-1e999", -largest},
        {"1e-400", 0},     {"0.0001e-400", 0}, {"000", 0},     {"0e999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::leadingNumber(std::string_view(c.text)), c.value) << '"' << c.text << '"';
    // Four hundred digits: beyond a double, so the largest one.
    EXPECT_EQ(core::leadingNumber(std::string(400, '9')), largest);
    // Any character may follow the number, here a micro sign.
    EXPECT_EQ(core::leadingNumber(QStringView(u"2.5\u00b5s")), 2.5);
}

// The path runs from the bandwidth code to the sample frequency, from typed text to a slider
// position, then to samples, and finally to milliseconds shown with two decimals. At bandwidth 0
// one 8-sample step shows as 1.11 ms, i.e. 7200 Hz. There 1.5 ms is 10.8 samples and snaps down to
// 8, while 0.56 ms is 4.03 samples, just past half a step, and goes up to 8. Codes 9 and -1 behave
// like 0, and large values stop at 524280 samples.
TEST(PathDelay, TypedMillisecondsSnapToEightSampleSteps)
{
    const struct {
        const char* text;
        int16_t bandwidth;
        int32_t samples;
        const char* shown;
    } cases[] = {
        {"1.5", 0, 8, "1.11"},      {"0.004", 0, 0, "0.00"},         {"0.56", 0, 8, "1.11"},
        {"-3", 0, 0, "0.00"},       {"", 0, 0, "0.00"},              {"abc", 0, 0, "0.00"},
        {"1e9", 0, 524280, "72816.67"}, {"nan", 0, 0, "0.00"},       {"1e9", 5, 524280, "14563.33"},
        {"0.5", 0, 0, "0.00"},      {"72816.67", 0, 524280, "72816.67"}, {"1.5", 5, 56, "1.56"},
        {"1", 9, 8, "1.11"},        {"1", -1, 8, "1.11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.bandwidth));
        const float fs = core::pathDelaySampleFrequency(c.bandwidth);
        const int16_t position = core::pathDelayPositionOfText(QString::fromLatin1(c.text), fs);
        const int32_t samples = core::pathDelaySamplesAtPosition(position);
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(core::pathDelayText(core::pathDelayMs(samples, fs)), c.shown);
    }
    // Exactly half a step goes to the even step: at 8000 Hz, 0.5 ms is 4
    // samples (down to 0) and 1.5 ms is 12 (up to 16).
    EXPECT_EQ(core::pathDelaySamplesAtPosition(core::pathDelayPositionOfText(u"0.5", 8000)), 0);
    EXPECT_EQ(core::pathDelaySamplesAtPosition(core::pathDelayPositionOfText(u"1.5", 8000)), 16);
    // 2.5 ms at 8000 Hz is 20 samples, midway between 16 and 24, and goes to 16, the even step
    // count.
    EXPECT_EQ(core::pathDelaySamplesAtPosition(core::pathDelayPositionOfText(u"2.5", 8000)), 16);
}

// Stored milliseconds are converted through their two-decimal text. 0.5555556 ms alone would be
// exactly 4 samples, a tie that goes to 0, but it shows as 0.56 and so lands on 8. 1e30 saturates
// at 524280 and negatives give 0.
TEST(PathDelay, StoredMillisecondsGoThroughTheTextShown)
{
    const struct {
        float ms;
        int16_t bandwidth;
        int32_t samples;
    } cases[] = {{0.0f, 0, 0},          {1.5f, 0, 8},           {0.5555556f, 0, 8},           {1.5f, 5, 56},      {100.0f, 0, 720},
                 {100.0f, 5, 3600},     {72816.67f, 0, 524280}, {1e30f, 3, 524280}, {-5.0f, 0, 0},
                 {0.004f, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ms) + " at " + std::to_string(c.bandwidth));
        EXPECT_EQ(core::pathDelaySamplesOfMs(c.ms, core::pathDelaySampleFrequency(c.bandwidth)), c.samples);
    }
}

} // namespace
