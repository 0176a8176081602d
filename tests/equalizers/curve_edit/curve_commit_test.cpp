/*
 * Tests that committing a curve writes it into its own row of the settings table and starts one
 * update run that marks only that stage or equalizer. They also check that the backup file holds
 * the curve one value per line and loads back into the same row, and that point frequencies scale
 * with the sample frequency. The fixture swaps the update run for a recorder that snapshots the
 * synthesis flags and one table value at the moment of each call, so the tests see what was
 * already written when the run began.
 */
#include "equalizers/curve_commit.h"

#include "folders.h"
#include "panel_state.h"

#include "link/update_driver.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"

#include <gtest/gtest.h>

#include <QFile>

#include <vector>

namespace {

using curve_edit::CurveOwner;
using curve_edit::CurveTarget;

class CurveCommit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backup test opens its file by bare name, so every test needs the work folder entered
        // before any panel state is reset.
        ASSERT_TRUE(work_.entered());
        resetPanelState();
        // Each call is recorded with the mode, the built and changed flags of stages 1 to 4 and
        // both equalizers, and point 7 of hi-res row 2, all read during the call rather than
        // afterwards.
        updateRunStandInForTests().UpdateProcessor = [this](int16_t mode) {
            Run run;
            run.mode = mode;
            for (int s = 1; s <= 4; ++s) {
                run.built[s - 1] = Synthesis.StageBuilt(s);
                run.changed[s - 1] = Synthesis.StageChanged(s);
            }
            run.eqChanged[0] = Synthesis.EqualizerChanged(1);
            run.eqChanged[1] = Synthesis.EqualizerChanged(2);
            run.hiRes2 = Settings.HiResCurve(2, 7);
            runs.push_back(run);
        };
    }
    void TearDown() override { updateRunStandInForTests() = {}; }

    struct Run {
        int16_t mode = 0;
        int16_t built[4] = {};
        int16_t changed[4] = {};
        int16_t eqChanged[2] = {};
        float hiRes2 = 0;
    };
    std::vector<Run> runs;

private:
    WorkFolder work_;
};

TEST_F(CurveCommit, AStageCurveIsWrittenToItsOwnRowAndSentAtOnce)
{
    Panel.CurrentStage = 1;  // where a rebuild may have left it
    std::vector<float> curve(460, -3.0f);
    curve[7] = -21.0f;
    curve_edit::commitCurve({CurveOwner::HiResStage, 2}, curve);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mode, 0);
    EXPECT_EQ(runs[0].hiRes2, -21.0f);  // in the table before the run
    // Index 1 is stage 2, the committed row: only it is marked built, while every stage is marked
    // changed.
    EXPECT_EQ(runs[0].built[1], -1);
    EXPECT_EQ(runs[0].built[0], 0);
    for (int s = 0; s < 4; ++s)
        EXPECT_NE(runs[0].changed[s], 0) << s;
    EXPECT_EQ(runs[0].eqChanged[0], 0);
    EXPECT_EQ(Settings.HiResCurve(2, 459), -3.0f);
    EXPECT_EQ(Settings.HiResCurve(2, 460), 0.0f);  // past the last point: untouched
    EXPECT_EQ(Settings.HiResCurve(1, 7), 0.0f);
}

TEST_F(CurveCommit, AnEqualizerCurveMarksOnlyItsEqualizer)
{
    Panel.CurrentEqualizer = 1;
    std::vector<float> curve(115, -8.0f);
    curve_edit::commitCurve({CurveOwner::SpectralEqualizer, 2}, curve);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mode, 0);
    // Equalizer 2 lands in index 1; no stage flag may move for an equalizer curve.
    EXPECT_EQ(runs[0].eqChanged[1], -1);
    EXPECT_EQ(runs[0].eqChanged[0], 0);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(runs[0].changed[s], 0) << s;
        EXPECT_EQ(runs[0].built[s], 0) << s;
    }
    EXPECT_EQ(Settings.SpectralGraphicCurve(2, 114), -8.0f);
    EXPECT_EQ(Settings.SpectralGraphicCurve(2, 115), 0.0f);
    EXPECT_EQ(Settings.SpectralGraphicCurve(1, 0), 0.0f);
}

// The backup is the "Previous" memory of the present bandwidth, holding the
// served row's curve, whatever CurrentStage or CurrentEqualizer says.
TEST_F(CurveCommit, TheBackupIsThePreviousMemoryOfTheServedCurve)
{
    struct Case {
        CurveOwner owner;
        int16_t index;
        int16_t bandwidth;
        const char* name;
        int points;
    };
    const Case cases[] = {{CurveOwner::HiResStage, 3, 0, "QZ3010.DAT", 460},
                          {CurveOwner::SpectralEqualizer, 2, 5, "QZ0510.DAT", 115}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings.BandwidthIndex = c.bandwidth;
        Panel.CurrentStage = 1;
        Panel.CurrentEqualizer = 1;
        // A different memory kind and current selections here show that the backup ignores them
        // and restores them afterwards.
        CurveMemoryKind = 4;
        std::vector<float> curve(static_cast<std::size_t>(c.points), -1.5f);
        curve[1] = -42.25f;
        curve_edit::writeCurve({c.owner, c.index}, curve);
        EXPECT_EQ(curve_edit::backupFileName(c.owner).toStdString(), c.name);
        EXPECT_TRUE(curve_edit::backupCurve({c.owner, c.index}));
        // The globals are as they were.
        EXPECT_EQ(Panel.CurrentStage, 1);
        EXPECT_EQ(Panel.CurrentEqualizer, 1);
        EXPECT_EQ(CurveMemoryKind, 4);

        QFile file(QString::fromLatin1(c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // One value per line; a trailing newline may leave one extra empty entry, hence at least
        // rather than exactly.
        ASSERT_GE(lines.size(), c.points);
        EXPECT_EQ(lines[1].trimmed().toStdString(), "-42.25");
        EXPECT_EQ(lines[0].trimmed().toStdString(), "-1.5");
        // Reading it back into the served row gives the curve again.
        curve_edit::writeCurve({c.owner, c.index}, std::vector<float>(static_cast<std::size_t>(c.points), 0.0f));
        // LoadCurveFile picks its row from CurveMemoryKind and the current stage or equalizer, so
        // both are pointed at the served row first.
        CurveMemoryKind = curve_edit::memoryKindOf(c.owner);
        (c.owner == CurveOwner::HiResStage ? Panel.CurrentStage : Panel.CurrentEqualizer) = c.index;
        LoadCurveFile(QString::fromLatin1(c.name));
        EXPECT_EQ(curve_edit::readCurve({c.owner, c.index}), curve);
    }
}

TEST(CurveCommitText, PointFrequenciesFollowTheSampleFrequency)
{
    // Hi-res points step by the sample frequency over 1024 (459 × 7200 / 1024 = 3227.34375);
    // equalizer points step by it over 256 (114 × 7200 / 256 = 3206.25).
    EXPECT_DOUBLE_EQ(curve_edit::pointFrequency(CurveOwner::HiResStage, 459, 7200), 3227.34375);
    EXPECT_DOUBLE_EQ(curve_edit::pointFrequency(CurveOwner::SpectralEqualizer, 114, 7200), 3206.25);
    EXPECT_DOUBLE_EQ(curve_edit::pointFrequency(CurveOwner::SpectralEqualizer, 0, 36000), 0.0);
}

}  // namespace
