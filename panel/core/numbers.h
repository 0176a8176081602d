// Numbers as the panel's procedures compute and show them. Every conversion,
// format and parse of a number in the panel goes through here, never through
// ad-hoc casts or the process locale (Qt sets the locale from the environment,
// and a German desktop would otherwise write "1,5").
//
// Conversions
//   toInt16, toInt32    real to integer: to the nearest integer, an exact half
//                       to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2,
//                       -2.5 -> -2). A result outside the integer's range, or a
//                       value that is not finite, throws core::OverflowError
//                       for the procedure's error trap. The integer overloads
//                       check the range only.
//   wholePart           the largest integer not above the value (floor):
//                       wholePart(-0.5) is -1.
//   truncatingDivide    integer division towards zero (-7 / 2 is -3); a zero
//                       divisor throws core::DivisionByZeroError. Narrow the
//                       result with toInt16 / toInt32 where it is stored.
//
// Text (always with "." as decimal point and no digit grouping)
//   formatNumber        a fixed pattern of the windows and the report: "0",
//                       "0.0", "0.00", "0.000", "0.0000", "0000.000", "##0.0",
//                       "#0" ... Each "0" before the point is a digit always
//                       written (leading zeros), each "#" one written only when
//                       needed; each "0" after the point is one decimal.
//                       Tie rule: the value is first taken to the precision
//                       it is held in - 15 significant digits for a double, 7
//                       for a single - so 0.35, held in binary as 0.34999...,
//                       counts as 0.35; then it is rounded to the pattern's
//                       decimals with an exact half going away from zero:
//                       0.5 -> "1", 2.5 -> "3", -2.5 -> "-3", 0.25 -> "0.3"
//                       with "0.0".
//                       A result that shows as zero has no minus sign.
//   generalNumber       the shortest text with at most n significant digits:
//                       "36000", "0.25", "-1.5", and an exponent where the
//                       magnitude needs one (below 0.0001, or n digits or more
//                       before the point): "1E-05", "1.5E+07".
//   plainNumber         the number-to-text form of labels, list entries and
//                       report values: one blank before a number that is not
//                       negative, "-" before one that is (200 -> " 200",
//                       -5 -> "-5"); reals in the general form above, with
//                       15 significant digits unless told (7 suits a Single).
//   parseNumber         reads a number: optional blanks or tabs around, an
//                       optional sign, digits with an optional "." (".25",
//                       "-.5" and "3." are fine), an optional exponent
//                       ("1E-05"). Nothing else: no decimal comma, no digit
//                       grouping, no hex, no "nan" or "inf", no trailing text.
//                       A value beyond the range of a double is refused too,
//                       so every accepted value is finite; so is one too small
//                       to tell from zero ("1e-400").
//   leadingNumber       reads what a typed box holds as a number, forgivingly:
//                       optional blanks or tabs, then the longest start of the
//                       text that parseNumber's form allows ("1.5ms" -> 1.5,
//                       "3e" -> 3, "-.5x" -> -0.5); the rest is ignored. A
//                       text with no such start counts as 0 ("", "abc", "nan",
//                       "inf", "."). A magnitude beyond a double's range gives
//                       the largest finite double of its sign, so a caller's
//                       limit takes it; one too small to tell from zero gives
//                       0. The result is always finite.
//
// Formatting a value that is not finite throws core::OverflowError.
#ifndef PANEL_CORE_NUMBERS_H
#define PANEL_CORE_NUMBERS_H

#include "core/errors.h"

#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace core {

double roundHalfEven(double value);

int16_t toInt16(double value);
int32_t toInt32(double value);
// A real value stored as single precision; overflow (or a non-finite value) is
// an error, as for the integer conversions.
float toSingle(double value);

namespace detail {
[[noreturn]] void throwOverflow(long long value, const char* width);
}

template <std::integral I>
int16_t toInt16(I value)
{
    if (std::cmp_less(value, std::numeric_limits<int16_t>::min()) ||
        std::cmp_greater(value, std::numeric_limits<int16_t>::max()))
        detail::throwOverflow(static_cast<long long>(value), "16-bit");
    return static_cast<int16_t>(value);
}

template <std::integral I>
int32_t toInt32(I value)
{
    if (std::cmp_less(value, std::numeric_limits<int32_t>::min()) ||
        std::cmp_greater(value, std::numeric_limits<int32_t>::max()))
        detail::throwOverflow(static_cast<long long>(value), "32-bit");
    return static_cast<int32_t>(value);
}

double wholePart(double value);

long long truncatingDivide(long long dividend, long long divisor);

QString formatNumber(double value, std::string_view pattern);
QString formatSingle(float value, std::string_view pattern);
// A single-precision value is formatted at its own precision.
template <std::same_as<float> F>
QString formatNumber(F value, std::string_view pattern)
{
    return formatSingle(value, pattern);
}

QString generalNumber(double value, int significantDigits = 15);
// A single-precision value is written at its own precision (0.1f gives "0.1").
template <std::same_as<float> F>
QString generalNumber(F value, int significantDigits = 7)
{
    return generalNumber(static_cast<double>(value), significantDigits);
}

template <std::integral I>
QString plainNumber(I value)
{
    const long long v = static_cast<long long>(value);
    return (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v);
}
QString plainNumber(double value, int significantDigits = 15);
template <std::same_as<float> F>
QString plainNumber(F value, int significantDigits = 7)
{
    return plainNumber(static_cast<double>(value), significantDigits);
}

std::optional<double> parseNumber(std::string_view text);
std::optional<double> parseNumber(QStringView text);

double leadingNumber(std::string_view text);
double leadingNumber(QStringView text);

} // namespace core

#endif
