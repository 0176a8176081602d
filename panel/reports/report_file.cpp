/*
 * Turns a report string into the bytes of a text file and writes them. reportFileText walks the
 * report one character at a time, gathering text until each carriage return and emitting it with a
 * CRLF ending; token lines found by tokenLineAt are skipped, and graph tokens emit a fixed
 * two-line notice instead. WriteReportToFile reads the existing bytes first when appending, adds
 * the new text, and passes the whole result to core::replaceFileContents.
 */
#include "reports/report_file.h"

#include "core/safe_file.h"
#include "reports/report_tokens.h"

#include <QFile>
#include <QFileInfo>

namespace reports {

namespace {

const QByteArray kFileLineEnd = QByteArrayLiteral("\r\n");

} // namespace

QByteArray reportFileText(const QString& report, bool doubleSpaced)
{
    QByteArray out;
    QString line;
    const auto writeLine = [&out](const QString& text) {
        out += text.toUtf8();
        out += kFileLineEnd;
    };
    for (qsizetype i = 0; i < report.size(); ++i) {
        const ReportToken token = tokenLineAt(report, i);
        if (token.kind != TokenKind::None) {
            // The token and the carriage return that ends its line.
            i += token.length;
            line.clear();
            if (token.isGraph()) {
                writeLine(QStringLiteral("     (Graphics Display only available when printing"));
                writeLine(QStringLiteral("      report directly from the Ravaza Control Panel.)"));
            }
            continue;
        }
        const QChar c = report.at(i);
        // Only text closed by a carriage return becomes a file line.
        if (c != QLatin1Char('\r')) {
            line += c;
            continue;
        }
        writeLine(line);
        // A second carriage return right after the first is a blank report line. It is consumed
        // here and gives exactly one empty line, so double spacing adds nothing more. For example,
        // "A\r\rB\r" single-spaced gives A, an empty line, then B.
        if (i + 1 < report.size() && report.at(i + 1) == QLatin1Char('\r')) {
            writeLine(QString());
            ++i;
        } else if (doubleSpaced) {
            writeLine(QString());
        }
        line.clear();
    }
    return out;
}

bool WriteReportToFile(const QString& report, const QString& path, bool append, bool doubleSpaced)
{
    QByteArray contents;
    // When the path is missing, appending starts from empty contents, so the file is created.
    if (append && QFileInfo::exists(path)) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly))
            return false;
        contents = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return false;
    }
    contents += reportFileText(report, doubleSpaced);
    return core::replaceFileContents(path, contents);
}

} // namespace reports
