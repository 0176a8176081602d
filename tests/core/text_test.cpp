/*
 * Checks core/text's conversions between bytes and QString. Each byte becomes the character with
 * the same code and back again, not UTF-8, and the length and NUL bytes survive. Characters above
 * 255 are written as '?'. Trimming removes spaces but keeps tabs and line breaks, and the result
 * is cut to a maximum length.
 */
#include "core/text.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

TEST(Text, EveryByteBecomesTheCharacterWithItsCode)
{
    // All 256 byte values in order, so the round trip covers every code.
    std::array<uint8_t, 256> bytes{};
    for (int i = 0; i < 256; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    const QString text = core::bytesToText(bytes);
    ASSERT_EQ(text.size(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(text[i].unicode(), i);
    const QByteArray back = core::textToBytes(text);
    ASSERT_EQ(back.size(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(static_cast<uint8_t>(back[i]), i);
}

TEST(Text, RepliesKeepTheirLengthAndNulBytes)
{
    const uint8_t reply[] = {'!', 'O', 'K', 0, 0xFF, 0x80};
    const QString text = core::bytesToText(reply);
    EXPECT_EQ(text.size(), 6);
    EXPECT_EQ(text.left(3), "!OK");
    EXPECT_EQ(text[3].unicode(), 0);
    EXPECT_EQ(text[4].unicode(), 0xFF);
    // Not UTF-8: the two bytes C3 A9 stay two characters.
    EXPECT_EQ(core::bytesToText(std::string_view("\xC3\xA9")).size(), 2);
}

TEST(Text, CharactersBeyondOneByteAreWrittenAsQuestionMarks)
{
    // U+00E9 fits in one byte and keeps its code; U+20AC does not fit and becomes '?'.
    EXPECT_EQ(core::textToBytes(QStringLiteral("caf\u00E9")), QByteArray("caf\xE9"));
    EXPECT_EQ(core::textToBytes(QStringLiteral("5 \u20AC")), QByteArray("5 ?"));
}

TEST(Text, TrimmingRemovesBlanksOnly)
{
    // The last cases show trimming comes before cutting. Sixty sevens between blanks are cut to
    // fifty, and "abc def" cut to four keeps its inner blank, giving "abc ".
    const struct {
        QString in;
        int maxLength;
        QString out;
    } cases[] = {
        {"  5555555  ", 50, "5555555"},
        {"ATZ0E0~", 200, "ATZ0E0~"},
        {"\tx\t", 50, "\tx\t"},
        {" line one\r\nline two ", 50, "line one\r\nline two"},
        {"   ", 50, ""},
        {"", 50, ""},
        {"  " + QString(60, u'7') + "  ", 50, QString(50, u'7')},
        {"abc def", 4, "abc "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(core::trimAndCut(c.in, c.maxLength), c.out);
    }
    EXPECT_EQ(core::trimBlanks(" a b "), "a b");
}

} // namespace
