/*
 * Converts between bytes and QString at one byte per character through Latin-1, and trims spaces
 * from both ends of a text, with an optional cut to a maximum length.
 */
#include "core/text.h"

namespace core {

QString bytesToText(std::span<const uint8_t> bytes)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QString bytesToText(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray textToBytes(const QString& text)
{
    // toLatin1 writes "?" for every character it cannot hold.
    return text.toLatin1();
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only u' ' counts as a blank; a text of nothing but spaces ends with first == last and gives
    // an empty string.
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QString trimAndCut(const QString& text, int maxLength)
{
    return trimBlanks(text).left(maxLength);
}

} // namespace core
