// The filter and equalizer type choosers and the type combos: what a choice
// does to the stage or equalizer, and every way of closing a chooser.
#include "controls_fixture.h"

#include "main/ravaza_control.h"
#include "main/type_choosers.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"

#include <QComboBox>
#include <QGroupBox>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Which of the four kinds of stage data are still as filled.
struct Kept {
    // One flag per kind of stage data a new filter type may reset: notch list, slot list,
    // spectral-inverse shape and high-resolution curve.
    bool notches, slotList, sifShape, hiRes;
    bool operator==(const Kept&) const = default;
};

// SetUp fills stage 2 with data of every kind and gives equalizer 1 a spectral-graphic curve of
// -20 over points 0..128, so resets show up as zeros.
class TypeChoosersTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Stage 2 carries data of every kind a new type may reset.
        fillStageData(2);
        Settings.EqualizerType(1) = typeCode(EqualizerType::SpectralGraphic);
        for (int p = 0; p <= 128; ++p)
            Settings.SpectralGraphicCurve(1, p) = -20.0f;
        Synthesis.StageChanged = PerStage{};
        // Stage 2 counts as built, so a type choice can be seen clearing this flag to 0.
        Synthesis.StageBuilt(2) = -1;
        Synthesis.EqualizerChanged = PerEqualizer{};
        Panel.SettingsSendCountdown = 0;
    }

    // Fills 16 notch and slot entries and 513 shape and curve points with values that never occur
    // as zero (100·i, 150·i, -5, 9999), so kept() can tell filled data from data reset to 0.
    static void fillStageData(int stage)
    {
        for (int i = 1; i <= 16; ++i) {
            Settings.MultiNotchFrequency(stage, i) = static_cast<int16_t>(100 * i);
            Settings.MultiNotchWidth(stage, i) = 3;
            Settings.MultiSlotFrequency(stage, i) = static_cast<int16_t>(150 * i);
            Settings.MultiSlotWidth(stage, i) = 4;
        }
        for (int p = 0; p <= 512; ++p) {
            Settings.SifShape(stage, p) = -5.0f;
            Settings.HiResCurve(stage, p) = 9999.0f;
        }
    }

    // Checks the first and last entry of each kind; for example notch 16 must be 100·16 = 1600 and
    // slot 16 must be 150·16 = 2400.
    static Kept kept(int stage)
    {
        return {Settings.MultiNotchFrequency(stage, 16) == 1600 && Settings.MultiNotchWidth(stage, 1) == 3,
                Settings.MultiSlotFrequency(stage, 16) == 2400 && Settings.MultiSlotWidth(stage, 1) == 4,
                Settings.SifShape(stage, 512) == -5.0f && Settings.SifShape(stage, 0) == -5.0f,
                Settings.HiResCurve(stage, 512) == 9999.0f && Settings.HiResCurve(stage, 0) == 9999.0f};
    }
    static bool stagesMarked()
    {
        for (int s = 1; s <= 4; ++s)
            if (Synthesis.StageChanged(s) != -1)
                return false;
        return true;
    }

    // The dynamic_cast throws std::bad_cast if the modal window is some other form, which fails
    // the test at that point.
    static FilterSelect& filterChooser(ui::Form& window) { return dynamic_cast<FilterSelect&>(window); }
    static EqSelect& equalizerChooser(ui::Form& window) { return dynamic_cast<EqSelect&>(window); }

    // A double click as the window system delivers it: press, release, then a
    // second press followed by the double-click event and the release.
    static void doubleClickEntry(QListWidget& list, int row)
    {
        // Lays out the list first, so visualItemRect returns the row's real place even though the
        // window is not shown.
        list.doItemsLayout();
        QWidget* viewport = list.viewport();
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &doubleClick);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }

    // A key as the keyboard sends it: to the control with the focus, which
    // passes on what it does not take to the window.
    static void typeKey(ui::Form& window, QWidget* focus, Qt::Key key)
    {
        // The assertion guards against the key reaching another widget; inside this helper it only
        // ends the helper, not the test.
        focus->setFocus();
        ASSERT_EQ(window.focusWidget(), focus);
        QTest::keyClick(focus, key);
    }
};

// The expected value when a choice must leave every kind of stage data as filled.
const Kept kAllKept{true, true, true, true};

// What the operator does in the filter chooser, and what comes of it.
struct FlowCase {
    const char* what;
    std::function<void(FilterSelect&)> act;
    // -1 means the chooser closed without a choice.
    int16_t chosen;        // ChosenFilterType afterwards
    FilterType typeAfter;  // of stage 2, which was a lowpass
};

TEST_F(TypeChoosersTest, FilterChooserFlows)
{
    // The chooser's rows are the type codes, so row 8 gives the multiple-notch code and row 10 the
    // multiple-slot code.
    const int16_t multipleNotch = typeCode(FilterType::MultipleNotch);
    const int16_t multipleSlot = typeCode(FilterType::MultipleSlot);
    const FlowCase cases[] = {
        {"Accept", [](FilterSelect& d) { d.FilterList->setCurrentRow(8); d.Command1->click(); }, multipleNotch,
         FilterType::MultipleNotch},
        {"double click", [](FilterSelect& d) { doubleClickEntry(*d.FilterList, 10); }, multipleSlot,
         FilterType::MultipleSlot},
        {"Cancel", [](FilterSelect& d) { d.FilterList->setCurrentRow(8); d.Command2->click(); }, -1,
         FilterType::Lowpass},
        // Accept is the default button, Cancel the cancel button.
        {"Enter in the list",
         [](FilterSelect& d) {
             d.FilterList->setCurrentRow(8);
             typeKey(d, d.FilterList, Qt::Key_Return);
         },
         multipleNotch, FilterType::MultipleNotch},
        {"Esc in the list",
         [](FilterSelect& d) {
             d.FilterList->setCurrentRow(8);
             typeKey(d, d.FilterList, Qt::Key_Escape);
         },
         -1, FilterType::Lowpass},
        {"Enter on Cancel",
         [](FilterSelect& d) {
             // Enter on the focused Cancel button presses Cancel, not the default Accept, so
             // nothing is chosen.
             d.FilterList->setCurrentRow(8);
             typeKey(d, d.Command2, Qt::Key_Return);
         },
         -1, FilterType::Lowpass},
        {"Esc on Accept",
         [](FilterSelect& d) {
             d.FilterList->setCurrentRow(8);
             typeKey(d, d.Command1, Qt::Key_Escape);
         },
         -1, FilterType::Lowpass},
        {"Accept with nothing selected", [](FilterSelect& d) { d.FilterList->clearSelection(); d.Command1->click(); },
         -1, FilterType::Lowpass},
        {"close box", [](FilterSelect& d) { d.FilterList->setCurrentRow(8); d.close(); }, -1, FilterType::Lowpass},
        {"put away untouched", [](FilterSelect&) {}, -1, FilterType::Lowpass},
    };
    RavazaControl& w = mainWindow();
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first restores a lowpass stage 2, rebuilds the window, refills the data and
        // empties countdown and log, because the previous case may have changed all of them.
        Settings.StageFilterType(2) = typeCode(FilterType::Lowpass);
        w.ConfigRavazaControl();
        fillStageData(2);
        Panel.SettingsSendCountdown = 0;
        takeEvents();

        QString caption;
        QStringList entries;
        int preselected = -1;
        // Reads the chooser's caption, entries and preselected row while it is still open, then
        // runs the case's act.
        operatorDoes = [&](ui::Form& window) {
            FilterSelect& dialog = filterChooser(window);
            caption = dialog.windowTitle();
            for (int i = 0; i < dialog.FilterList->count(); ++i)
                entries << dialog.FilterList->item(i)->text();
            preselected = dialog.FilterList->currentRow();
            c.act(dialog);
        };
        w.StageSelectButton(2)->click();

        EXPECT_EQ(caption, "Filter 2");
        EXPECT_EQ(entries.size(), 17);
        EXPECT_EQ(entries.value(0), "2CH Adaptive");
        EXPECT_EQ(entries.value(16), "Compressor/Expander");
        // The chooser opens with the stage's current type selected, because rows and type codes
        // match.
        EXPECT_EQ(preselected, typeCode(FilterType::Lowpass));
        // Every way of closing unloads the chooser, even the case that leaves it untouched.
        EXPECT_FALSE(ui::Windows::isLoaded(FilterSelect::kFormName));
        EXPECT_EQ(ChosenFilterType, c.chosen);
        EXPECT_EQ(Settings.StageFilterType(2), typeCode(c.typeAfter));
        EXPECT_EQ(w.FilterCombo(2)->currentIndex(), typeCode(c.typeAfter));
        // Without a choice, nothing else changes: the data stays as filled, the countdown stays 0
        // and only the modal show is logged.
        if (c.chosen == -1) {
            EXPECT_EQ(kept(2), kAllKept);
            EXPECT_EQ(Panel.SettingsSendCountdown, 0);
            EXPECT_EQ(takeEvents(), (std::vector<std::string>{"modal FilterSelect, main window shown"}));
        } else {
            EXPECT_EQ(Panel.SettingsSendCountdown, 5);
            // The combo's handler runs, then the chooser's own steps: the
            // coefficient display starts over twice.
            EXPECT_EQ(takeEvents(), (std::vector<std::string>{"modal FilterSelect, main window shown",
                                                               "CoefDisp DisplayInit", "CoefDisp DisplayInit"}));
        }
    }
}

struct ResetCase {
    FilterType newType;
    Kept keptAfter;
    bool adaptiveButtons;
};

TEST_F(TypeChoosersTest, NewFilterTypeResetsItsOwnDataFromComboAndChooserAlike)
{
    // Each reset type clears only its own data: the multiple-notch type clears the notches, the
    // multiple-slot type the slots, the spectral-inverse type the shape and the high-resolution
    // graphic type its curve; the adaptive and notch types clear none.
    const ResetCase cases[] = {
        {FilterType::MultipleNotch, {false, true, true, true}, false},
        {FilterType::MultipleSlot, {true, false, true, true}, false},
        {FilterType::SpectralInverse, {true, true, false, true}, false},
        {FilterType::HiResGraphic, {true, true, true, false}, false},
        {FilterType::OneChannelAdaptive, kAllKept, true},
        {FilterType::Notch, kAllKept, false},
    };
    RavazaControl& w = mainWindow();
    for (bool fromChooser : {false, true}) {
        for (const ResetCase& c : cases) {
            const int16_t newType = typeCode(c.newType);
            SCOPED_TRACE(std::string(fromChooser ? "chooser, type " : "combo, type ") + std::to_string(newType));
            // The stage has the type already: choosing it again starts it over all the same.
            Settings.StageFilterType(2) = newType;
            w.ConfigRavazaControl();
            fillStageData(2);
            Synthesis.StageChanged = PerStage{};
            Synthesis.StageBuilt(2) = -1;
            Settings.StageClearRequest(2) = 0;
            Panel.SettingsSendCountdown = 0;
            takeEvents();

            if (fromChooser) {
                // Accept with the preselected row, which is the stage's current type.
                operatorDoes = [&](ui::Form& window) { filterChooser(window).Command1->click(); };
                w.StageSelectButton(2)->click();
            } else {
                // setCurrentIndex alone does not emit activated, which Qt emits only for a user's
                // choice, so the test emits it as the operator's choice would.
                w.FilterCombo(2)->setCurrentIndex(newType);
                emit w.FilterCombo(2)->activated(newType);
            }

            EXPECT_EQ(Settings.StageFilterType(2), newType);
            EXPECT_EQ(kept(2), c.keptAfter);
            EXPECT_EQ(Settings.HiResCurve(2, 100), c.newType == FilterType::HiResGraphic ? 0.0f : 9999.0f);
            EXPECT_EQ(Settings.StageClearRequest(2), -1);
            EXPECT_EQ(Synthesis.StageBuilt(2), 0);
            EXPECT_TRUE(stagesMarked());
            EXPECT_EQ(Panel.SettingsSendCountdown, 5);
            EXPECT_EQ(w.FreezeButton(2)->isHidden(), !c.adaptiveButtons);
            EXPECT_EQ(w.StageClear(2)->isHidden(), !c.adaptiveButtons);
            // An adaptive stage shows its Freeze and Clear buttons and shrinks the Filter In/Out
            // button from 25 to 17 pixels high.
            EXPECT_EQ(w.FilterOutButton(2)->height(), c.adaptiveButtons ? 17 : 25);
            EXPECT_EQ(eventLog().back(), "CoefDisp DisplayInit");
        }
    }
}

TEST_F(TypeChoosersTest, WhileSettingsLoadTheComboKeepsTheData)
{
    RavazaControl& w = mainWindow();
    // While settings load, the combo writes the type but skips the reset: data, clear request,
    // built flag and marks stay, though the countdown and the display restart still happen.
    Settings.SettingsLoading = -1;
    Settings.StageClearRequest(2) = 0;
    w.FilterCombo(2)->setCurrentIndex(typeCode(FilterType::MultipleNotch));
    emit w.FilterCombo(2)->activated(typeCode(FilterType::MultipleNotch));
    // Loading is switched off again right away, so no later step runs as if settings were still
    // loading.
    Settings.SettingsLoading = 0;

    EXPECT_EQ(Settings.StageFilterType(2), typeCode(FilterType::MultipleNotch));
    EXPECT_EQ(kept(2), kAllKept);
    EXPECT_EQ(Settings.StageClearRequest(2), 0);
    EXPECT_EQ(Synthesis.StageBuilt(2), -1);
    EXPECT_FALSE(stagesMarked());
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"CoefDisp DisplayInit"}));
}

TEST_F(TypeChoosersTest, WhileSettingsLoadTheEqualizerComboKeepsTheCurve)
{
    RavazaControl& w = mainWindow();
    // The equalizer combo while loading marks the equalizer changed and sets the countdown, but
    // keeps the drawn curve.
    Settings.SettingsLoading = -1;
    w.EQCombo(1)->setCurrentIndex(typeCode(EqualizerType::TwentyBandGraphic));
    emit w.EQCombo(1)->activated(typeCode(EqualizerType::TwentyBandGraphic));
    Settings.SettingsLoading = 0;

    EXPECT_EQ(Settings.EqualizerType(1), typeCode(EqualizerType::TwentyBandGraphic));
    EXPECT_EQ(Synthesis.EqualizerChanged(1), -1);
    EXPECT_EQ(Settings.SpectralGraphicCurve(1, 64), -20.0f);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    EXPECT_FALSE(stagesMarked());
}

TEST_F(TypeChoosersTest, RebuildSelectsTheCombosWithoutTheirHandlers)
{
    RavazaControl& w = mainWindow();
    // The rebuild reloads the high-pass dialogs, whose own loads set the
    // countdown; here only the combos' handlers are watched.
    for (const char* dialog : {"IHPFSetup", "OHPFSetup"})
        ui::Windows::unregisterWindow(dialog);
    Settings.StageFilterType(2) = typeCode(FilterType::MultipleNotch);
    Settings.EqualizerType(1) = typeCode(EqualizerType::DualParametric);
    // The rebuild sets both combos to the stored types without running their handlers: no data
    // reset, no equalizer mark, countdown still 0.
    w.ConfigRavazaControl();
    EXPECT_EQ(w.FilterCombo(2)->currentIndex(), typeCode(FilterType::MultipleNotch));
    EXPECT_EQ(w.EQCombo(1)->currentIndex(), typeCode(EqualizerType::DualParametric));
    EXPECT_EQ(kept(2), kAllKept);
    EXPECT_EQ(Settings.SpectralGraphicCurve(1, 64), -20.0f);
    EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);

    // A disabled combo ignores even a choice.
    w.FilterCombo(2)->setEnabled(false);
    w.FilterCombo(2)->setCurrentIndex(typeCode(FilterType::Highpass));
    emit w.FilterCombo(2)->activated(typeCode(FilterType::Highpass));
    EXPECT_EQ(Settings.StageFilterType(2), typeCode(FilterType::MultipleNotch));
}

TEST_F(TypeChoosersTest, EqualizerChooserFlattensTheDrawnCurveWhateverTheNewType)
{
    RavazaControl& w = mainWindow();
    QString caption;
    int preselected = -1;
    operatorDoes = [&](ui::Form& window) {
        EqSelect& dialog = equalizerChooser(window);
        caption = dialog.windowTitle();
        preselected = dialog.EqList->currentRow();
        // Four equalizer types are listed; row 2 is the dual-parametric code and row 3 the
        // compressor/expander.
        EXPECT_EQ(dialog.EqList->count(), 4);
        EXPECT_EQ(dialog.EqList->item(3)->text(), "Compressor/Expander");
        dialog.EqList->setCurrentRow(2);
        dialog.Command1->click();
    };
    w.EqualizerSelectButton(1)->click();

    // The equalizer chooser takes its caption from the equalizer frame's title, unlike the filter
    // chooser's fixed "Filter 2".
    EXPECT_EQ(caption, w.EqFrame(1)->title());
    EXPECT_EQ(preselected, typeCode(EqualizerType::SpectralGraphic));
    EXPECT_EQ(ChosenEqualizerType, typeCode(EqualizerType::DualParametric));
    EXPECT_EQ(Settings.EqualizerType(1), typeCode(EqualizerType::DualParametric));
    EXPECT_EQ(w.EQCombo(1)->currentIndex(), typeCode(EqualizerType::DualParametric));
    EXPECT_EQ(Synthesis.EqualizerChanged(1), -1);
    // The spectral-graphic curve is zeroed at both ends, 0 and 128, although the new type is not
    // spectral-graphic.
    EXPECT_EQ(Settings.SpectralGraphicCurve(1, 0), 0.0f);
    EXPECT_EQ(Settings.SpectralGraphicCurve(1, 128), 0.0f);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    // An equalizer is no filter stage.
    EXPECT_FALSE(stagesMarked());
    EXPECT_FALSE(ui::Windows::isLoaded(EqSelect::kFormName));
}

TEST_F(TypeChoosersTest, EqualizerChooserCancelledOrDoubleClicked)
{
    RavazaControl& w = mainWindow();
    operatorDoes = [](ui::Form& window) {
        EqSelect& dialog = equalizerChooser(window);
        dialog.EqList->setCurrentRow(3);
        // Cancel after moving to row 3 keeps the type and the curve, marks nothing and leaves the
        // countdown at 0.
        dialog.Command2->click();
    };
    w.EqualizerSelectButton(1)->click();
    EXPECT_EQ(ChosenEqualizerType, -1);
    EXPECT_EQ(Settings.EqualizerType(1), typeCode(EqualizerType::SpectralGraphic));
    EXPECT_EQ(Settings.SpectralGraphicCurve(1, 64), -20.0f);
    EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);

    // A double click on row 3 chooses without Accept and, as with Accept, flattens the curve.
    operatorDoes = [](ui::Form& window) { doubleClickEntry(*equalizerChooser(window).EqList, 3); };
    w.EqualizerSelectButton(1)->click();
    EXPECT_EQ(Settings.EqualizerType(1), typeCode(EqualizerType::CompressorExpander));
    EXPECT_EQ(Settings.SpectralGraphicCurve(1, 64), 0.0f);
}

} // namespace
