// Text as the panel moves it between the line, files and windows.
//
// Bytes from the unit and from the panel's own files become text one to one:
// byte b is the character with code b (Latin-1), never decoded as UTF-8, so a
// reply holding any byte value, NUL included, keeps its length and its bytes.
// Text written back out becomes one byte per character; a character above 255,
// which only the operator's typing can bring in, is written as "?".
//
// "Blanks" are space characters only: trimming leaves tabs and line breaks
// alone, as the stored texts (a setup description may hold line breaks) need.
#ifndef PANEL_CORE_TEXT_H
#define PANEL_CORE_TEXT_H

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <string_view>

namespace core {

QString bytesToText(std::span<const uint8_t> bytes);
QString bytesToText(std::string_view bytes);
QByteArray textToBytes(const QString& text);

// Without leading and trailing spaces.
QString trimBlanks(const QString& text);
// Trimmed of blanks, then cut to at most maxLength characters.
QString trimAndCut(const QString& text, int maxLength);

} // namespace core

#endif
