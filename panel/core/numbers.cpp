/*
 * Converts reals to integers and single precision, formats numbers with fixed patterns or in
 * general form, and parses typed text, all without the process locale. Formatting first reduces a
 * finite value to n significant decimal digits and the power of ten of the first, using
 * std::to_chars (decimalDigits). It then either rounds those digits to a pattern's decimals by
 * string arithmetic (formatWithPrecision) or lays them out with or without an exponent
 * (generalNumber). Parsing checks the text's form by hand before handing the accepted span to
 * std::from_chars. leadingNumber tells overflow from underflow by the digits themselves. No
 * function keeps state between calls.
 */
#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <stdexcept>

namespace core {

namespace detail {
// Used by the integer templates in the header, which widen the out-of-range value to long long so
// one message form serves every integral type.
void throwOverflow(long long value, const char* width)
{
    throw OverflowError(std::to_string(value) + " does not fit a " + width + " integer");
}
} // namespace detail

namespace {

[[noreturn]] void throwNotFinite()
{
    throw OverflowError("not a finite number");
}

// Rounds first and checks the range after. So 32767.4 becomes 32767 and fits 16 bits, while
// 32767.5 rounds to the even 32768 and throws. Both limits of int16_t and int32_t are exact in a
// double, so the comparison needs no margin.
template <class I>
I toInteger(double value, const char* width)
{
    if (!std::isfinite(value))
        throwNotFinite();
    const double r = roundHalfEven(value);
    if (r < static_cast<double>(std::numeric_limits<I>::min()) ||
        r > static_cast<double>(std::numeric_limits<I>::max()))
        throw OverflowError(std::to_string(value) + " does not fit a " + width + " integer");
    return static_cast<I>(r);
}

// The magnitude of a finite value as n significant decimal digits and the
// power of ten of the first: |value| = d0.d1d2... x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal decimalDigits(double value, int significantDigits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, significantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal d;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    }
    int exponent = 0;
    // The '+' of a positive exponent is skipped because from_chars accepts only a minus sign.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    d.exponent = exponent;
    return d;
}

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits)
{
    // Carries from the last digit leftwards; when every digit was 9 the string grows by one, so
    // 999 becomes 1000.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

struct Pattern {
    int minimumIntegerDigits = 0;
    int decimals = 0;
};

// A '.' is allowed once, '0' anywhere and '#' only before the point. An empty pattern or any other
// character throws, so "0,0" or "#.#" is refused rather than formatted loosely.
Pattern parsePattern(std::string_view pattern)
{
    Pattern p;
    bool afterPoint = false;
    bool valid = !pattern.empty();
    for (char c : pattern) {
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == '0') {
            ++(afterPoint ? p.decimals : p.minimumIntegerDigits);
        } else if (c == '#' && !afterPoint) {
            // an optional integer digit: written only when the number has it
        } else {
            valid = false;
        }
    }
    if (!valid)
        throw std::invalid_argument("unsupported number pattern \"" + std::string(pattern) + "\"");
    return p;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

QString formatWithPrecision(double value, int significantDigits, std::string_view pattern)
{
    const Pattern p = parsePattern(pattern);
    if (!std::isfinite(value))
        throwNotFinite();

    const Decimal d = decimalDigits(value, significantDigits);
    // The digits of the integer K = |value| x 10^decimals, rounded half away
    // from zero on the decimal form.
    const long keep = static_cast<long>(d.exponent) + 1 + p.decimals;
    std::string k;
    // keep is the number of digits of K. For 0.25 with "0.0": exponent -1, keep 1, k is "2", and
    // the next digit 5 raises it to "3", written 0.3. At keep 0 only the first digit decides: 0.5
    // with "0" gives 1, 0.04 with "0.0" gives 0. Below 0 the value cannot reach half the last
    // decimal.
    if (keep < 0) {
        k.assign(1, '0');
    } else if (keep == 0) {
        k.assign(1, d.digits[0] >= '5' ? '1' : '0');
    } else if (keep >= static_cast<long>(d.digits.size())) {
        // Digits needed beyond the n held are zeros: 1e20 with "0" needs 21 digits from 15.
        k = d.digits + std::string(static_cast<std::size_t>(keep) - d.digits.size(), '0');
    } else {
        k = d.digits.substr(0, static_cast<std::size_t>(keep));
        if (d.digits[static_cast<std::size_t>(keep)] >= '5')
            incrementDigits(k);
    }
    // Leading zeros are dropped, then the decimals and minimum integer digits are padded back. An
    // all-zero K becomes empty and the padding alone writes zero: 0.001 with "0.00" gives 0.00.
    const std::size_t firstNonZero = k.find_first_not_of('0');
    const bool isZero = firstNonZero == std::string::npos;
    k = isZero ? std::string() : k.substr(firstNonZero);

    const auto decimals = static_cast<std::size_t>(p.decimals);
    if (k.size() < decimals)
        k.insert(0, decimals - k.size(), '0');
    std::string integerPart = k.substr(0, k.size() - decimals);
    const std::string fraction = k.substr(k.size() - decimals);
    const auto minimum = static_cast<std::size_t>(p.minimumIntegerDigits);
    if (integerPart.size() < minimum)
        integerPart.insert(0, minimum - integerPart.size(), '0');

    std::string text;
    if (value < 0 && !isZero)
        text += '-';
    text += integerPart;
    if (decimals > 0)
        text += '.' + fraction;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

double roundHalfEven(double value)
{
    // nearbyint rounds in the current rounding mode, which the panel never
    // changes from its default, to nearest with ties to even.
    return std::nearbyint(value);
}

int16_t toInt16(double value)
{
    return toInteger<int16_t>(value, "16-bit");
}

int32_t toInt32(double value)
{
    return toInteger<int32_t>(value, "32-bit");
}

double wholePart(double value)
{
    return std::floor(value);
}

long long truncatingDivide(long long dividend, long long divisor)
{
    if (divisor == 0)
        throw DivisionByZeroError("division by zero");
    // The minimum long long divided by -1 has no representable result and is undefined in C++, so
    // it is reported as an overflow before dividing.
    if (divisor == -1 && dividend == std::numeric_limits<long long>::min())
        detail::throwOverflow(dividend, "64-bit");
    return dividend / divisor; // C++ integer division truncates towards zero
}

QString formatNumber(double value, std::string_view pattern)
{
    return formatWithPrecision(value, 15, pattern);
}

QString formatSingle(float value, std::string_view pattern)
{
    // The float widens to double exactly; reducing to 7 digits then drops the binary tail, so 0.1f
    // formats as 0.1 rather than 0.10000000149.
    return formatWithPrecision(value, 7, pattern);
}

QString generalNumber(double value, int significantDigits)
{
    if (!std::isfinite(value))
        throwNotFinite();
    // to_chars is asked for significantDigits - 1 digits after the first, so this range keeps that
    // at 0..16.
    if (significantDigits < 1 || significantDigits > 17)
        throw std::invalid_argument("significant digits outside 1..17");
    // Zero returns early because its digits are all zeros, and the trailing-zero trim below would
    // leave no first digit to write.
    if (value == 0)
        return QStringLiteral("0");

    Decimal d = decimalDigits(value, significantDigits);
    // Trailing zeros carry nothing in the general form: 36000 keeps digits 36 with exponent 4.
    const std::size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last + 1);

    std::string text = value < 0 ? "-" : "";
    // With n = 15, 0.00001 (exponent -5) writes 1E-05. The value 1.5e7 writes 1.5E+07 at n = 7 but
    // 15000000 at n = 15. The exponent always has at least two digits.
    if (d.exponent < -4 || d.exponent >= significantDigits) {
        text += d.digits[0];
        if (d.digits.size() > 1)
            text += '.' + d.digits.substr(1);
        const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
        text += d.exponent < 0 ? "E-" : "E+";
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (d.exponent < 0) {
        // Exponents here are -1..-4: 0.25 gets no zeros after the point, 0.0012 (exponent -3) gets
        // two.
        text += "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    } else {
        const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
        // Digits that end before the units place are padded with zeros (36 at exponent 4 gives
        // 36000). Otherwise the point goes after exponent + 1 digits (15 at exponent 0 gives 1.5).
        if (d.digits.size() <= integerDigits) {
            text += d.digits + std::string(integerDigits - d.digits.size(), '0');
        } else {
            text += d.digits.substr(0, integerDigits) + '.' + d.digits.substr(integerDigits);
        }
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString plainNumber(double value, int significantDigits)
{
    const QString text = generalNumber(value, significantDigits);
    return text.startsWith(u'-') ? text : QStringLiteral(" ") + text;
}

std::optional<double> parseNumber(std::string_view text)
{
    // Only blanks and tabs are trimmed; a newline or other space character stays and fails the
    // form check.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    // Check the whole form first: the converter below would also take "nan",
    // "inf" and hexadecimal forms.
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool plus = false;
    // At most one sign is taken; a second one meets the digit loop and leaves no mantissa digits,
    // so "+-5" is refused.
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        plus = text[i] == '+';
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // A mantissa needs a digit before or after the point, which refuses ".", "+" and an empty
    // text.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        // An exponent marker without digits, as in "3e", is refused here, where leadingNumber
        // reads it as text after the number.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    if (plus)
        text.remove_prefix(1); // the converter takes a minus sign only
    double value = 0;
    // A range error, a stop before the end or a non-finite result each give nullopt, so an
    // accepted value is always finite.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(QStringView text)
{
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        // A character above ASCII refuses the whole text rather than being dropped, so a
        // non-breaking space or a full-width digit makes the text unreadable.
        if (c.unicode() > 127)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    return parseNumber(std::string_view(ascii));
}

double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    // start includes the sign, so the converter sees a minus directly.
    const std::size_t start = i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The power of ten of the first significant digit, to tell an overflow
    // from an underflow when the converter refuses the value.
    std::optional<long long> firstSignificantIndex;  // counted from the start of the digits
    long long integerDigits = 0;
    while (i < n && isDigit(text[i])) {
        if (text[i] != '0' && !firstSignificantIndex)
            firstSignificantIndex = integerDigits;
        ++integerDigits;
        ++i;
    }
    long long fractionDigits = 0;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            if (text[i] != '0' && !firstSignificantIndex)
                firstSignificantIndex = integerDigits + fractionDigits;
            ++fractionDigits;
            ++i;
        }
    }
    // No digits, or only zeros: 0 whatever follows.
    if (!firstSignificantIndex)
        return 0.0;
    std::size_t end = i;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        std::size_t exponentDigits = 0;
        while (j < n && isDigit(text[j])) {
            // Exponent digits stop accumulating once the value reaches a million, so a long run
            // cannot overflow exponent; end still moves past all of them.
            if (exponent < 1000000)
                exponent = exponent * 10 + (text[j] - '0');
            ++j;
            ++exponentDigits;
        }
        // "3e" or "3e+" is the number 3 followed by other text.
        if (exponentDigits != 0) {
            end = j;
            if (exponentNegative)
                exponent = -exponent;
        }
    }
    // number is never empty here: it holds at least the significant digit found above.
    std::string_view number = text.substr(start, end - start);
    if (number.front() == '+')
        number.remove_prefix(1); // the converter takes a minus sign only
    double value = 0;
    const auto result =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (result.ec == std::errc() && std::isfinite(value))
        return value;
    // Refused as out of range: too large or too small, by the power of ten of
    // the first significant digit.
    const long long power = integerDigits - *firstSignificantIndex - 1 + exponent;
    if (power > 0) {
        const double largest = std::numeric_limits<double>::max();
        return negative ? -largest : largest;
    }
    return 0.0;
}

double leadingNumber(QStringView text)
{
    // Only the ASCII start can be a number; the first other character ends it.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 127)
            break;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    return leadingNumber(std::string_view(ascii));
}

// The bound is the largest float itself, so a double just above it that would round down to that
// value is refused too.
float toSingle(double value)
{
    // Converting a double beyond the single range is undefined, not an
    // infinity: every such store goes through here.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        throw OverflowError(std::to_string(value) + " does not fit a single-precision number");
    return static_cast<float>(value);
}

} // namespace core
