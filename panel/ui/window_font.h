// The face every window's captions are set in.
//
// The windows are laid out in twips for a narrow sans-serif face at 8.25
// points (11 pixels at the 15 twips to a pixel of ui/geometry.h), mostly bold.
// The desktop's default face (DejaVu Sans on Debian) is far wider, so captions
// lost their ends, and a narrow face asked for by name is not on a plain
// system. Measured over every window, Liberation Sans Narrow is the face whose
// captions all fit their controls; Liberation Sans (Arial's widths) and DejaVu
// Sans Condensed each leave a few too wide. The setup script installs it (its
// package: fonts-liberation).
#ifndef PANEL_UI_WINDOW_FONT_H
#define PANEL_UI_WINDOW_FONT_H

#include <QFont>

namespace ui {

inline constexpr const char* kWindowFontFamily = "Liberation Sans Narrow";
// 8.25 points on the 96 dots per inch the twips are converted at.
inline constexpr int kWindowFontPixels = 11;

// The window face at its size, regular weight (a window makes it bold).
QFont windowFont();
// The window face at a size in pixels, bold: the small scale labels (band
// frequencies) that the layouts give a small bold face.
QFont smallWindowFont(int pixels);

// Makes the window face the program's face: drop-down menus, message boxes,
// the file and print dialogs and tool tips then show their texts in the face
// the windows use. Called once, right after the application object is made.
void useWindowFaceEverywhere();

// Whether the font database has the family itself (not a stand-in chosen by
// the font configuration).
bool fontFamilyInstalled(const char* family);

} // namespace ui

#endif
