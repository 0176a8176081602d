// The detail lines of each filter type and equalizer type: their wording,
// order and indentation, and the values of the windows' labels.
#include "reports/setup_report.h"

#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"

#include <gtest/gtest.h>

namespace {

struct DetailCase {
    int16_t type;
    // Each line as indent blanks and the start of its text; a line given in
    // full ends with "|".
    std::vector<const char*> lines;
};

// Splits a report into its lines. Every report line ends with a carriage return, so splitting
// leaves one empty piece after the last one; the check confirms the report ended with '\r', and
// the piece is then dropped, so "a\rb\r" gives two lines.
QStringList detailLines(const QString& report)
{
    QStringList lines = report.split(QLatin1Char('\r'));
    EXPECT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    return lines;
}

// Compares a report with a DetailCase line list. The count is asserted first and the whole output
// is printed on a mismatch, so an extra or missing line shows every line at once instead of a
// cascade of index failures.
void expectLines(const QString& report, const std::vector<const char*>& expected, const std::string& name)
{
    const QStringList lines = detailLines(report);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size())) << name << "\n"
                                                                     << qPrintable(lines.join(QLatin1Char('\n')));
    for (size_t i = 0; i < expected.size(); ++i) {
        QString want = QString::fromUtf8(expected[i]);
        // A trailing '|' marks a full line: it is chopped and the line must match exactly, so
        // "Threshold: -10dB|" rejects any further text. Without the mark only the start is
        // checked, which leaves values that depend on other settings free. A lone "|" therefore
        // stands for an empty line.
        if (want.endsWith(QLatin1Char('|')))
            EXPECT_EQ(lines[static_cast<qsizetype>(i)], want.chopped(1))
                << name << " line " << i << ": " << qPrintable(lines[static_cast<qsizetype>(i)]);
        else
            EXPECT_TRUE(lines[static_cast<qsizetype>(i)].startsWith(want))
                << name << " line " << i << ": " << qPrintable(lines[static_cast<qsizetype>(i)]);
    }
}

class ReportDetails : public ::testing::Test {
protected:
    // Every test reports stage 2 at indent 20 against these settings. The cutoff and attenuation
    // reappear in the lowpass row as "1000 Hz" and "60 dB", and a freeze value of 0 makes the
    // adaptive rows read "Adapt/Freeze: Freeze".
    void SetUp() override
    {
        // Clears the shared panel and settings state that earlier tests left behind, before the
        // stage-2 values are set.
        resetPanelState();
        SettingsModel& S = Settings;
        S.BandwidthIndex = 0;
        S.SampleFrequency = 7200.0F;
        S.MaxFrequency = 3200;
        S.LowpassCutoff(2) = 1000;
        S.LowpassAttenuation(2) = 60;
        S.StageFreeze(2) = 0;
        Device.SlotLength(2) = 1024.0F;
    }
};

TEST_F(ReportDetails, EveryFilterType)
{
    // Types 8, 10 and 13 are absent here; their longer listings have their own tests below. Rows
    // 17 and -1 show that a type outside the table still returns true and writes the two-line "No
    // Data Available." block. Tokens such as "%CO2" and "%SG2" carry the stage number 2 that is
    // passed to the call.
    const DetailCase cases[] = {
        {0, {"                    Reference Select: ", "                    Filter Size: ",
             "                    DelayChannel: ", "                    Delay: ", "                    Adapt Rate: Mu = ",
             "                    Adapt Mode: ", "                    Filter Adapts: ", "                    Threshold: -10dB|",
             "                    Processor Output: ", "                    Adapt/Freeze: Freeze|", "%CO2|"}},
        {1, {"                    Filter Size: ", "                    Prediction Span: ",
             "                    Adapt Rate: Mu = ", "                    Adapt Mode: ", "                    Filter Adapts: ",
             "                    Threshold: -10dB|", "                    Processor Output: ",
             "                    Adapt/Freeze: Freeze|", "%CO2|"}},
        {2, {"                    Cutoff Frequency:  1000 Hz|", "                    Transition Slope: ",
             "                    Stopband Attenuation:  60 dB|"}},
        {3, {"                    Cutoff Frequency: ", "                    Transition Slope: ",
             "                    Stopband Attenuation: "}},
        {4, {"                    Lower Cutoff Frequency: ", "                    Upper Cutoff Frequency: ",
             "                    Transition Slope: |", "                         Lower: ",
             "                         Upper: ", "                    Stopband Attenuation: "}},
        {5, {"                    Lower Cutoff Frequency: ", "                    Upper Cutoff Frequency: ",
             "                    Transition Slope: |", "                         Lower: ",
             "                         Upper: ", "                    Stopband Attenuation: "}},
        {6, {"                    Comb Frequency: ", "                    Notch Limit: ", "                    Notch Depth: ",
             "                    Notch Harmonics: All|"}},
        {7, {"                    Notch Frequency: ", "                    Notch Width: ", "                    Notch Depth: "}},
        {9, {"                    Slot Frequency: ", "                    Slot Width: ",
             "                    Stopband Attenuation: "}},
        {11, {"                    Filter Operation: Equalize Voice|", "                    Filter Range:  10 dB|",
              "                    Filter Gain:  0 dB|", "                    Lower Voice Limit: 7 Hz|",
              "                    Upper Voice Limit: 7 Hz|", "                    Output Shape: Flat|", "|", "%SI2|"}},
        {12, {"|", "%SG2|"}},
        {14, {"                    Substage 1:|", "                         Center Frequency: 1800Hz|",
              "                         Width: 1200.00Hz|", "                         Boost/Cut: 0.0dB|",
              "                         Enabled/Disabled: Substage In|", "|", "                    Substage 2:|",
              "                         Center", "                         Width", "                         Boost",
              "                         Enabled", "|", "                    Substage 3:|", "                         Center",
              "                         Width", "                         Boost", "                         Enabled", "|"}},
        {15, {"                    Pitch Frequency: ", "                    Pitch Limit: ",
              "                    Pitch Harmonics: All|"}},
        {16, {"                    Expansion Ratio: ", "                    Compression Ratio: ",
              "                    Limit Threshold: ", "                    Compression Threshold: ",
              "                    Attack Time: ", "                    Release Time ", }},
        {17, {"                    No Data Available.|", "|"}},
        {-1, {"                    No Data Available.|", "|"}},
    };
    // A fresh report for each case keeps one type's lines from counting toward the next case.
    for (const DetailCase& c : cases) {
        QString report;
        EXPECT_TRUE(reports::AppendFilterDetails(report, 2, c.type, 20));
        expectLines(report, c.lines, "type " + std::to_string(c.type));
        // Reporting a stage leaves Panel.CurrentStage set to that stage, which is 2 after every
        // type here.
        EXPECT_EQ(Panel.CurrentStage, 2);
    }
}

TEST_F(ReportDetails, MultipleNotchesAndSlotsListAllSixteen)
{
    Settings.MultiNotchFrequency(2, 1) = 500;
    // Types 8 and 10 share one layout: 16 numbered entries of two lines each, 32 lines in all.
    for (const int16_t type : {int16_t{8}, int16_t{10}}) {
        QString report;
        ASSERT_TRUE(reports::AppendFilterDetails(report, 2, type, 20));
        const QStringList lines = detailLines(report);
        ASSERT_EQ(lines.size(), 32);
        const QString name = type == 8 ? QStringLiteral("Notch") : QStringLiteral("Slot");
        for (int k = 1; k <= 16; ++k) {
            EXPECT_TRUE(lines[2 * (k - 1)].startsWith(QString(20, QLatin1Char(' ')) + name + QString::number(k) +
                                                        QStringLiteral(" Frequency: ")));
            EXPECT_TRUE(lines[2 * k - 1].startsWith(QString(20, QLatin1Char(' ')) + name + QString::number(k) +
                                                    QStringLiteral(" Width: ")));
        }
        EXPECT_EQ(lines[31].endsWith(QStringLiteral(" Hz")), true);
        // Only the notch type reads the frequency set above, so only that type is checked for 500
        // Hz.
        if (type == 8) {
            EXPECT_EQ(lines[0], QStringLiteral("                    Notch1 Frequency:  500 Hz"));
        }
        EXPECT_EQ(lines[2], QStringLiteral("                    ") + name + QStringLiteral("2 Frequency: (Out) Hz"));
    }
}

TEST_F(ReportDetails, TwentyBandLabelsAreLowerCased)
{
    Settings.TwentyBandGain(2, 11) = 6;
    QString report;
    ASSERT_TRUE(reports::AppendFilterDetails(report, 2, 13, 20));
    const QStringList lines = detailLines(report);
    // One heading and 20 band lines, with no blank line after them, unlike the equalizer's 20-band
    // listing, which ends in a blank line.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], QStringLiteral("                    Slider Settings:"));
    EXPECT_EQ(lines[1], QStringLiteral("                         40Hz Band Gain:  0dB"));
    EXPECT_EQ(lines[12], QStringLiteral("                         1.1kHz Band Gain: -6dB"));
}

TEST_F(ReportDetails, EveryEqualizerType)
{
    // Equalizer type 0 lists a heading, 20 bands and a blank line; type 1 writes only the graph
    // token for equalizer 2; type 2 lists two substages, where filter type 14 lists three; types 3
    // and 9 fall to "No Data Available.". The "      " entries only check that each band line is
    // indented.
    const DetailCase cases[] = {
        {0, {"                    Slider Settings:|", "                         40Hz Band Gain:  0dB|", "      ", "      ",
             "      ", "      ", "      ", "      ", "      ", "      ", "      ", "      ", "                         1.1kHz Band Gain:  0dB|",
             "      ", "      ", "      ", "      ", "      ", "      ", "      ",
             "                         3.0kHz Band Gain:  0dB|", "|"}},
        {1, {"%EG2|"}},
        {2, {"                    Substage 1:|", "                         Center Frequency: ", "                         Width: ",
             "                         Boost/Cut: ", "                         Enabled/Disabled: ", "|",
             "                    Substage 2:|", "                         Center Frequency: ", "                         Width: ",
             "                         Boost/Cut: ", "                         Enabled/Disabled: ", "|"}},
        {3, {"                    No Data Available.|", "|"}},
        {9, {"                    No Data Available.|", "|"}},
    };
    for (const DetailCase& c : cases) {
        QString report;
        EXPECT_TRUE(reports::AppendEqualizerDetails(report, 2, c.type, 20));
        expectLines(report, c.lines, "equalizer type " + std::to_string(c.type));
        // As with the stage, the equalizer number that was reported is left in
        // Panel.CurrentEqualizer.
        EXPECT_EQ(Panel.CurrentEqualizer, 2);
    }
}

TEST_F(ReportDetails, SpectralInverseNoiseLimitsAndAFrozenAdaptiveStage)
{
    SettingsModel& S = Settings;
    // Stage 3 differs from the fixture's stage 2, so none of these values can come from SetUp.
    S.SifMode(3) = 1;
    S.SifLowerLimit(3) = 10;
    S.SifUpperLimit(3) = 459;
    S.StageFreeze(3) = 1;
    QString report;
    ASSERT_TRUE(reports::AppendFilterDetails(report, 3, 11, 20));
    ASSERT_TRUE(reports::AppendFilterDetails(report, 3, 1, 20));
    const QStringList lines = detailLines(report);
    EXPECT_EQ(lines[0], QStringLiteral("                    Filter Operation: Attack Noise"));
    // The stored limits 10 and 459 are not printed as stored; the report shows 77 Hz and 3234 Hz.
    EXPECT_EQ(lines[3], QStringLiteral("                    Lower Noise Limit: 77 Hz"));
    EXPECT_EQ(lines[4], QStringLiteral("                    Upper Noise Limit: 3234 Hz"));
    EXPECT_EQ(lines[7], QStringLiteral("%SI3"));
    // A freeze value of 1 prints "Adapt", the opposite wording to the fixture's 0.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("                    Adapt/Freeze: Adapt"));
    EXPECT_EQ(lines.last(), QStringLiteral("%CO3"));
    // Reading the settings stored nothing back.
    EXPECT_EQ(S.SifLowerLimit(3), 10);
    // Building the details does not schedule a settings send: the countdown stays at 0.
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
}

} // namespace
