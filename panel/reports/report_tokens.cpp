/*
 * Recognises a control token only when the token fills a whole report line. tokenLineAt checks
 * that the position begins a line, takes the text up to the next carriage return or the end, and
 * compares it with the two plain tokens, or with a three-character graph name followed by one
 * digit. graphKind maps those names to their kinds.
 */
#include "reports/report_tokens.h"

namespace reports {

namespace {

TokenKind graphKind(QStringView name)
{
    if (name == u"%CO")
        return TokenKind::Coefficients;
    if (name == u"%SI")
        return TokenKind::InverseFilter;
    if (name == u"%SG")
        return TokenKind::GraphicFilter;
    if (name == u"%EG")
        return TokenKind::GraphicEqualizer;
    return TokenKind::None;
}

} // namespace

ReportToken tokenLineAt(const QString& report, qsizetype position)
{
    if (position < 0 || position >= report.size() || report.at(position) != QLatin1Char('%'))
        return {};
    if (position > 0 && report.at(position - 1) != QLatin1Char('\r'))
        return {};
    qsizetype end = report.indexOf(QLatin1Char('\r'), position);
    if (end < 0)
        end = report.size();
    const QStringView line = QStringView(report).sliced(position, end - position);
    if (line == u"%NP")
        return {TokenKind::NewPage, 0, 3};
    if (line == u"%SA")
        return {TokenKind::Analyzer, 0, 3};
    // "%SI2" gives InverseFilter with digit 2 and length 4, the CR not counted. "%SI" and "%SI12"
    // give None. isDigit also accepts non-ASCII digits, hence the check below 128.
    if (line.size() == 4 && line.at(3).isDigit() && line.at(3).unicode() < 128) {
        const TokenKind kind = graphKind(line.first(3));
        if (kind != TokenKind::None)
            return {kind, line.at(3).unicode() - '0', 4};
    }
    return {};
}

} // namespace reports
