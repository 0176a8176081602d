// The library's trace drawing onto the panel's retained image: erasing by
// overdrawing in black must leave no pixel of an old trace behind.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <random>
#include <vector>

#include "trace_fixtures.h"
#include "displays/trace_image_surface.h"
#include "velqlib32.h"

namespace {

constexpr QRgb kBlackPixel = 0xFF000000u;

// A picture with its surface registered for the length of a test.
class Picture {
public:
    Picture(int width, int height) : image(width, height, QImage::Format_RGB32), surface(image)
    {
        image.fill(Qt::black);
        dc = surface.attach({VelqRegisterSurface, VelqReleaseSurface});
    }

    std::vector<QPoint> litPixels() const
    {
        std::vector<QPoint> lit;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kBlackPixel)
                    lit.push_back({x, y});
        return lit;
    }

    QImage image;
    ui::TraceImageSurface surface;
    uint32_t dc = 0;
};

// Levels noisy enough that old and new traces cross all over.
void randomLevels(SpectrumDisplay& display, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 230);
    for (auto& b : display.blueFrame)
        b = static_cast<uint8_t>(level(random));
    for (auto& b : display.yellowFrame)
        b = static_cast<uint8_t>(level(random));
}

TEST(TraceImage, LinesLeaveOutTheirEndPixelAndUseThePensColour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    ui::TraceImageSurface surface(image);
    const VelqSurface calls = surface.callbacks();
    const uint32_t pen = calls.createPen(calls.context, 0, 255, 255);
    EXPECT_EQ(calls.selectPen(calls.context, pen), ui::TraceImageSurface::kDefaultPen);
    calls.moveTo(calls.context, 1, 1);
    calls.lineTo(calls.context, 5, 1);
    calls.lineTo(calls.context, 5, 1); // zero length: nothing
    calls.moveTo(calls.context, 6, 6);
    calls.lineTo(calls.context, 6, 3);
    calls.deletePen(calls.context, pen);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool onLine = (y == 1 && x >= 1 && x <= 4) || (x == 6 && y >= 4 && y <= 6);
            EXPECT_EQ(image.pixel(x, y), onLine ? 0xFF00FFFFu : kBlackPixel) << x << "," << y;
        }
}

TEST(TraceImage, SurfaceReleasesItsDeviceContextAndReportsFinishedFrames)
{
    uint32_t dc = 0;
    int finished = 0;
    {
        // An 8-bit image is taken to 32 bits before the first line, so the end
        // pixel can be put back as a colour.
        QImage image(940, 300, QImage::Format_Indexed8);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        image.fill(0);
        ui::TraceImageSurface surface(image);
        surface.setOnFinished([&] { ++finished; });
        dc = surface.attach({VelqRegisterSurface, VelqReleaseSurface});
        ASSERT_NE(dc, 0u);
        EXPECT_EQ(surface.attach({VelqRegisterSurface, VelqReleaseSurface}), dc); // once only
        SpectrumDisplay spectrum;
        randomLevels(spectrum, 3);
        spectrum.draw(dc, 2, 0.1);
        spectrum.draw(dc, 2, 0.1);
        EXPECT_EQ(finished, 2);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
    }
    // Gone with its surface: the library no longer knows the handle.
    EXPECT_EQ(VelqReleaseSurface(dc), -1);
}

TEST(TraceImage, SecondFrameLeavesNoPixelOfTheFirst)
{
    for (const int16_t selection : {0, 1, 2}) {
        SCOPED_TRACE(selection);
        const double scale = 0.1; // 2865 graph units onto 287 rows
        Picture picture(930, 300);
        SpectrumDisplay spectrum;
        randomLevels(spectrum, 1);
        spectrum.draw(picture.dc, selection, scale);
        const auto firstFrame = picture.litPixels();
        ASSERT_GT(firstFrame.size(), 900u);

        randomLevels(spectrum, 2);
        spectrum.draw(picture.dc, selection, scale);

        // The second frame alone, drawn from scratch on a clean picture.
        Picture fresh(930, 300);
        SpectrumDisplay alone = spectrum;
        std::fill(alone.blueY.begin(), alone.blueY.end(), 0);
        std::fill(alone.yellowY.begin(), alone.yellowY.end(), 0);
        alone.draw(fresh.dc, selection, scale);

        // Every pixel still lit belongs to the second frame: no ghosts.
        for (const QPoint& p : picture.litPixels())
            ASSERT_EQ(picture.image.pixel(p), fresh.image.pixel(p)) << p.x() << "," << p.y();
        EXPECT_GT(picture.litPixels().size(), 900u);
    }
}

TEST(TraceImage, CoefficientTraceErasesCleanlyToo)
{
    Picture picture(1100, 260);
    std::vector<int32_t> coefficients(8193);
    std::vector<int16_t> y(513, 0);
    std::vector<int16_t> x(513);
    for (int i = 0; i < 513; ++i)
        x[i] = static_cast<int16_t>(2 * i + 3);
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> sample(-8388608, 8388607);
    for (auto& c : coefficients)
        c = sample(random);
    DrawCoefs(picture.dc, 0.1, 1.0, 2.5, 0, coefficients.data(), y.data(), x.data());
    for (auto& c : coefficients)
        c = sample(random) / 4;
    DrawCoefs(picture.dc, 0.1, 1.0, 2.5, 0, coefficients.data(), y.data(), x.data());

    Picture fresh(1100, 260);
    std::vector<int16_t> freshY(513, 0);
    DrawCoefs(fresh.dc, 0.1, 1.0, 2.5, 0, coefficients.data(), freshY.data(), x.data());
    for (const QPoint& p : picture.litPixels())
        ASSERT_EQ(picture.image.pixel(p), fresh.image.pixel(p)) << p.x() << "," << p.y();
}

} // namespace
