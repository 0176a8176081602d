/*
 * Builds both twenty-band graphic windows from one class, with a small table whose equalizer flag
 * decides whether the band values live in GraphicGains at the served slot or in TwentyBandGain at
 * the served stage. Twenty vertical sliders each carry a gain label above and a frequency label
 * below, next to bulk-edit, store, recall and frame buttons. A slider change rewrites its label,
 * stores the value (in both linked equalizers when the configuration is 1), switches the window in
 * and marks a change. A load positions the sliders with loading_ set so nothing is stored, and a
 * bulk edit moves the sliders so that their change handlers do the storing.
 */
#include "equalizers/twenty_band_window.h"

#include "main/mem_select.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/controls.h"
#include "ui/dialog_frame.h"
#include "ui/geometry.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"
#include "ui/window_font.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace {

// The second field picks the equalizer's branches (GraphicGains, the linked copy, the recall that
// always resends) over the filter stage's.
const TwentyBandDifferences kEqualizerDifferences{CtlEq::kFormName, true, 1, 1, 9240, 2745, 8400, 735};
const TwentyBandDifferences kFilterDifferences{Ctl20Ban::kFormName, false, 5, 4, 9255, 2760, 8410, 725};

// The small bold face of the band labels: 6 points.
QFont bandLabelFont()
{
    return ui::smallWindowFont(8);
}

} // namespace

TwentyBandWindow::TwentyBandWindow(const TwentyBandDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences)
{
    dialogframe::setClientTwips(*this, differences.clientWidth, differences.clientHeight);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    const QFont small = bandLabelFont();
    for (int16_t i = 0; i < kTwentyBands; ++i) {
        // Columns are 360 twips apart from 600: band 19 sits at 7440.
        const int left = 600 + 360 * i;
        const QString index = QStringLiteral("(") + QString::number(i) + QStringLiteral(")");
        // 0 dB at the top (the Min end), 40 dB of attenuation at the bottom;
        // a drag changes the value step by step.
        GainSlider(i) =
            new ui::ScrollBar(Qt::Vertical, 0, kMaxBandAttenuation, this, ui::DragReports::ChangePerStep);
        GainSlider(i)->setObjectName(QStringLiteral("GainSlider") + index);
        ui::placeTwips(*GainSlider(i), left, 360, 255, 2055);
        GainSlider(i)->setSmallChange(1);
        GainSlider(i)->setLargeChange(differences.pageStep);
        Gain(i) = ui::make<QLabel>(this, QStringLiteral("Gain") + index, QStringLiteral("0"), left, 120, 315, 135);
        Gain(i)->setFont(small);
        // Built with bandwidth column 3 until loadStep rewrites every label with the stored index;
        // bands 10 up get the wider 435-twip label.
        Frequency(i) = ui::make<QLabel>(this, QStringLiteral("Frequency") + index, twentyBandFrequencyText(3, i), left,
                                        2520, i < 10 ? 315 : 435, 135);
        Frequency(i)->setFont(small);
    }
    ui::make<QLabel>(this, "Label24", QStringLiteral("Gain"), 120, 120, 495, 255);
    ui::make<QLabel>(this, "Label2", QStringLiteral("dB"), 240, 360, 255, 255);
    ui::make<QLabel>(this, "Label21", QStringLiteral("0"), 240, 600, 255, 255);
    ui::make<QLabel>(this, "Label22", QStringLiteral("-40"), 120, 1920, 375, 255);
    ui::make<QLabel>(this, "Label23", QStringLiteral("Freq"), 120, 2460, 435, 255);
    Command6 = ui::make<QPushButton>(this, "Command6", QStringLiteral("Normalize"), 7800, 120, 1335, 375);
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("Make All 0dB"), 7800, 600, 1335, 375);
    Command7 = ui::make<QPushButton>(this, "Command7", QStringLiteral("All Down 1dB"), 7800, 1080, 1335, 375);
    Command3 = ui::make<QPushButton>(this, "Command3", QStringLiteral("Store"), 7800, 1560, 615, 375);
    Command4 = ui::make<QPushButton>(this, "Command4", QStringLiteral("Recall"), differences.recallLeft, 1560,
                                     differences.recallWidth, 375);
    Command5 = ui::make<QPushButton>(this, "Command5", inOutOutCaption(row().inOutCaptions), 7800, 2040, 1335, 255);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("OK"), 7920, 2400, 1095, 255);
    setFrameButtons(Command2, Command5);
    std::vector<QWidget*> order;
    for (int16_t i = 0; i < kTwentyBands; ++i)
        order.push_back(GainSlider(i));
    for (QWidget* button : {Command6, Command1, Command7, Command3, Command4, Command5, Command2})
        order.push_back(button);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    setTabOrderChain({GainSlider(0)});

    for (int16_t i = 0; i < kTwentyBands; ++i) {
        UI_CONNECT_TRAPPED(GainSlider(i), &ui::ScrollBar::onChange, this, GainSlider_Change, i);
        // A scroll and a change both run GainSlider_Change, so each step of a drag stores and
        // marks.
        UI_CONNECT_TRAPPED(GainSlider(i), &ui::ScrollBar::onScroll, this, GainSlider_Scroll, i);
    }
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command6, &QPushButton::clicked, this, Command6_Click);
    UI_CONNECT_TRAPPED(Command7, &QPushButton::clicked, this, Command7_Click);
    UI_CONNECT_TRAPPED(Command3, &QPushButton::clicked, this, Command3_Click);
    UI_CONNECT_TRAPPED(Command4, &QPushButton::clicked, this, Command4_Click);
    UI_CONNECT_TRAPPED(Command5, &QPushButton::clicked, this, Command5_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
}

int16_t& TwentyBandWindow::stored(int band)
{
    // Returns a reference into Settings, so an assignment stores at once.
    return differences_.equalizer ? Settings.GraphicGains(servedSlot(), band)
                             : Settings.TwentyBandGain(servedIndex(), band);
}

void TwentyBandWindow::loadStep()
{
    // Positioning the sliders stores nothing and marks nothing: a hidden load
    // (the rebuild, the report) must leave the settings as they are.
    loading_ = 1;
    for (int16_t i = 0; i < kTwentyBands; ++i) {
        GainSlider(i)->setValue(stored(i));
        // The label is taken from the slider rather than from storage, so a stored value beyond
        // 0..40 shows as the slider holds it.
        Gain(i)->setText(twentyBandGainText(static_cast<int16_t>(GainSlider(i)->Value())));
    }
    // The guard is cleared right after the sliders, before the frequency labels and the In/Out
    // button are loaded.
    loading_ = 0;
    for (int i = 0; i < kTwentyBands; ++i)
        Frequency(i)->setText(twentyBandFrequencyText(Settings.BandwidthIndex, i));
    loadInOutButton();
    update();
}

void TwentyBandWindow::reload()
{
    // The scope object lives until Form_Load returns, covering the whole reload.
    const CurrentScope served(differences_.equalizer ? CurrentScope::Equalizer : CurrentScope::Stage, servedIndex());
    Form_Load();
}

void TwentyBandWindow::GainSlider_Scroll(int16_t band)
{
    GainSlider_Change(band);
}

void TwentyBandWindow::Command5_Click()
{
    pressInOut();
}

void TwentyBandWindow::Command2_Click()
{
    closeWindow();
}

void TwentyBandWindow::GainSlider_Change(int16_t band)
{
    // Skips slider moves made by loadStep, which must leave the settings as they are.
    if (loading_ != 0)
        return;
    const int16_t value = static_cast<int16_t>(GainSlider(band)->Value());
    Gain(band)->setText(twentyBandGainText(value));
    if (differences_.equalizer && Settings.ChannelConfiguration == 1) {
        // Linked channels share one curve; only this equalizer is marked, the
        // update run copies it to the other.
        Settings.GraphicGains(9, band) = value;
        Settings.GraphicGains(10, band) = value;
    } else {
        stored(band) = value;
    }
    // Any stored edit also switches the window in before the change is marked.
    switchIn();
    markChange();
}

TwentyBandCurve TwentyBandWindow::sliderValues() const
{
    TwentyBandCurve curve{};
    for (int i = 0; i < kTwentyBands; ++i)
        curve[static_cast<std::size_t>(i)] = static_cast<int16_t>(GainSlider(i)->Value());
    return curve;
}

void TwentyBandWindow::applyBulkEdit(const TwentyBandCurve& curve)
{
    // Each moved slider runs GainSlider_Change, which stores and marks that band; switchIn then
    // runs once after the last band whether or not any handler ran.
    for (int i = 0; i < kTwentyBands; ++i)
        GainSlider(i)->setValue(curve[static_cast<std::size_t>(i)]);
    switchIn();
}

void TwentyBandWindow::Command1_Click()
{
    applyBulkEdit(flattenedCurve());
}

void TwentyBandWindow::Command6_Click()
{
    // The curve is taken from the sliders, not from storage: sliders at 3, 5 and 7 become 0, 2 and
    // 4.
    applyBulkEdit(normalizedCurve(sliderValues()));
}

void TwentyBandWindow::Command7_Click()
{
    applyBulkEdit(oneDbDownCurve(sliderValues()));
}

void TwentyBandWindow::Command3_Click()
{
    ChooseCurveMemory(differences_.curveMemoryKind, kCurveMemoryStore);
}

void TwentyBandWindow::Command4_Click()
{
    // The chooser's result decides the filter stage's branch only; the equalizer does not look at
    // it.
    const int16_t result = ChooseCurveMemory(differences_.curveMemoryKind, kCurveMemoryRecall);
    if (differences_.equalizer) {
        // The equalizer reloads and is resent whatever the chooser did, also
        // after Cancel.
        reload();
        switchIn();
        // The served equalizer is flagged as changed before the send is requested.
        Synthesis.EqualizerChanged(servedIndex()) = -1;
        requestSettingsSend();
    } else if (result == 0) {
        // The recall itself marked the stages and set the countdown.
        reload();
        switchIn();
    }
}

CtlEq::CtlEq() : TwentyBandWindow(kEqualizerDifferences) {}
Ctl20Ban::Ctl20Ban() : TwentyBandWindow(kFilterDifferences) {}
