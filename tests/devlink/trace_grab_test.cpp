// Spectrum frames and coefficient blocks read from the simulated unit on a
// pseudo-terminal, through the library's one port.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sim_unit.h"
#include "velqlib32.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPort = "COM7";
constexpr int kCoefficients = 8193;

class TraceGrab : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv(kPort, sim.devicePath().c_str(), 1);
        id = OpenComm(kPort, 4096, 4096);
        ASSERT_GE(id, 0);
    }

    void TearDown() override
    {
        if (id >= 0)
            CloseComm(id);
        unsetenv(kPort);
    }

    // Sends bytes from the unit and waits until all of them are queued here, so a
    // grab sees exactly what was sent.
    void arrive(const sim::Bytes& bytes)
    {
        sim.send(bytes);
        COMSTAT16 status{};
        // A generous bound: a busy machine may be slow to move the bytes.
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < until) {
            GetCommError(id, &status);
            if (status.ReceiveCount >= bytes.size())
                return;
            std::this_thread::sleep_for(1ms);
        }
        FAIL() << "only " << status.ReceiveCount << " of " << bytes.size() << " bytes arrived";
    }

    uint16_t queued()
    {
        COMSTAT16 status{};
        GetCommError(id, &status);
        return status.ReceiveCount;
    }

    sim::SimUnit sim;
    int16_t id = -1;
};

sim::Bytes coefficientBlock(uint8_t header, const sim::Bytes& samples)
{
    sim::Bytes block(769, 0);
    block[0] = header;
    std::copy_n(samples.begin(), std::min<size_t>(samples.size(), 768), block.begin() + 1);
    return block;
}

// 256 distinct samples: sample k is k * 1000 - 100000.
sim::Bytes rampSamples()
{
    sim::Bytes samples;
    for (int k = 0; k < 256; ++k) {
        const int32_t v = k * 1000 - 100000;
        samples.push_back(static_cast<uint8_t>(v >> 16));
        samples.push_back(static_cast<uint8_t>(v >> 8));
        samples.push_back(static_cast<uint8_t>(v));
    }
    return samples;
}

TEST_F(TraceGrab, SpectrumGoesToTheBlueFrameUnlessWhichIsZero)
{
    struct Case {
        int16_t which;
        bool blue;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{-1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.which);
        std::vector<uint8_t> blue(1104, 0xAA);
        std::vector<uint8_t> yellow(1104, 0xBB);
        sim::Bytes frame(1024);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<uint8_t>(i * 7);
        arrive(frame);
        EXPECT_EQ(GrabSpectrum(id, c.which, blue.data(), yellow.data()), 0);
        const auto& filled = c.blue ? blue : yellow;
        const auto& untouched = c.blue ? yellow : blue;
        EXPECT_EQ(sim::Bytes(filled.begin(), filled.begin() + 1024), frame);
        EXPECT_EQ(filled[1024], c.blue ? 0xAA : 0xBB) << "nothing past the frame";
        EXPECT_EQ(untouched, std::vector<uint8_t>(1104, c.blue ? 0xBB : 0xAA));
        EXPECT_EQ(queued(), 0);
    }
}

TEST_F(TraceGrab, ShortSpectrumReadKeepsTheOldBytes)
{
    std::vector<uint8_t> blue(1104, 0x11);
    std::vector<uint8_t> yellow(1104, 0x22);
    arrive(sim::Bytes(300, 0x55));
    GrabSpectrum(id, 0, blue.data(), yellow.data());
    for (size_t i = 0; i < yellow.size(); ++i)
        ASSERT_EQ(yellow[i], i < 300 ? 0x55 : 0x22) << i;
    // A wrong port id reads nothing at all.
    arrive(sim::Bytes(1024, 0x66));
    GrabSpectrum(static_cast<int16_t>(id + 1), 0, blue.data(), yellow.data());
    EXPECT_EQ(yellow[0], 0x55);
    EXPECT_EQ(queued(), 1024);
}

TEST_F(TraceGrab, CoefficientSamplesDecodeAsSigned24BitBigEndian)
{
    struct Case {
        uint8_t high, middle, low;
        int32_t value;
    };
    const Case cases[] = {{0xFF, 0xFF, 0xFF, -1},      {0x80, 0x00, 0x00, -8388608}, {0x7F, 0xFF, 0xFF, 8388607},
                          {0x00, 0x01, 0x00, 256},     {0x00, 0x00, 0x01, 1},        {0xFF, 0x00, 0x00, -65536},
                          {0x12, 0x34, 0x56, 0x123456}};
    sim::Bytes samples;
    for (const auto& c : cases)
        samples.insert(samples.end(), {c.high, c.middle, c.low});
    std::vector<int32_t> coefficients(kCoefficients, 12345);
    // Header 0x25: bits 5..7 are ignored, so this is block 5, elements 1280..1535.
    arrive(coefficientBlock(0x25, samples));
    EXPECT_EQ(GrabCoefs(id, coefficients.data()), 0);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(coefficients[1280 + k], cases[k].value) << k;
    for (int i = 1280 + static_cast<int>(std::size(cases)); i <= 1535; ++i)
        ASSERT_EQ(coefficients[i], 0) << i;
    EXPECT_EQ(coefficients[1279], 12345);
    EXPECT_EQ(coefficients[1536], 12345);
    EXPECT_EQ(coefficients[8192], coefficients[8191]);
    EXPECT_EQ(queued(), 0);
}

TEST_F(TraceGrab, ElementPastTheLastRepeatsItAfterEveryGrab)
{
    std::vector<int32_t> coefficients(kCoefficients, 0);
    arrive(coefficientBlock(31, rampSamples()));
    GrabCoefs(id, coefficients.data());
    EXPECT_EQ(coefficients[8191], 255 * 1000 - 100000);
    EXPECT_EQ(coefficients[8192], coefficients[8191]);
    // A block elsewhere still refreshes it from whatever element 8191 holds.
    coefficients[8191] = -77;
    arrive(coefficientBlock(0, rampSamples()));
    GrabCoefs(id, coefficients.data());
    EXPECT_EQ(coefficients[8192], -77);
}

TEST_F(TraceGrab, ShortCoefficientReadKeepsThePreviousBlocksBytes)
{
    std::vector<int32_t> coefficients(kCoefficients, 0);
    const auto ramp = rampSamples();
    arrive(coefficientBlock(3, ramp));
    GrabCoefs(id, coefficients.data());

    // Block 4 with only its first two samples: the rest are the raw bytes of
    // block 3's samples, decoded again at block 4's place.
    arrive({4, 0x00, 0x00, 0x07, 0xFF, 0xFF, 0xF9});
    GrabCoefs(id, coefficients.data());
    EXPECT_EQ(coefficients[1024], 7);
    EXPECT_EQ(coefficients[1025], -7);
    for (int k = 2; k < 256; ++k)
        ASSERT_EQ(coefficients[1024 + k], k * 1000 - 100000) << k;

    // Nothing at all (or a wrong port id): the previous block again, at its place.
    std::fill(coefficients.begin(), coefficients.end(), 0);
    GrabCoefs(id, coefficients.data());
    EXPECT_EQ(coefficients[1024], 7);
    EXPECT_EQ(coefficients[1279], 255 * 1000 - 100000);
    EXPECT_EQ(coefficients[768], 0);
}

} // namespace
