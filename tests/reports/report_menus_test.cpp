// Both file commands of the main window's report menu, end to end through the
// report module the fresh start registers: file dialog, spacing question, file.
#include "reports/report_file.h"
#include "reports/setup_report.h"

#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "test_files.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

namespace {

// The file's lines but the dated one, which follows the clock.
QList<QByteArray> undatedLines(const QByteArray& text)
{
    // Splitting on '\n' leaves the '\r' on each line, so both sides are compared with the same
    // CRLF ends.
    QList<QByteArray> lines = text.split('\n');
    lines.removeIf([](const QByteArray& line) { return line.contains("Setup Report for "); });
    return lines;
}

class ReportMenus : public ::testing::Test {
protected:
    // Builds the main window as a fresh start lays it out. Processor updates are replaced by a
    // no-op, so applying the setup sends nothing.
    void SetUp() override
    {
        resetPanelState();
        useLaidOutMainWindow();
        updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
        ui::Windows::get<RavazaControl>();
        ApplyDSPSetup(1);
    }
    void TearDown() override
    {
        forgetWindows();
        updateRunStandInForTests() = {};
    }

    // The expected file bytes, made by the same builder and converter the menu commands use. The
    // clock makes the dated line differ, hence undatedLines.
    QByteArray expectedFile(bool doubleSpaced)
    {
        QString report;
        EXPECT_TRUE(reports::BuildSetupReport(report));
        return reports::reportFileText(report, doubleSpaced);
    }

    QTemporaryDir dir;
    ui::UiScript script;
};

TEST_F(ReportMenus, PrintToFileThenAppendDoubleSpaced)
{
    const QString path = dir.filePath(QStringLiteral("REPORT.TXT"));
    put(path, "stale\r\n");
    // Answering Yes to the spacing question gives a single-spaced file, and the print command
    // replaces "stale".
    script.chooseFile(path).answer(ui::MessageAnswer::Yes);
    ui::Windows::get<RavazaControl>().FilePrintCom->trigger();
    const QByteArray single = expectedFile(false);
    EXPECT_EQ(undatedLines(contentsOf(path)), undatedLines(single));

    // Answering No gives double spacing, and the append command adds the result after the
    // single-spaced file.
    script.chooseFile(path).answer(ui::MessageAnswer::No);
    ui::Windows::get<RavazaControl>().AppendFilePrintCom->trigger();
    EXPECT_EQ(undatedLines(contentsOf(path)), undatedLines(single + expectedFile(true)));
    // Every dialog was scripted, and the two commands showed exactly two message boxes, one
    // question each.
    EXPECT_EQ(script.unscripted(), 0);
    ASSERT_EQ(script.messageBoxes().size(), 2U);
}

} // namespace
