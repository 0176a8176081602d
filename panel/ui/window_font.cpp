#include "ui/window_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace ui {

namespace {

QFont faceAt(const char* family, int pixels)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    // Without the face, a sans-serif stand-in rather than any face at all.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont windowFont()
{
    return faceAt(kWindowFontFamily, kWindowFontPixels);
}

QFont smallWindowFont(int pixels)
{
    QFont font = faceAt(kWindowFontFamily, pixels);
    font.setBold(true);
    return font;
}

void useWindowFaceEverywhere()
{
    // Setting the application's face also drops the faces a desktop theme
    // gives single kinds of widget (menus, message boxes, tool tips).
    QApplication::setFont(windowFont());
}

bool fontFamilyInstalled(const char* family)
{
    return QFontDatabase::families().contains(QString::fromLatin1(family));
}

} // namespace ui
