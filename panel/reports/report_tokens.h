// The control lines of a report string. A token is acted on only as a whole
// line at depth 0 - which is all the report builders ever emit; anywhere else
// (a description holding "50%" or "%SA") a "%" is text like any other.
#ifndef PANEL_REPORTS_REPORT_TOKENS_H
#define PANEL_REPORTS_REPORT_TOKENS_H

#include <QString>

namespace reports {

enum class TokenKind {
    None,
    NewPage,           // "%NP"
    Analyzer,          // "%SA"
    Coefficients,      // "%CO" + stage digit
    InverseFilter,     // "%SI" + stage digit
    GraphicFilter,     // "%SG" + stage digit
    GraphicEqualizer,  // "%EG" + equalizer digit
};

struct ReportToken {
    TokenKind kind = TokenKind::None;
    int digit = 0;            // graph tokens: the stage or equalizer number
    qsizetype length = 0;     // characters of the token, its line end not counted
    bool isGraph() const { return kind >= TokenKind::Coefficients; }
};

// The token whose line starts at position (0-based) of report: position is
// the start of the string or follows a carriage return, and the line holds
// the token alone up to its carriage return or the end. Kind None otherwise.
ReportToken tokenLineAt(const QString& report, qsizetype position);

} // namespace reports

#endif
