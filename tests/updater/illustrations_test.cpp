// The drawn pictures of the pages.
#include "illustrations.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool isTickGreen(QColor c)
{
    return c.green() > c.red() + 40 && c.green() > c.blue() + 40;
}

// A mid or dark grey: the unit's fills, none of the page's light background
// and none of the green tick's edges blended into it.
bool isGrey(QColor c)
{
    const int high = std::max({c.red(), c.green(), c.blue()});
    const int low = std::min({c.red(), c.green(), c.blue()});
    return high - low < 20 && high < 200;
}

TEST(IllustrationsTest, TheClosingPagesTickIsAStrokeWithNothingFilledInside)
{
    // The size the pages draw their pictures at.
    const QImage picture = romwright::drawIllustration(romwright::Illustration::Done, QSize(110, 250));
    // The unit stands at the bottom; the tick is the green above it.
    QRect tick;
    for (int y = 0; y < picture.height() - 70; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (isTickGreen(picture.pixelColor(x, y)))
                tick |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_GT(tick.width(), 30);
    ASSERT_GT(tick.height(), 25);
    int grey = 0;
    for (int y = tick.top(); y <= tick.bottom(); ++y) {
        for (int x = tick.left(); x <= tick.right(); ++x) {
            if (isGrey(picture.pixelColor(x, y)))
                ++grey;
        }
    }
    EXPECT_EQ(grey, 0) << "grey pixels inside the tick's bounds " << tick.x() << "," << tick.y() << " "
                       << tick.width() << "x" << tick.height();
}

} // namespace
