// Curve memory files and the memory chooser, in a temporary current folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <functional>

#include "folders.h"
#include "panel_state.h"
#include "settings/curve_memory.h"
#include "main/mem_select.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "test_files.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/ui_script.h"

namespace {

// Short alias so the value helpers and tests below read and write the shared settings model in
// place.
SettingsModel& S = Settings;

// Counts LF bytes only. Files built by linesOf end every line with CR LF, so for them the count
// equals the number of lines. A last line without a newline would not be counted.
int lineCount(const QByteArray& contents)
{
    return static_cast<int>(contents.count('\n'));
}

// A file of the given lines, CR LF after each.
QByteArray linesOf(const QStringList& lines)
{
    // Each line is converted with toLatin1, so text outside Latin-1 would not round-trip. An empty
    // list gives an empty file.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// The values a kind holds for the current stage or equalizer, as numbers.
std::vector<double> valuesOf(int16_t kind)
{
    // Stage and equalizer are read when called, so set Panel before calling. Kind 1 reads settings
    // row eq + 8, so equalizer 1 is row 9 and 2 is row 10. Kind 2 gives the six SIF settings, then
    // 460 shape points: 466 values, mode first and upper limit at index 4. Every kind not listed,
    // such as 0 or 7, falls to the 115-point spectral curve.
    std::vector<double> v;
    const int stage = Panel.CurrentStage;
    const int eq = Panel.CurrentEqualizer;
    switch (kind) {
    case 1:
        for (int b = 0; b < 20; ++b)
            v.push_back(S.GraphicGains(eq + 8, b));
        break;
    case 2:
        for (int16_t x : {S.SifMode(stage), S.SifRange(stage), S.SifOutputShape(stage), S.SifLowerLimit(stage),
                          S.SifUpperLimit(stage), S.SifGain(stage)})
            v.push_back(x);
        for (int p = 0; p < 460; ++p)
            v.push_back(S.SifShape(stage, p));
        break;
    case 3:
        for (int p = 0; p < 460; ++p)
            v.push_back(S.HiResCurve(stage, p));
        break;
    case 4:
        for (int b = 0; b < 20; ++b)
            v.push_back(S.TwentyBandGain(stage, b));
        break;
    default:
        for (int p = 0; p < 115; ++p)
            v.push_back(S.SpectralGraphicCurve(eq, p));
        break;
    }
    return v;
}

// Gives every value of a kind its own value, shifted by seed, that the file
// carries exactly and that the clamps leave alone.
void fillCurve(int16_t kind, int seed)
{
    // Values stay inside the ranges the loaders clamp to. For example, (b + seed) % 41 is 0..40,
    // and -0.125 * (0..479) reaches at most -59.875, inside 0..-60. With seed 3 band 0 gets 3, and
    // with seed 11 it gets 11, so two seeds give different curves.
    const int stage = Panel.CurrentStage;
    const int eq = Panel.CurrentEqualizer;
    switch (kind) {
    case 1:
        for (int b = 0; b < 20; ++b)
            S.GraphicGains(eq + 8, b) = static_cast<int16_t>((b + seed) % 41);
        break;
    case 2:
        S.SifMode(stage) = 1;
        S.SifRange(stage) = static_cast<int16_t>(20 + seed % 10);
        S.SifOutputShape(stage) = 2;
        S.SifLowerLimit(stage) = static_cast<int16_t>(5 + seed % 10);
        S.SifUpperLimit(stage) = static_cast<int16_t>(400 + seed % 50);
        S.SifGain(stage) = static_cast<int16_t>(seed % 41);
        for (int p = 0; p < 460; ++p)
            S.SifShape(stage, p) = -0.25f * static_cast<float>((p + seed) % 200);
        break;
    case 3:
        for (int p = 0; p < 460; ++p)
            S.HiResCurve(stage, p) = -0.125f * static_cast<float>((p + seed) % 480);
        break;
    case 4:
        for (int b = 0; b < 20; ++b)
            S.TwentyBandGain(stage, b) = static_cast<int16_t>((2 * b + seed) % 41);
        break;
    default:
        for (int p = 0; p < 115; ++p)
            S.SpectralGraphicCurve(eq, p) = -0.5f * static_cast<float>((p + seed) % 120);
        break;
    }
}

class CurveMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every file name in these tests is relative, so nothing may run unless the temporary work
        // folder was entered.
        ASSERT_TRUE(work_.entered());
        // Clears panel and settings values left by the previous test before the limits below are
        // set.
        resetPanelState();
        // The limits the DSP setup would derive for the clamps.
        S.MaxFrequency = 3200;
        // Stages are numbered 1..4 here, matching the stage indexes the tests pass to
        // StageChanged.
        for (int s = 1; s <= 4; ++s) {
            S.StageMaxTaps(s) = 1024;
            S.StageMaxFilterSize(s) = 1024;
            S.StageMaxDelay(s) = 4095;
        }
        // These are the defaults that fillCurve and valuesOf use unless a test changes them. The
        // stage-2 rows and the equalizer-1 row, settings row 9, are the ones touched.
        Panel.CurrentStage = 2;
        Panel.CurrentEqualizer = 1;
    }

    void TearDown() override { forgetWindows(); }

    QString folder() const { return work_.path(); }

    // Runs the chooser, the operator doing `steps`.
    int16_t choose(int16_t kind, int16_t mode, const std::function<void(MemSelect&)>& steps)
    {
        // The runner gets the form ChooseCurveMemory shows modally and drives it through `steps`.
        // It captures `steps` by reference, so it is cleared afterwards and no later modal form
        // reaches the dead lambda.
        ui::setModalRunner([&](ui::Form& form) { steps(static_cast<MemSelect&>(form)); });
        const int16_t result = ChooseCurveMemory(kind, mode);
        ui::setModalRunner({});
        return result;
    }
    // Buttons 0..9 are the memories labelled 1..10, and index 10 is the "Previous" button.
    int16_t press(int16_t kind, int16_t mode, int index)
    {
        return choose(kind, mode, [index](MemSelect& w) { ui::press(*w.Command1[index]); });
    }

    // Records each message box requested, so tests can check what was reported without showing
    // anything.
    ui::UiScript script;

private:
    WorkFolder work_;
};

// Kind, bandwidth and number are joined in decimal with no padding. For example, (3, 4, 10) gives
// QZ3410.DAT and (4, 0, 9) gives QZ409.DAT.
TEST_F(CurveMemory, FileNamesJoinKindBandwidthAndNumberInPlainDecimal)
{
    struct Case {
        int16_t kind, bandwidth, number;
        const char* name;
    };
    const Case cases[] = {
        {3, 4, 0, "QZ340.DAT"}, {3, 4, 10, "QZ3410.DAT"}, {1, 2, 2, "QZ122.DAT"},
        {3, 2, 2, "QZ322.DAT"}, {0, 5, 10, "QZ0510.DAT"}, {4, 0, 9, "QZ409.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurveMemoryFileName(c.kind, c.bandwidth, c.number), QString::fromLatin1(c.name));
    EXPECT_STREQ(kCurveScratchFileName, "QZ999999.DAT");
}

TEST_F(CurveMemory, EachKindGoesToItsFileAndComesBack)
{
    struct Case {
        int16_t kind;
        int lines;
    };
    // The line count is the number of values each kind saves. It is 466 for kind 2 (six settings
    // plus 460 points), and 115 for both 0 and 7, which share the spectral branch.
    const Case cases[] = {{0, 115}, {1, 20}, {2, 466}, {3, 460}, {4, 20}, {7, 115}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // CurveMemoryKind, not an argument, selects which values SaveCurveFile and LoadCurveFile
        // handle.
        CurveMemoryKind = c.kind;
        fillCurve(c.kind, 3);
        const std::vector<double> stored = valuesOf(c.kind);
        ASSERT_TRUE(SaveCurveFile("M.DAT"));
        EXPECT_EQ(lineCount(contentsOf("M.DAT")), c.lines);
        // Overwriting with another seed first proves the load below really restores the stored
        // values instead of leaving them untouched.
        fillCurve(c.kind, 11);
        ASSERT_NE(valuesOf(c.kind), stored);
        LoadCurveFile("M.DAT");
        EXPECT_EQ(valuesOf(c.kind), stored);
    }
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(CurveMemory, TheSpectralInverseMemoryKeepsItsSettingsFirst)
{
    CurveMemoryKind = 2;
    S.SifMode(2) = 1;
    S.SifRange(2) = 30;
    S.SifOutputShape(2) = 2;
    S.SifLowerLimit(2) = 7;
    S.SifUpperLimit(2) = 300;
    S.SifGain(2) = 12;
    S.SifShape(2, 0) = -1.5f;
    ASSERT_TRUE(SaveCurveFile("SIF.DAT"));
    // The values are written in shortest decimal form, one per CR LF line. The second shape point
    // is still its reset value 0.
    EXPECT_TRUE(contentsOf("SIF.DAT").startsWith("1\r\n30\r\n2\r\n7\r\n300\r\n12\r\n-1.5\r\n0\r\n"));
}

// Loading a name that does not exist leaves an empty file behind and gives the reset values, not
// the filled ones.
TEST_F(CurveMemory, AMissingFileIsCreatedAndGivesTheResetValues)
{
    for (int16_t kind : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(kind);
        CurveMemoryKind = kind;
        fillCurve(kind, 5);
        const QString name = QStringLiteral("NEW%1.DAT").arg(kind);
        LoadCurveFile(name);
        std::vector<double> expected(valuesOf(kind).size(), 0.0);
        if (kind == 2)
            expected[4] = 459;  // the upper limit
        EXPECT_EQ(valuesOf(kind), expected);
        EXPECT_TRUE(QFile::exists(name));
        EXPECT_EQ(contentsOf(name), QByteArray());
    }
}

TEST_F(CurveMemory, AShortFileFillsWhatItHoldsAndExtraOrFaultyLinesAreLeft)
{
    CurveMemoryKind = 3;
    // The seed-1 fill is replaced by zeros past the third point, so the load resets the whole
    // curve before reading the file.
    fillCurve(3, 1);
    put("SHORT.DAT", linesOf({"-1", "-2.5", "-3"}));
    LoadCurveFile("SHORT.DAT");
    std::vector<double> expected(460, 0.0);
    expected[0] = -1;
    expected[1] = -2.5;
    expected[2] = -3;
    EXPECT_EQ(valuesOf(3), expected);

    // A line that is no number of its type ends the reading there.
    CurveMemoryKind = 4;
    QStringList lines;
    for (int b = 0; b < 25; ++b)
        lines << QString::number(b + 1);
    lines[5] = QStringLiteral("loud");
    put("BAD.DAT", linesOf(lines));
    LoadCurveFile("BAD.DAT");
    EXPECT_EQ(valuesOf(4), (std::vector<double>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    lines[5] = QStringLiteral("6");
    put("LONG.DAT", linesOf(lines));
    LoadCurveFile("LONG.DAT");
    EXPECT_EQ(valuesOf(4).back(), 20);
}

// A damaged filter memory cannot hand the stage a gain its slider cannot show
// or its gain word cannot hold: each value goes to the nearer end of 0..40.
TEST_F(CurveMemory, AGraphicFilterMemoryIsBroughtIntoItsRangeWhenRead)
{
    struct Case {
        const char* line;
        int16_t loaded;
    };
    // Values clamp to the nearer end of 0..40, including the int16 extremes: -32768 gives 0 and
    // 32767 gives 40.
    const Case cases[] = {{"-10", 0}, {"55", 40}, {"0", 0}, {"40", 40}, {"41", 40},
                          {"-1", 0},  {"17", 17}, {"-32768", 0}, {"32767", 40}};
    CurveMemoryKind = 4;
    QStringList lines;
    for (const Case& c : cases)
        lines << QLatin1String(c.line);
    put("DAMAGED.DAT", linesOf(lines));
    fillCurve(4, 3);
    LoadCurveFile("DAMAGED.DAT");
    for (std::size_t b = 0; b < std::size(cases); ++b) {
        SCOPED_TRACE(cases[b].line);
        // The values land in the row of the current stage, 2.
        EXPECT_EQ(S.TwentyBandGain(2, static_cast<int>(b)), cases[b].loaded);
    }
    // The other stages' rows are not touched.
    EXPECT_EQ(S.TwentyBandGain(1, 0), 0);
}

// A drawn curve memory outside 0..-60 dB would put points above the plot, and
// a value above 0 would count as undrawn at the next edit: each point goes to
// the nearer end.
TEST_F(CurveMemory, ADrawnCurveMemoryIsBroughtIntoItsRangeWhenRead)
{
    struct Case {
        const char* line;
        float loaded;
    };
    // Values are clamped to 0..-60. For example, 9999 and 0.5 become 0, and -60.25 and -1000
    // become -60.
    const Case cases[] = {{"9999", 0.0f}, {"0.5", 0.0f}, {"0", 0.0f},       {"-12.5", -12.5f},
                          {"-60", -60.0f}, {"-60.25", -60.0f}, {"-1000", -60.0f}};
    // Kind 3 is the Hi-Res curve and kind 0 the spectral one; both take the same clamp.
    for (const int16_t kind : {int16_t{3}, int16_t{0}}) {
        SCOPED_TRACE(kind);
        CurveMemoryKind = kind;
        QStringList lines;
        for (const Case& c : cases)
            lines << QLatin1String(c.line);
        put("DAMAGED.DAT", linesOf(lines));
        fillCurve(kind, 3);
        LoadCurveFile("DAMAGED.DAT");
        const std::vector<double> loaded = valuesOf(kind);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].line);
            EXPECT_EQ(loaded[i], cases[i].loaded);
        }
        // The points the file does not hold keep the reset value.
        EXPECT_EQ(loaded.back(), 0.0);
    }
}

// The current equalizer is 2, so saving and loading use settings row 10. Row 9, equalizer 1, is
// filled with 40 to show whether the load copied into it, which happens only for
// ChannelConfiguration 1.
TEST_F(CurveMemory, TheGraphicEqualizerMemoryFillsBothEqualizersOnlyWhenLinked)
{
    struct Case {
        int16_t configuration;
        bool otherFilled;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.configuration);
        S.ChannelConfiguration = c.configuration;
        Panel.CurrentEqualizer = 2;
        CurveMemoryKind = 1;
        for (int b = 0; b < 20; ++b) {
            S.GraphicGains(9, b) = 40;
            S.GraphicGains(10, b) = static_cast<int16_t>(b);
        }
        ASSERT_TRUE(SaveCurveFile("EQ.DAT"));
        for (int b = 0; b < 20; ++b)
            S.GraphicGains(10, b) = 0;
        LoadCurveFile("EQ.DAT");
        for (int b = 0; b < 20; ++b) {
            EXPECT_EQ(S.GraphicGains(10, b), b);
            EXPECT_EQ(S.GraphicGains(9, b), c.otherFilled ? b : 40);
        }
    }
}

// ANY.DAT does not exist, so each load reads the reset values. Only kind 4 sets StageChanged(3) to
// -1 and the send countdown to 5; the other kinds leave both at 0.
TEST_F(CurveMemory, OnlyTheGraphicFilterMemoryMarksTheStagesForSending)
{
    for (int16_t kind : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(kind);
        CurveMemoryKind = kind;
        for (int s = 1; s <= 4; ++s)
            Synthesis.StageChanged(s) = 0;
        Panel.SettingsSendCountdown = 0;
        LoadCurveFile("ANY.DAT");
        EXPECT_EQ(Synthesis.StageChanged(3), kind == 4 ? -1 : 0);
        EXPECT_EQ(Panel.SettingsSendCountdown, kind == 4 ? 5 : 0);
    }
}

// --- the chooser ----------------------------------------------------------

TEST_F(CurveMemory, TheChooserNamesKindModeAndBandwidth)
{
    // Bandwidth indexes 0..5 give 3.2, 5.4, 6.5, 8, 11 and 15 kHz, and index 6 also shows 3.2 kHz.
    // Kind 9 is captioned like kind 0. Mode 1 stores and mode 0 recalls.
    struct Case {
        int16_t kind, mode, bandwidth;
        const char* caption;
        const char* bandwidthMessage;
    };
    const Case cases[] = {
        {0, 1, 0, "Store Spectral Graphic Equalizer", "3.2kHz BW Memories:"},
        {9, 0, 1, "Recall Spectral Graphic Equalizer", "5.4kHz BW Memories:"},
        {1, 1, 2, "Store 20-Band Graphic Equalizer", "6.5kHz BW Memories:"},
        {1, 0, 3, "Recall 20-Band Graphic Equalizer", "8kHz BW Memories:"},
        {2, 1, 4, "Store Spectral Inverse Filter", "11kHz BW Memories:"},
        {2, 0, 5, "Recall Spectral Inverse Filter", "15kHz BW Memories:"},
        {3, 1, 6, "Store Hi-Res Graphic Equalizer", "3.2kHz BW Memories:"},
        {3, 0, 0, "Recall Hi-Res Graphic Equalizer", "3.2kHz BW Memories:"},
        {4, 1, 0, "Store 20-Band Graphic Filter", "3.2kHz BW Memories:"},
        {4, 0, 0, "Recall 20-Band Graphic Filter", "3.2kHz BW Memories:"},
    };
    // Both notes must match the labels character for character, including the two spaces after
    // "They".
    const QString recallNote = QStringLiteral(
        "The recallable memories are the memories that have been previously stored using the 'Store' button. They  "
        "are available to all filter stages and are configuration (.zrd) file independent.");
    const QString storeNote =
        QStringLiteral("A stored memory is available to all filter stages and is configuration (.zrd) file independent.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        S.BandwidthIndex = c.bandwidth;
        // Set to -1 beforehand so the check inside the form shows the chooser has set
        // CurveMemoryResult to 0 before the operator acts.
        CurveMemoryResult = -1;
        choose(c.kind, c.mode, [&](MemSelect& w) {
            EXPECT_EQ(CurveMemoryResult, 0);
            EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.caption));
            EXPECT_EQ(w.BWMessage->text(), QString::fromLatin1(c.bandwidthMessage));
            EXPECT_EQ(w.Label2->text(), c.mode == 1 ? storeNote : recallNote);
            EXPECT_EQ(w.Label1->text(), c.kind == 2 ? "Click on desired memory."
                                                    : "Click on desired memory or press cancel to exit.");
            // "Previous" is visible only when recalling, mode 0. Command2 is the cancel button
            // that ends each case.
            EXPECT_EQ(w.Command1[10]->isVisibleTo(&w), c.mode != 1);
            for (int n = 0; n < 10; ++n)
                EXPECT_EQ(w.Command1[n]->text(), QString::number(n + 1));
            EXPECT_EQ(w.Command1[10]->text(), "Previous");
            ui::press(*w.Command2);
        });
    }
}

TEST_F(CurveMemory, CancelAndTheCloseBoxBothLeaveWithoutAChoice)
{
    fillCurve(3, 2);
    const std::vector<double> before = valuesOf(3);
    // Both ways out return -1 and unload the form. They leave the curve alone and create no file,
    // not even the scratch file.
    EXPECT_EQ(choose(3, 0, [](MemSelect& w) { ui::press(*w.Command2); }), -1);
    EXPECT_EQ(choose(3, 0, [](MemSelect& w) { w.close(); }), -1);
    EXPECT_FALSE(ui::Windows::isLoaded(MemSelect::kFormName));
    EXPECT_EQ(valuesOf(3), before);
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(CurveMemory, StoringWritesTheChosenMemoryAndLeavesPreviousAlone)
{
    S.BandwidthIndex = 4;
    fillCurve(3, 4);
    const QByteArray previous = linesOf({"-7"});
    put("QZ3410.DAT", previous);
    // Button 0 stores as number 0, so bandwidth 4 and kind 3 give QZ340.DAT. Storing touches
    // neither the Previous file QZ3410.DAT nor the scratch file.
    EXPECT_EQ(press(3, 1, 0), 0);
    EXPECT_FALSE(ui::Windows::isLoaded(MemSelect::kFormName));
    EXPECT_EQ(lineCount(contentsOf("QZ340.DAT")), 460);
    EXPECT_EQ(contentsOf("QZ3410.DAT"), previous);
    EXPECT_FALSE(QFile::exists(kCurveScratchFileName));
}

TEST_F(CurveMemory, RecallingANeverStoredMemoryGivesZerosAndKeepsTheCurveAsPrevious)
{
    S.BandwidthIndex = 2;
    CurveMemoryKind = 3;
    fillCurve(3, 6);
    const std::vector<double> present = valuesOf(3);
    // Memory "3" of the Hi-Res kind at this bandwidth.
    EXPECT_EQ(press(3, 0, 2), 0);
    EXPECT_EQ(valuesOf(3), std::vector<double>(460, 0.0));
    EXPECT_EQ(contentsOf("QZ322.DAT"), QByteArray());
    fillCurve(3, 50);
    // The curve present before the recall was kept as number 10, the Previous memory. The scratch
    // file is left behind afterwards.
    LoadCurveFile("QZ3210.DAT");
    EXPECT_EQ(valuesOf(3), present);
    EXPECT_TRUE(QFile::exists(kCurveScratchFileName));
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(CurveMemory, RecallingTheSpectralInverseMemoryClampsWhatItRead)
{
    S.BandwidthIndex = 0;
    fillCurve(2, 1);
    // Memory QZ200.DAT does not exist, so the reset values are read and then clamped. A range of 0
    // comes out as 10, while 0 and 459 for the limits and 0 for the gain are left as they are.
    EXPECT_EQ(press(2, 0, 0), 0);
    // Reset values 0 and 459, then the legal ranges.
    EXPECT_EQ(S.SifUpperLimit(2), 459);
    EXPECT_EQ(S.SifLowerLimit(2), 0);
    EXPECT_EQ(S.SifRange(2), 10);
    EXPECT_EQ(S.SifGain(2), 0);
}

TEST_F(CurveMemory, RecallingPreviousSwapsItWithThePresentCurve)
{
    S.BandwidthIndex = 1;
    CurveMemoryKind = 1;
    fillCurve(1, 1);
    const std::vector<double> a = valuesOf(1);
    ASSERT_TRUE(SaveCurveFile(CurveMemoryFileName(1, 1, kPreviousCurveMemory)));
    fillCurve(1, 9);
    const std::vector<double> b = valuesOf(1);

    // Each press of Previous swaps the two curves. The present curve becomes Previous and the old
    // Previous becomes present, so two presses give back b.
    EXPECT_EQ(press(1, 0, 10), 0);
    EXPECT_EQ(valuesOf(1), a);
    EXPECT_EQ(press(1, 0, 10), 0);
    EXPECT_EQ(valuesOf(1), b);
}

TEST_F(CurveMemory, RecallingAMemoryOfTheKindReadsItForTheCurrentStage)
{
    S.BandwidthIndex = 2;
    Panel.CurrentStage = 1;
    CurveMemoryKind = 4;
    fillCurve(4, 7);
    const std::vector<double> stored = valuesOf(4);
    // Stored from stage 1 as QZ422.DAT: kind 4, bandwidth 2, number 2.
    EXPECT_EQ(press(4, 1, 2), 0);
    ASSERT_TRUE(QFile::exists("QZ422.DAT"));

    // Any stage recalls any memory of its kind.
    Panel.CurrentStage = 3;
    EXPECT_EQ(press(4, 0, 2), 0);
    EXPECT_EQ(valuesOf(4), stored);
    // Recalling a graphic filter memory also sets the send countdown to 5, as in the load test
    // above.
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

// A curve that could not be kept in the scratch file is reported, and
// "Previous" is not replaced by the older scratch copy.
TEST_F(CurveMemory, AScratchCopyThatCannotBeWrittenLeavesPreviousAlone)
{
    S.BandwidthIndex = 0;
    CurveMemoryKind = 3;
    fillCurve(3, 8);
    ASSERT_TRUE(SaveCurveFile("QZ301.DAT"));
    const std::vector<double> memory = valuesOf(3);
    const QByteArray previous = linesOf({"-11"});
    const QByteArray staleScratch = linesOf({"-22"});
    put("QZ3010.DAT", previous);
    put(kCurveScratchFileName, staleScratch);
    // Only the scratch file refuses to be written.
    setMode(folder(), 0777);
    setMode("QZ3010.DAT", 0666);
    setMode(kCurveScratchFileName, 0444);
    fillCurve(3, 30);

    int16_t result = 0;
    bool refused = false;
    {
        // OrdinaryUser is held only around the press; `refused` records whether writing the
        // scratch file is actually denied under it.
        const OrdinaryUser user;
        refused = OrdinaryUser::refused(kCurveScratchFileName);
        result = press(3, 0, 1);
    }
    // Skipped when the process can write read-only files anyway, since the failure path would then
    // never run.
    if (!refused)
        GTEST_SKIP() << "this process writes into read-only files";
    EXPECT_EQ(result, 0);
    // The chosen memory, QZ301.DAT, is still loaded even though the present curve could not be
    // kept.
    EXPECT_EQ(valuesOf(3), memory);
    EXPECT_EQ(contentsOf("QZ3010.DAT"), previous);
    EXPECT_EQ(contentsOf(kCurveScratchFileName), staleScratch);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    // The warning names the scratch file in the fixed form "Cannot open file <name> for output.",
    // with only an Ok button.
    EXPECT_EQ(script.messageBoxes()[0], (ui::MessageBoxRequest{"File Error", "Cannot open file QZ999999.DAT for output.",
                                                               ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
}

TEST_F(CurveMemory, AMemoryThatCannotBeWrittenIsReportedAndCountsAsNotStored)
{
    S.BandwidthIndex = 0;
    fillCurve(4, 3);
    int16_t result = 0;
    bool readOnlyHeld = false;
    {
        // The folder is read-only only inside this block, so the tearing down of the fixture can
        // still remove files.
        const ReadOnlyFolder readOnly(folder());
        readOnlyHeld = readOnly.effective();
        result = press(4, 1, 5);
    }
    if (!readOnlyHeld)
        GTEST_SKIP() << "this process writes into read-only folders";
    // A failed store returns -1, the same as cancelling, and leaves no QZ405.DAT behind.
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(QFile::exists("QZ405.DAT"));
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].text, "Cannot open file QZ405.DAT for output.");
}

} // namespace
