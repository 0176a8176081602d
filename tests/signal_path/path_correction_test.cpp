// The path delay dialog: typed delays snapped to 8-sample steps, Enter in a
// box, the headphone alignment state it holds while open, the volume, Zero
// All, the delays derived when the DSP setup is applied, and what reaches
// the unit.
#include "signal_path_fixture.h"

#include "signal_path/path_correction.h"
#include "main/apply_dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class PathCorrectionTest : public SignalPathTest {
protected:
    // Types into a delay box and presses Enter there, as the operator does.
    static void typeDelay(PathCorrection& d, int16_t row, const QString& text)
    {
        QLineEdit& box = *d.DelayBox(row);
        // The focus as the window keeps it, and the event the box gets (a
        // window that is not active sends none).
        box.setFocus(Qt::TabFocusReason);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&box, &in);
        box.setText(text);
        // Return is pressed in the box itself, which is what makes the dialog take the typed text.
        QTest::keyClick(&box, Qt::Key_Return);
    }
};

TEST_F(PathCorrectionTest, TypedDelayIsSnappedToEightSampleStepsAndShownAgain)
{
    // At bandwidth 0 a sample is 1/7200 s and at 5 it is 1/36000 s, and delays snap to the nearest
    // multiple of 8: 1.5 ms is 10.8 samples, 1.35 steps, so 8, shown as 1.11; 0.56 ms is 4.03
    // samples, just over half a step, so 8; at 36000 Hz 1.5 ms is 54 samples, 6.75 steps, so 56,
    // shown as 1.56. Large values stop at 524280, which is 72816.67 ms at 7200 Hz. Empty, negative
    // and non-numeric text give 0, and a trailing unit is ignored.
    const struct {
        int16_t bandwidth;
        const char* typed;
        int32_t samples;
        const char* shown;
    } cases[] = {
        {0, "1.5", 8, "1.11"},       {0, "0.004", 0, "0.00"},     {0, "0.56", 8, "1.11"},
        {0, "-3", 0, "0.00"},        {0, "", 0, "0.00"},          {0, "abc", 0, "0.00"},
        {0, "1e9", 524280, "72816.67"}, {0, "nan", 0, "0.00"},    {0, "inf", 0, "0.00"},
        {0, "1.5ms", 8, "1.11"},     {0, "2.25", 16, "2.22"},     {5, "1e9", 524280, "14563.33"},
        {5, "1.5", 56, "1.56"},      {5, "1e999", 524280, "14563.33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bandwidth) + " \"" + c.typed + "\"");
        Settings.BandwidthIndex = c.bandwidth;
        auto& d = load<PathCorrection>();
        // An impossible count, so each case must write its own.
        Settings.PathDelaySamples(1) = -1;
        typeDelay(d, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(Settings.PathDelaySamples(1), c.samples);
        EXPECT_EQ(d.DelayBox(1)->text(), c.shown);
        // The scroll holds steps of 8 offset by 32768: 0 samples is -32768 and 524280 (65535
        // steps) is 32767.
        EXPECT_EQ(d.DelayScroll(1)->Value(), c.samples / 8 - 32768);
        // The stored milliseconds are derived again from the snapped count, so a typed 1.5 is kept
        // as 8 samples, about 1.11 ms.
        EXPECT_FLOAT_EQ(Settings.PathDelayMs(1), c.samples * (1000.0f / (c.bandwidth == 5 ? 36000.0f : 7200.0f)));
        // Enter in a box leaves the dialog loaded.
        EXPECT_TRUE(ui::Windows::isLoaded(PathCorrection::kFormName));
        ui::Windows::unload(PathCorrection::kFormName);
    }
}

TEST_F(PathCorrectionTest, EnterInADelayBoxKeepsTheDialogOpenEnterBeforeThatIsOk)
{
    start();
    auto& d = load<PathCorrection>();
    d.show();
    // 3 ms at 7200 Hz is 21.6 samples, 2.7 steps, so 24, shown as 3.33.
    typeDelay(d, 2, QStringLiteral("3"));
    EXPECT_TRUE(ui::Windows::isLoaded(PathCorrection::kFormName));
    EXPECT_EQ(d.DelayBox(2)->text(), "3.33");
    EXPECT_EQ(Settings.PathDelaySamples(2), 24);
    // The OK button stays non-default once a box had the focus.
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_TRUE(ui::Windows::isLoaded(PathCorrection::kFormName));
    ui::Windows::unload(PathCorrection::kFormName);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto& fresh = load<PathCorrection>();
    fresh.show();
    // In a dialog where no box has had the focus, Return acts as OK and unloads.
    QTest::keyClick(&fresh, Qt::Key_Return);
    EXPECT_FALSE(ui::Windows::isLoaded(PathCorrection::kFormName));
}

TEST_F(PathCorrectionTest, LoadShowsStoredDelaysSnappedAtThePresentSampleFrequency)
{
    Settings.BandwidthIndex = 0;
    Settings.PathDelayMs(1) = 1.5f;
    Settings.PathDelayMs(2) = 72816.67f;
    Settings.PathDelayMs(3) = 0.004f;
    Settings.PathDelayMs(4) = 100000.0f;
    auto& d = load<PathCorrection>();
    // 100000 ms is beyond the limit and loads as 524280 samples; 0.004 ms is under half a step and
    // gives 0.
    const char* shown[] = {"1.11", "72816.67", "0.00", "72816.67"};
    const int32_t samples[] = {8, 524280, 0, 524280};
    for (int16_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.DelayBox(i)->text(), shown[i - 1]);
        EXPECT_EQ(Settings.PathDelaySamples(i), samples[i - 1]);
    }
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

TEST_F(PathCorrectionTest, HeadphoneStateIsHeldForAlignmentAndRestoredAtUnload)
{
    start(0, 1, 1);
    SettingsModel& S = Settings;
    S.HeadphoneListenTo = 2;
    S.HeadphoneBalance = -30;
    S.PanelHeadphoneEnabled = 0;
    S.PanelHeadphoneEnabled2 = 1;
    S.HeadphoneLeftSource = 5;
    S.HeadphoneRightSource = 6;
    S.HeadphoneVolume = 200;
    S.HeadphoneMute = 1;

    auto& d = load<PathCorrection>();
    // Loading puts the headphone into an alignment state: unmuted, centred, listening to 0, with
    // the first two paths as left and right and the panel's second headphone switch off.
    EXPECT_EQ(S.HeadphoneMute, 0);
    EXPECT_EQ(S.HeadphoneListenTo, 0);
    EXPECT_EQ(S.HeadphoneBalance, 0);
    EXPECT_EQ(S.PanelHeadphoneEnabled2, 0);
    EXPECT_EQ(S.HeadphoneLeftSource, 0);
    EXPECT_EQ(S.HeadphoneRightSource, 1);
    EXPECT_EQ(d.DelayLabel(0)->text(), "Left:");
    EXPECT_EQ(d.DelayLabel(3)->text(), "RRef:");
    // No pair option is selected, although the sources already name the first two paths.
    EXPECT_EQ(d.MonitorSelect.selected(), -1);

    const struct {
        int option;
        const char* caption;
        int16_t left, right;
    } pairs[] = {{1, "Right/RRef", 1, 3}, {0, "Left/LRef", 0, 2}, {2, "Left/Right", 0, 1}};
    // Clicked out of their order, so each pair replaces a different previous one.
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.caption);
        EXPECT_EQ(d.MonitorSelect.button(p.option)->text(), p.caption);
        d.MonitorSelect.button(p.option)->click();
        EXPECT_EQ(S.HeadphoneLeftSource, p.left);
        EXPECT_EQ(S.HeadphoneRightSource, p.right);
    }
    // VolumeZero sets the 0 dB code 192 from the stored 200, and the mute click turns the load's
    // unmuted state back to muted; both are expected to survive the OK.
    d.VolumeZero->click();
    d.MuteSelect->click();

    d.OKButton->click();
    EXPECT_FALSE(ui::Windows::isLoaded(PathCorrection::kFormName));
    // The unload restores each value the load replaced, while the mute keeps what the dialog set.
    EXPECT_EQ(S.HeadphoneListenTo, 2);
    EXPECT_EQ(S.HeadphoneBalance, -30);
    EXPECT_EQ(S.PanelHeadphoneEnabled2, 1);
    EXPECT_EQ(S.HeadphoneLeftSource, 5);
    EXPECT_EQ(S.HeadphoneRightSource, 6);
    // What was set in the dialog stays.
    EXPECT_EQ(S.HeadphoneVolume, 192);
    EXPECT_EQ(S.HeadphoneMute, 1);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

TEST_F(PathCorrectionTest, MonoCaptionsAndPairs)
{
    Settings.ChannelConfiguration = 0;
    auto& d = load<PathCorrection>();
    const char* rows[] = {"Pri:", "Ref1:", "Ref2:", "Ref3:"};
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(d.DelayLabel(i)->text(), rows[i]);
    const char* pairs[] = {"Pri/Ref1", "Pri/Ref2", "Pri/Ref3"};
    for (int k = 0; k <= 2; ++k) {
        EXPECT_EQ(d.MonitorSelect.button(k)->text(), pairs[k]);
        d.MonitorSelect.button(k)->click();
        EXPECT_EQ(Settings.HeadphoneLeftSource, 0);
        EXPECT_EQ(Settings.HeadphoneRightSource, k + 1);
    }
}

TEST_F(PathCorrectionTest, VolumeLabelsAndWhenTheVolumeIsShown)
{
    Settings.PanelHeadphoneEnabled = 0;
    Settings.HeadphoneVolume = 192;
    auto& d = load<PathCorrection>();
    // 0 dB is where the slider was built: the label is written all the same.
    EXPECT_EQ(d.VolumeLabel->text(), "0dB");
    // The slider runs from 255 down to 96, so Min is the higher code; each code is half a decibel
    // from 192, so 255 is (255-192)/2 = +31.5 dB and 96 is -48.0 dB, and only 0 dB is written
    // without a decimal.
    EXPECT_EQ(d.VolumeScroll->Min(), 255);
    EXPECT_EQ(d.VolumeScroll->Max(), 96);
    for (QWidget* w : {static_cast<QWidget*>(d.VolumeScroll), static_cast<QWidget*>(d.VolumeZero),
                       static_cast<QWidget*>(d.VolumeLabel), static_cast<QWidget*>(d.VolumeScrollLabel),
                       static_cast<QWidget*>(d.MuteSelect)})
        EXPECT_TRUE(w->isVisibleTo(&d)) << w->objectName().toStdString();
    const struct {
        int code;
        const char* label;
    } cases[] = {{255, "+31.5dB"}, {193, "+0.5dB"}, {192, "0dB"}, {191, "-0.5dB"}, {96, "-48.0dB"}};
    for (const auto& c : cases) {
        // A different value first, so the second setValue is a change and updates both the label
        // and the setting.
        d.VolumeScroll->setValue(c.code == 192 ? 200 : 192);
        d.VolumeScroll->setValue(c.code);
        EXPECT_EQ(d.VolumeLabel->text(), c.label);
        EXPECT_EQ(Settings.HeadphoneVolume, c.code);
    }
    ui::Windows::unload(PathCorrection::kFormName);

    // A stored volume outside the slider goes to the nearer end; with the
    // headphone controls on the unit's front panel the volume is not shown.
    Settings.PanelHeadphoneEnabled = 1;
    Settings.HeadphoneVolume = 300;
    auto& panel = load<PathCorrection>();
    // 300 is clamped to 255 and written back to the setting.
    EXPECT_EQ(Settings.HeadphoneVolume, 255);
    EXPECT_EQ(panel.VolumeLabel->text(), "+31.5dB");
    for (QWidget* w : {static_cast<QWidget*>(panel.VolumeScroll), static_cast<QWidget*>(panel.VolumeZero),
                       static_cast<QWidget*>(panel.VolumeLabel), static_cast<QWidget*>(panel.VolumeScrollLabel),
                       static_cast<QWidget*>(panel.MuteSelect)})
        EXPECT_FALSE(w->isVisibleTo(&panel)) << w->objectName().toStdString();
}

TEST_F(PathCorrectionTest, ZeroAllAsksFirst)
{
    Settings.BandwidthIndex = 0;
    // At 7200 Hz, i ms is 7.2 i samples: 7.2, 14.4, 21.6 and 28.8 snap to 8, 16, 24 and 32.
    for (int16_t i = 1; i <= 4; ++i)
        Settings.PathDelayMs(i) = static_cast<float>(i);
    const ui::MessageBoxRequest question{QStringLiteral("Path Delay Zero"),
                                         QStringLiteral("All path delays will be set to zero.  Proceed?"),
                                         ui::MessageButtons::YesNo, ui::MessageIcon::Warning, 0};
    for (const ui::MessageAnswer answer : {ui::MessageAnswer::No, ui::MessageAnswer::Yes}) {
        const bool yes = answer == ui::MessageAnswer::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        auto& d = load<PathCorrection>();
        std::vector<int32_t> before;
        std::vector<QString> shown;
        for (int16_t i = 1; i <= 4; ++i) {
            before.push_back(Settings.PathDelaySamples(i));
            shown.push_back(d.DelayBox(i)->text());
        }
        ASSERT_EQ(before, (std::vector<int32_t>{8, 16, 24, 32}));
        script.clear();
        // The scripted answer goes to the one question Zero All asks, whose title, text, buttons
        // and icon are compared exactly.
        script.answer(answer);
        d.ZeroButton->click();
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0], question);
        for (int16_t i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            const auto k = static_cast<std::size_t>(i - 1);
            // No leaves the counts and boxes as they were; Yes zeroes all four.
            EXPECT_EQ(Settings.PathDelaySamples(i), yes ? 0 : before[k]);
            EXPECT_EQ(d.DelayBox(i)->text(), yes ? QStringLiteral("0.00") : shown[k]);
        }
        ui::Windows::unload(PathCorrection::kFormName);
    }
}

TEST_F(PathCorrectionTest, DelaysFollowTheStoredMillisecondsAcrossABandwidthChange)
{
    Settings.PathDelayMs(1) = 1.5f;
    Settings.PathDelayMs(3) = 100.0f;
    start(0);
    // Applied at 7200 Hz: 10.8 samples, 8 sent.
    EXPECT_EQ(Settings.PathDelaySamples(1), 8);
    // 100 ms at 7200 Hz is exactly 720 samples, 90 steps.
    EXPECT_EQ(Settings.PathDelaySamples(3), 720);
    EXPECT_FLOAT_EQ(Settings.PathDelayMs(1), 1.5f);

    // The bandwidth button: 54 samples at 36000 Hz, 56 to the nearest step.
    main->BWButton.button(5)->click();
    EXPECT_EQ(Settings.BandwidthIndex, 5);
    // 100 ms at 36000 Hz is 3600 samples, 450 steps; the milliseconds stay as stored while the
    // counts are derived again.
    EXPECT_EQ(Settings.PathDelaySamples(1), 56);
    EXPECT_EQ(Settings.PathDelaySamples(3), 3600);
    EXPECT_FLOAT_EQ(Settings.PathDelayMs(1), 1.5f);
    EXPECT_FLOAT_EQ(Settings.PathDelayMs(3), 100.0f);
    const std::vector<Sent> sent = commands();
    std::vector<Sent> delays;
    for (const Sent& s : sent) {
        // Commands 9 to 16 are kept; rows 1 and 3 appear as commands 10 and 14 and the rest of the
        // range as 0.
        if (s.command >= 9 && s.command <= 16)
            delays.push_back(s);
    }
    EXPECT_EQ(delays, (std::vector<Sent>{{9, 0}, {10, 56}, {11, 0}, {12, 0}, {13, 0}, {14, 3600}, {15, 0}, {16, 0}}));
}

TEST_F(PathCorrectionTest, TypedDelayAndMuteReachTheUnit)
{
    Settings.PanelHeadphoneEnabled = 0;
    Settings.PanelHeadphoneEnabled2 = 0;
    start();
    auto& d = load<PathCorrection>();
    // The load's alignment state goes out first.
    sendChanges();
    typeDelay(d, 1, QStringLiteral("1.5"));
    // Only row 1's two commands go out, with its count 8 in command 10.
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{9, 0}, {10, 8}}));
    ASSERT_TRUE(d.MuteSelect->isVisibleTo(&d));
    d.MuteSelect->click();
    // The mute goes out as a single command 0.
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{0, 0x92C0}}));
}

} // namespace
