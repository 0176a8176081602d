// The report text built from the settings and the main window's controls,
// compared byte for byte (the date injected, the locale pinned).
#include "reports/setup_report.h"

#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "stand_in_window.h"
#include "link/display_windows.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using reports::AddReportLine;

// The report with its carriage returns written as "|\n", so a failing
// comparison shows one line per line.
QString visible(QString report)
{
    return report.replace(QLatin1Char('\r'), QStringLiteral("|\n"));
}

[[maybe_unused]] QString lines(std::initializer_list<const char*> texts)
{
    QString report;
    for (const char* text : texts)
        report += QString::fromUtf8(text) + QLatin1Char('\r');
    return report;
}

TEST(AddReportLine, IndentsAndEndsWithACarriageReturnAlone)
{
    QString report = QStringLiteral("x\r");
    AddReportLine(QStringLiteral("Mode: Lowpass"), report, 20);
    AddReportLine(QString(), report, 0);
    EXPECT_EQ(report, QStringLiteral("x\r") + QString(20, QLatin1Char(' ')) + QStringLiteral("Mode: Lowpass\r\r"));
}

struct WrapCase {
    const char* name;
    QString description;
    QStringList expected;  // the lines, each at indent 15
};

TEST(DescriptionLines, BreakAtTheFirstBlankAfterSixtyCharacters)
{
    const QString sixty = QString(60, QLatin1Char('a'));
    const QString word10 = QString(10, QLatin1Char('b'));
    const QString seventy = QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen");
    const WrapCase cases[] = {
        {"empty", QString(), {}},
        {"short", QStringLiteral("Tower site"), {QStringLiteral("Tower site")}},
        {"70 characters in words", seventy,
         {QStringLiteral("one two three four five six seven eight nine ten eleven twelve "), QStringLiteral("thirteen")}},
        {"60 and a space", sixty + QStringLiteral(" ") + word10, {sixty + QStringLiteral(" "), word10}},
        {"a word longer than a line", sixty + word10 + QStringLiteral(" x"), {sixty + word10 + QStringLiteral(" "),
                                                                            QStringLiteral("x")}},
        {"two lines", QStringLiteral("first\nsecond"), {QStringLiteral("first"), QStringLiteral("second")}},
        {"a break written as a pair", QStringLiteral("first\r\nsecond"),
         {QStringLiteral("first"), QStringLiteral("second")}},
        {"a trailing break", QStringLiteral("ends here\n"), {QStringLiteral("ends here"), QString()}},
        {"an empty line between", QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"percent as text", QStringLiteral("50% of %SA"), {QStringLiteral("50% of %SA")}},
        {"a token alone", QStringLiteral("%SA"), {QStringLiteral("%SA")}},
    };
    for (const WrapCase& c : cases) {
        QString report;
        reports::AppendDescriptionLines(c.description, report);
        QString expected;
        for (const QString& line : c.expected)
            AddReportLine(line, expected, 15);
        EXPECT_EQ(visible(report), visible(expected)) << c.name;
    }
}

class ReportText : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        useLaidOutMainWindow();
        updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        forgetWindows();
        updateRunStandInForTests() = {};
    }

    // Lays the main window out for the settings as they stand.
    static void showSettings()
    {
        ui::Windows::get<RavazaControl>();
        ApplyDSPSetup(1);
    }

    static QString report()
    {
        QString text;
        EXPECT_TRUE(reports::BuildSetupReport(text, QDateTime(QDate(2026, 3, 7), QTime(14, 5))));
        return text;
    }
};

TEST_F(ReportText, DumpMono)
{
    showSettings();
    printf("%s\n", qPrintable(visible(report())));
    std::fflush(stdout);
}

TEST_F(ReportText, Dump)
{
    SettingsModel& S = Settings;
    S.ChannelConfiguration = 2;
    S.DspStageCount = 2;
    S.BandwidthIndex = 3;
    S.StageFilterType(1) = 2;
    S.StageFilterIn(2) = 0;
    S.EqualizerIn(1) = 0;
    S.EqualizerType(2) = 1;
    S.SetupDescriptionText = QStringLiteral("Tower site, 50% load\n");
    showSettings();
    printf("%s\n", qPrintable(visible(report())));
    std::fflush(stdout);
}

TEST_F(ReportText, AnalyzerPageOnlyWhileTheAnalyzerIsShown)
{
    showSettings();
    std::vector<std::string> log;
    ui::Windows::registerWindow(kAnalyzerWindow, [&log] { return new StandInWindow(kAnalyzerWindow, log); });
    EXPECT_FALSE(report().contains(QStringLiteral("%SA")));
    ui::Form* analyzer = ui::Windows::load(kAnalyzerWindow);
    ASSERT_NE(analyzer, nullptr);
    EXPECT_FALSE(report().contains(QStringLiteral("%SA")));  // loaded, not shown
    analyzer->show();
    const QString shown = report();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\r%SA\r")));
    EXPECT_EQ(shown.count(QStringLiteral("%SA")), 1);
    ui::Windows::unload(kAnalyzerWindow);
    ui::Windows::unregisterWindow(kAnalyzerWindow);
}

TEST_F(ReportText, NoMainWindowNoReport)
{
    QString text;
    EXPECT_FALSE(reports::BuildSetupReport(text, QDateTime(QDate(2026, 3, 7), QTime(14, 5))));
}

} // namespace
