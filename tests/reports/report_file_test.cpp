// The report as a text file: exact bytes, append, and writes that fail.
#include "reports/report_file.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using reports::reportFileText;
using reports::WriteReportToFile;

// The two lines that each graph token line ("%CO", "%SI", "%SG" or "%EG" with a number) becomes in
// the text file, already ending in CRLF.
const QByteArray kNotice = QByteArrayLiteral("     (Graphics Display only available when printing\r\n"
                                             "      report directly from the Ravaza Control Panel.)\r\n");

// name labels failures; single and doubled hold the exact bytes of the report without and with
// double spacing.
struct FileTextCase {
    const char* name;
    QString report;
    QByteArray single;
    QByteArray doubled;
};

TEST(ReportFileText, LinesTokensAndSpacing)
{
    // Each '\r' becomes CRLF, and "%NP" and "%SA" lines vanish. Graph-token lines become kNotice,
    // which never gets an extra blank line. Double spacing adds a blank line after each text line
    // unless one already follows. A token counts only as a whole line, so "%NPX" and " %CO1" stay
    // text. Text after the last '\r' is dropped, and the output is UTF-8.
    const FileTextCase cases[] = {
        {"plain lines", QStringLiteral("          Title\rnext\r"), "          Title\r\nnext\r\n",
         "          Title\r\n\r\nnext\r\n\r\n"},
        {"a following blank line stays one", QStringLiteral("a\r\rb\r"), "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n\r\n"},
        {"page tokens leave nothing", QStringLiteral("a\r%NP\rb\r%SA\r"), "a\r\nb\r\n", "a\r\n\r\nb\r\n\r\n"},
        {"a token after a blank line", QStringLiteral("a\r\r%NP\rb\r"), "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n\r\n"},
        {"graph tokens leave the notice", QStringLiteral("a\r%CO1\r\r%SI2\r%SG3\r%EG2\r"),
         "a\r\n" + kNotice + "\r\n" + kNotice + kNotice + kNotice,
         "a\r\n\r\n" + kNotice + "\r\n\r\n" + kNotice + kNotice + kNotice},
        {"percent inside a line is text", QStringLiteral("   50% and %SA\r%NPX\r %CO1\r"),
         "   50% and %SA\r\n%NPX\r\n %CO1\r\n", "   50% and %SA\r\n\r\n%NPX\r\n\r\n %CO1\r\n\r\n"},
        {"no line end at the end", QStringLiteral("a\rtail"), "a\r\n", "a\r\n\r\n"},
        {"UTF-8", QStringLiteral("Zürich\r"), "Z\xc3\xbcrich\r\n", "Z\xc3\xbcrich\r\n\r\n"},
    };
    for (const FileTextCase& c : cases) {
        EXPECT_EQ(reportFileText(c.report, false), c.single) << c.name;
        EXPECT_EQ(reportFileText(c.report, true), c.doubled) << c.name;
    }
}

class ReportFile : public ::testing::Test {
protected:
    // Each test gets its own directory, which is removed along with the fixture.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("REPORT.TXT")); }
};

TEST_F(ReportFile, ReplacesOrAppends)
{
    // put writes raw bytes, so the replacement can be told apart from the old content.
    put(path(), "old\r\n");
    // The flags after the path are append, then double spacing: false, false replaces the file
    // with single-spaced text.
    ASSERT_TRUE(WriteReportToFile(QStringLiteral("new\r"), path(), false, false));
    EXPECT_EQ(contentsOf(path()), "new\r\n");
    ASSERT_TRUE(WriteReportToFile(QStringLiteral("more\r"), path(), true, true));
    EXPECT_EQ(contentsOf(path()), "new\r\nmore\r\n\r\n");

    const QString fresh = dir.filePath(QStringLiteral("FRESH.TXT"));
    // Appending to a file that does not yet exist creates it.
    ASSERT_TRUE(WriteReportToFile(QStringLiteral("first\r"), fresh, true, false));
    EXPECT_EQ(contentsOf(fresh), "first\r\n");
}

TEST_F(ReportFile, AFailedWriteKeepsTheOldFile)
{
    // 4000 bytes fit under the limit below, but the 100001-character report does not.
    const QByteArray old(4000, 'x');
    put(path(), old);
    const QString report = QString(100000, QLatin1Char('y')) + QLatin1Char('\r');
    {
        // Room for the old contents, not for the report.
        const FileSizeLimit limit(8192);
        // Under the limit both the append and the replace fail. Neither touches the old file, and
        // the directory listing afterward shows no leftover file beside it.
        EXPECT_FALSE(WriteReportToFile(report, path(), true, false));
        EXPECT_FALSE(WriteReportToFile(report, path(), false, true));
    }
    EXPECT_EQ(contentsOf(path()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("REPORT.TXT")});

    // A path inside a directory that does not exist fails in both modes.
    EXPECT_FALSE(WriteReportToFile(report, dir.filePath(QStringLiteral("missing/REPORT.TXT")), false, false));
    EXPECT_FALSE(WriteReportToFile(report, dir.filePath(QStringLiteral("missing/REPORT.TXT")), true, false));
}

} // namespace
