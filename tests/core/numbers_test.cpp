/*
 * Pins down the numeric conventions of core/numbers. Rounding to 16- and 32-bit integers sends
 * ties to even and throws OverflowError outside the range. The whole part is a floor and integer
 * division truncates. Pattern and general formatting round ties away from zero, and parsing
 * accepts only finite decimal text. Every case table runs in a loop under SCOPED_TRACE, so a
 * failure names its input. The shared parse table runs twice: under the C locale, and under a
 * decimal-comma locale where the C library's own conversions change but the helpers' results must
 * not.
 */
#include "core/numbers.h"

#include "qstring_print.h"

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// One rounding expectation that both toInt16 and toInt32 must meet, so every value here lies
// inside the 16-bit range.
struct RoundCase {
    double value;
    int expected;
};

TEST(Conversion, RoundsToNearestWithHalvesToEven)
{
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Likewise -32767.5 gives -32768,
    // which is why -32768.5 still fits while 32767.5, rounding to 32768, does not.
    const RoundCase cases[] = {
        {0.5, 0},    {1.5, 2},       {2.5, 2},         {-2.5, -2},  {-0.5, 0},  {3.5, 4},
        {-3.5, -4},  {2.4999, 2},    {2.5001, 3},      {-2.5001, -3}, {0.0, 0}, {32767.4, 32767},
        {-32768.5, -32768}, {-32767.5, -32768},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(core::toInt16(c.value), c.expected);
        EXPECT_EQ(core::toInt32(c.value), c.expected);
    }
    // A float argument follows the same tie rule as a double.
    EXPECT_EQ(core::toInt16(2.5f), 2);
}

TEST(Conversion, ValueOutsideTheIntegerIsAnOverflow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The range is judged after rounding: 32767.5 becomes 32768 and -32768.6 becomes -32769, both
    // outside. NaN and both infinities count as overflows too.
    for (double v : {32767.5, -32768.6, 40000.0, -1e10, nan, inf, -inf}) {
        SCOPED_TRACE(v);
        EXPECT_THROW(core::toInt16(v), core::OverflowError);
    }
    // 2147483647.5 ties to the even 2147483648, one past the 32-bit top.
    for (double v : {2147483647.5, -2147483648.6, 1e12, nan, inf}) {
        SCOPED_TRACE(v);
        EXPECT_THROW(core::toInt32(v), core::OverflowError);
    }
    // Just inside each bound: .4 rounds down, and -2147483648.5 ties to the even minimum.
    EXPECT_EQ(core::toInt32(2147483647.4), 2147483647);
    EXPECT_EQ(core::toInt32(-2147483648.5), std::numeric_limits<int32_t>::min());

    // Integer sources are only range-checked.
    EXPECT_EQ(core::toInt16(-32768), -32768);
    EXPECT_EQ(core::toInt16(32767L), 32767);
    EXPECT_THROW(core::toInt16(32768), core::OverflowError);
    // 65535u fits its own unsigned type but not int16, so the check compares values rather than
    // bit patterns.
    EXPECT_THROW(core::toInt16(65535u), core::OverflowError);
    EXPECT_THROW(core::toInt32(2147483648LL), core::OverflowError);
    // An overflow is a run-time error for the procedure's trap.
    EXPECT_THROW(core::toInt16(1e6), core::RunTimeError);
}

// wholePart moves negatives down, so -0.5 gives -1 and -2.0001 gives -3. truncatingDivide moves
// the quotient toward zero for every sign combination.
TEST(Conversion, WholePartIsFloorAndIntegerDivisionTruncates)
{
    const struct {
        double value;
        double whole;
    } wholes[] = {{2.7, 2}, {-0.5, -1}, {-3.0, -3}, {-2.0001, -3}, {0.0, 0}};
    for (const auto& c : wholes)
        EXPECT_EQ(core::wholePart(c.value), c.whole) << c.value;

    const struct {
        long long a, b, quotient;
    } divisions[] = {{7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3}, {1, 3, 0}, {-32768, -1, 32768}};
    // -32768 / -1 gives 32768 because the quotient is held wider than 16 bits; only narrowing it
    // with toInt16 overflows.
    for (const auto& c : divisions)
        EXPECT_EQ(core::truncatingDivide(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    // A zero divisor has its own error type rather than a result.
    EXPECT_THROW(core::truncatingDivide(5, 0), core::DivisionByZeroError);
    // -32768 \ -1 does not fit 16 bits once narrowed.
    EXPECT_THROW(core::toInt16(core::truncatingDivide(-32768, -1)), core::OverflowError);
}

// pattern is the picture string given to formatNumber; expected is compared as Latin-1 text.
struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

// In these patterns 0 is a digit always shown and # a digit shown only when needed, so "#.00" on
// 0.5 gives ".50" while "##0.0" still prints every integer digit of 123456.
TEST(Format, PatternsRoundHalvesAwayFromZero)
{
    // 1000 * 1000 / 7200 is 138.888..., so "0000.000" pads to four integer digits and rounds the
    // third decimal up to 0138.889. Likewise 9.9999 at three decimals carries into a new integer
    // digit, giving 10.000.
    const FormatCase cases[] = {
        // ties
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.5, "0", "-1"},
        {0.25, "0.0", "0.3"},
        {-0.25, "0.0", "-0.3"},
        {0.125, "0.00", "0.13"},
        {31.45, "0.0", "31.5"},
        {12.25, "##0.0", "12.3"},
        {2.5, "#0", "3"},
        // decimal values held inexactly in binary count as what they are written as
        {0.35, "0.0", "0.4"},
        {1.005, "0.00", "1.01"},
        {2.675, "0.00", "2.68"},
        // below and above a half
        {2.4999, "0", "2"},
        {0.0449, "0.0", "0.0"},
        {0.05, "0.0", "0.1"},
        {0.0551, "0.0", "0.1"},
        // no minus sign on a result that shows as zero
        {-0.04, "0.0", "0.0"},
        {-0.4, "0", "0"},
        // leading zeros and carries
        {1000.0 * 1000 / 7200, "0000.000", "0138.889"},
        {9.9999, "0.000", "10.000"},
        {0.0, "0.0000", "0.0000"},
        {-1.23456, "0.0000", "-1.2346"},
        {31.5, "0.0", "31.5"},
        {-48.0, "0.0", "-48.0"},
        {8 * 1000.0 / 7200, "0.00", "1.11"},
        {3234.0, "0", "3234"},
        {123456.0, "##0.0", "123456.0"},
        {0.5, "##0.0", "0.5"},
        {0.5, "#.00", ".50"},
        {1e20, "0", "100000000000000000000"},
        {0.00001, "0.0000", "0.0000"},
        {0.00005, "0.0000", "0.0001"},
    };
    // The trace joins the pattern with std::to_string's six-decimal form of the value.
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(core::formatNumber(c.value, c.pattern), QString::fromLatin1(c.expected));
    }
}

TEST(Format, SinglesAreJudgedAtTheirOwnPrecision)
{
    // 0.35f is 0.3499999940...: at the seven digits a single holds it is the
    // tie 0.35, as the operator typed it.
    EXPECT_EQ(core::formatNumber(0.35f, "0.0"), "0.4");
    EXPECT_EQ(core::formatNumber(2.675f, "0.00"), "2.68");
    EXPECT_EQ(core::formatNumber(-0.35f, "0.0"), "-0.4");
    // 8 x (1000 / 7200) in single precision is about 1.1111, well away from a tie, giving 1.11.
    EXPECT_EQ(core::formatNumber(8.0f * (1000.0f / 7200.0f), "0.00"), "1.11");
    EXPECT_EQ(core::formatNumber(0.1f, "0.000"), "0.100");
    // Whole numbers are doubles.
    EXPECT_EQ(core::formatNumber(3234, "0"), "3234");
    // (255 - 192) / 2.0 is exactly 31.5, so one decimal shows it unrounded.
    EXPECT_EQ(core::formatNumber((255 - 192) / 2.0, "0.0"), "31.5");
}

// Refused patterns: empty, a comma, # after the point, a second point and a letter all raise
// invalid_argument. A non-finite value is an OverflowError whatever the pattern, for float and
// double alike.
TEST(Format, RefusesUnknownPatternsAndNonFiniteValues)
{
    for (const char* pattern : {"", "0,0", "0.#", "0.0.0", "x"})
        EXPECT_THROW(core::formatNumber(1.0, pattern), std::invalid_argument) << pattern;
    EXPECT_THROW(core::formatNumber(std::numeric_limits<double>::quiet_NaN(), "0"), core::OverflowError);
    EXPECT_THROW(core::formatNumber(std::numeric_limits<double>::infinity(), "0.0"), core::OverflowError);
    EXPECT_THROW(core::formatNumber(std::numeric_limits<float>::quiet_NaN(), "0.0"), core::OverflowError);
    EXPECT_THROW(core::generalNumber(std::numeric_limits<double>::infinity()), core::OverflowError);
}

TEST(Format, GeneralFormHasAtMostTheGivenSignificantDigits)
{
    const struct {
        double value;
        int digits;
        const char* expected;
    } cases[] = {
        {36000, 7, "36000"},      {0.25, 7, "0.25"},        {-1.5, 7, "-1.5"},
        {0.00001, 7, "1E-05"},    {0.0001, 7, "0.0001"},    {1.5e7, 7, "1.5E+07"},
        {1234567, 7, "1234567"},  {12345678, 7, "1.234568E+07"}, {0.1f, 7, "0.1"},
        {0.29f, 7, "0.29"},       {1.0 / 3, 7, "0.3333333"}, {2.0 / 3, 15, "0.666666666666667"},
        {0.0, 7, "0"},            {-0.0, 7, "0"},           {1e-300, 7, "1E-300"},
        {-73.41772151898734, 7, "-73.41772"}, {100, 1, "1E+02"}, {150, 1, "2E+02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(core::generalNumber(c.value, c.digits), QString::fromLatin1(c.expected));
    }
}

// A non-negative value gets a leading blank and a negative its minus; -0.0 counts as non-negative.
// So "Filter " followed by the number 1 carries two blanks.
TEST(Format, PlainNumbersCarryABlankWhereTheSignWouldBe)
{
    EXPECT_EQ(core::plainNumber(200), " 200");
    EXPECT_EQ(core::plainNumber(-5), "-5");
    EXPECT_EQ(core::plainNumber(0), " 0");
    EXPECT_EQ(core::plainNumber(int16_t{91}), " 91");
    EXPECT_EQ(core::plainNumber(uint8_t{255}), " 255");
    // The most negative long long is written out in full.
    EXPECT_EQ(core::plainNumber(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(core::plainNumber(0.25), " 0.25");
    EXPECT_EQ(core::plainNumber(-1.5), "-1.5");
    EXPECT_EQ(core::plainNumber(36000.0f, 7), " 36000");
    EXPECT_EQ(core::plainNumber(-0.0), " 0");
    EXPECT_EQ(QStringLiteral("Filter ") + core::plainNumber(1), "Filter  1");
    // Single-precision values are written at their own precision.
    EXPECT_EQ(core::plainNumber(0.1f), " 0.1");
    EXPECT_EQ(core::generalNumber(0.1f), "0.1");
    EXPECT_EQ(core::plainNumber(-2.3f), "-2.3");
}

// toSingle keeps any finite double within float range, even -3e38 near the float limit. Beyond
// that range (1e39), and for infinity or NaN, it throws OverflowError.
TEST(Convert, ToSingleRefusesWhatASingleCannotHold)
{
    EXPECT_EQ(core::toSingle(0.5), 0.5f);
    EXPECT_EQ(core::toSingle(-3.0e38), -3.0e38f);
    for (double bad : {1e39, -1e39, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(core::toSingle(bad), core::OverflowError) << bad;
}

// value is checked only when accepted is true.
struct ParseCase {
    const char* text;
    bool accepted;
    double value;
};

// Accepted forms: an optional sign, digits with the point on either side, an optional exponent
// with digits, and surrounding blanks or tabs. Refused forms: named NaN and infinities, a lone
// point or sign, an exponent without digits, hex, comma or apostrophe separators, trailing text,
// inner blanks, doubled signs, and values beyond a double such as 1e999.
const ParseCase kParseCases[] = {
    {"1.5", true, 1.5},      {".25", true, 0.25},     {"-.5", true, -0.5},     {"1E-05", true, 1e-5},
    {"1e-05", true, 1e-5},   {"-1E+02", true, -100},  {"3.", true, 3},         {"+2", true, 2},
    {"+.5", true, 0.5},      {" 7 ", true, 7},        {"\t-10\t", true, -10},  {"0", true, 0},
    {"36000", true, 36000},  {"0.29", true, 0.29},    {"1E+38", true, 1e38},
    {"abc", false, 0},       {"nan", false, 0},       {"NaN", false, 0},       {"inf", false, 0},
    {"-Infinity", false, 0}, {"", false, 0},          {" ", false, 0},         {".", false, 0},
    {"-", false, 0},         {"1e", false, 0},        {"1e+", false, 0},       {"E5", false, 0},
    {"0x10", false, 0},      {"1,5", false, 0},       {"1.5abc", false, 0},    {"1 5", false, 0},
    {"1.2.3", false, 0},     {"--1", false, 0},       {"1e999", false, 0},     {"-1e999", false, 0},
    {"1'000", false, 0},
};

// Runs every case through both overloads, byte text and Qt text, which must agree with the table.
// ASSERT returns from this function at the first acceptance mismatch, so an absent value is never
// dereferenced.
void expectParses(const char* context)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(std::string(context) + " \"" + c.text + "\"");
        const std::optional<double> bytes = core::parseNumber(std::string_view(c.text));
        const std::optional<double> text = core::parseNumber(QStringView(QString::fromLatin1(c.text)));
        ASSERT_EQ(bytes.has_value(), c.accepted);
        ASSERT_EQ(text.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(*bytes, c.value);
            EXPECT_DOUBLE_EQ(*text, c.value);
        }
    }
}

TEST(Parse, AcceptsFiniteDecimalNumbersOnly)
{
    expectParses("C locale");
    // Characters beyond ASCII are never part of a number.
    EXPECT_FALSE(core::parseNumber(QStringView(u"\uFF11")).has_value());
    EXPECT_FALSE(core::parseNumber(QStringView(u"1\u00A0")).has_value());
}

// A process whose locale writes a decimal comma, as a German desktop's does:
// the C library's own conversions change, the helpers do not.
class DecimalCommaLocale : public ::testing::Test {
protected:
    // Tries the installed German UTF-8 locale first. If setlocale refuses it, localedef compiles
    // one into the temporary directory and LOCPATH is pointed there before a second try; the test
    // is skipped if that also fails. Qt's default locale is set as well, so Qt's formatting writes
    // a comma too.
    void SetUp() override
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            // Build the locale privately when the system has not installed it.
            ASSERT_TRUE(dir_.isValid());
            const QString target = dir_.path() + QStringLiteral("/de_DE.UTF-8");
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), target});
            ::setenv("LOCPATH", qPrintable(dir_.path()), 1);
            if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
                GTEST_SKIP() << "no locale with a decimal comma can be set up on this machine";
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Puts back the C locale, LOCPATH and Qt's default, so later tests in the same process see a
    // decimal point again.
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        QLocale::setDefault(QLocale::c());
    }

    // Holds any locale built by localedef; QTemporaryDir removes it when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(DecimalCommaLocale, NumbersStillUseAPoint)
{
    // The locale is in force: the C library now reads and writes a comma.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    ASSERT_STREQ(buffer, "1,5");
    // These checks prove the comma locale is really in force before the helpers are tried: strtod
    // stops at the point and reads only 1.
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);
    ASSERT_EQ(QLocale().toString(1.5), "1,5");

    // The same table must give the same results with the comma locale active.
    expectParses("decimal-comma locale");
    EXPECT_EQ(core::formatNumber(1.25, "0.0"), "1.3");
    EXPECT_EQ(core::formatNumber(-2.5, "0.00"), "-2.50");
    // 1234567.5 ties, rounds away from zero and is written with no group separators.
    EXPECT_EQ(core::formatNumber(1234567.5, "0"), "1234568");
    EXPECT_EQ(core::generalNumber(0.25, 7), "0.25");
    EXPECT_EQ(core::generalNumber(1e-5, 7), "1E-05");
    EXPECT_EQ(core::plainNumber(-1.5), "-1.5");
    EXPECT_EQ(core::plainNumber(12345), " 12345");
}

} // namespace
