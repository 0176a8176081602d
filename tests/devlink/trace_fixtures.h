// The caller's side of a spectrum display, as the analyzer window keeps it:
// the two frames, the y arrays that remember what is on the screen, and the x
// positions of the 920 points.
#ifndef TESTS_DEVLINK_TRACE_FIXTURES_H
#define TESTS_DEVLINK_TRACE_FIXTURES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "velqlib32.h"

inline constexpr int kSpectrumPoints = 920;

struct SpectrumDisplay {
    std::vector<uint8_t> blueFrame = std::vector<uint8_t>(1104, 192);
    std::vector<uint8_t> yellowFrame = std::vector<uint8_t>(1104, 192);
    std::vector<int16_t> blueY = std::vector<int16_t>(kSpectrumPoints, 0);
    std::vector<int16_t> yellowY = std::vector<int16_t>(kSpectrumPoints, 0);
    std::vector<int16_t> x = std::vector<int16_t>(kSpectrumPoints, 0);

    SpectrumDisplay()
    {
        for (int i = 0; i < kSpectrumPoints; ++i)
            x[i] = static_cast<int16_t>(10 + i);
    }

    void draw(uint32_t dc, int16_t selection, double scale = 1.0)
    {
        EXPECT_EQ(DrawSpectrum(dc, selection, scale, blueY.data(), yellowY.data(), x.data(), blueFrame.data(),
                               yellowFrame.data()),
                  0);
    }
};

#endif
