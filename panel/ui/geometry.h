// Window geometry is laid out in twips: 1/1440 inch, 15 twips to a pixel at 96
// dots per inch. Every conversion goes through here.
#ifndef PANEL_UI_GEOMETRY_H
#define PANEL_UI_GEOMETRY_H

#include <QRect>

class QWidget;

namespace ui {

inline constexpr int kTwipsPerPixel = 15;

// Nearest pixel; halves away from zero (layouts are multiples of 15 nearly everywhere).
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Places a control inside its container at a position and size given in twips.
void placeTwips(QWidget& widget, int left, int top, int width, int height);

} // namespace ui

#endif
