/*
 * Builds and runs both parametric windows from one class; a table per twin decides how many
 * substage control sets are built and shown, and where every frame and control sits. The
 * constructor lays out the input attenuator, the substage frames and the "Output Level" frame that
 * hosts the ParametricMeter, then wires every slider, box, button, frame and the timer to a
 * handler through trapped connections. Each handler writes straight into the served entry of the
 * twin's settings tables through reference accessors, rewrites the paired text and marks a change.
 * loadStep positions everything from the stored values by running those same commit handlers, so a
 * load writes back and marks as well.
 */
#include "equalizers/parametric_windows.h"

#include "core/numbers.h"
#include "equalizers/parametric_labels.h"
#include "settings/settings.h"
#include "ui/commit_box.h"
#include "ui/controls.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Left edges in twips of the substage frames, one per shown substage; the constructor reads
// substageFrameLefts[s] and substageCaptions[s] for s below shownSubstages, so each array needs at
// least that many entries (3 and 2).
constexpr int kTriFrameLefts[] = {1560, 3480, 5400};
constexpr int kDualFrameLefts[] = {1560, 3600};
constexpr const char* kTriCaptions[] = {"Substage 1 (Wide)", "Substage 2 (Mid)", "Substage 3 (Wide)"};
constexpr const char* kDualCaptions[] = {"Substage 1 (Wide)", "Substage 2 (Wide)"};

// In ParametricDifferences order: four control sets built and three shown, a 9210 x 4260 twip
// client, controls 180 inside 1815-wide substage frames, then the input frame height, the label,
// slider and zero-button lefts, the In/Out top, the output frame's left and width, and the
// suggestion with its left and width.
const ParametricDifferences kTriParametric{
    "CtlParEq", ParametricWindowKind::TriParametric, 4, 3, 9210, 4260, 180, 1815, kTriFrameLefts, kTriCaptions,
    2895, 420, 480, 720, 3030, 7320, 1815,
    "Suggestion: Adjust each substage separately, with all other substages clicked out.", 840, 7095};

// Two sets built and two shown, so controlSets never exceeds shownSubstages and the constructor
// makes no Frame3D4 for this twin.
const ParametricDifferences kDualParametric{
    "CtPar2Eq", ParametricWindowKind::DualParametric, 2, 2, 7290, 4215, 240, 1935, kDualFrameLefts, kDualCaptions,
    2835, 480, 540, 780, 3000, 5640, 1575,
    "Suggestion: Adjust each substage separately, with other substage clicked out.", 240, 6735};

// The sliders as the window is created, before its load: centre and boost
// sliders at 0 between the 16-bit ends, the ratio sliders from 600 down to 29
// (substages 0 and 2 at 29, 1 and 3 at 600), the attenuator from 32767 at the
// top to -32768 at the bottom, there. The ends and positions come from
// parametric_labels.h, whose label functions follow the load from this state.
ui::ScrollBar* makeSlider(QWidget* parent, const QString& name, Qt::Orientation orientation, int minEnd, int maxEnd,
                          int value, int largeChange, int left, int top, int width, int height)
{
    // minEnd and maxEnd are passed through as given, so a caller can reverse them; the attenuator
    // passes the highest end first so that its top holds the highest value.
    auto* bar = new ui::ScrollBar(orientation, minEnd, maxEnd, parent, ui::DragReports::ChangePerStep);
    bar->setObjectName(name);
    // The value is set here, before the constructor connects any handler, so positioning a new
    // slider stores nothing in the settings.
    bar->setValue(value);
    bar->setSmallChange(1);
    bar->setLargeChange(largeChange);
    ui::placeTwips(*bar, left, top, width, height);
    return bar;
}

// Gives the control-array name the windows use, e.g. indexed("CenterText", 2) is "CenterText(2)".
QString indexed(const char* name, int s)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(s);
}

} // namespace

void ClickableFrame::mouseReleaseEvent(QMouseEvent* event)
{
    QGroupBox::mouseReleaseEvent(event);
    // The base class handles the release first; onClick runs only for a left-button release that
    // ends inside the frame, and only when a handler is set.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

ParametricWindow::ParametricWindow(const ParametricDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences)
{
    // The bold font is set before any child exists, so every control built below inherits it.
    dialogframe::setClientTwips(*this, differences.clientWidth, differences.clientHeight);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    const bool tri = differences.kind == ParametricWindowKind::TriParametric;

    // The input attenuator.
    auto* inputFrame = ui::make<ClickableFrame>(this, QStringLiteral("Frame1"), QStringLiteral("Input Atten"), 120, 60,
                                                1335, differences.inputFrameHeight);
    frames.push_back(inputFrame);
    InputGainLabel = ui::make<QLabel>(inputFrame, QStringLiteral("InputGainLabel"), QStringLiteral("+99dB"),
                                      differences.inputGainLabelLeft, 420, 570, 195);
    // Starts at kParametricSliderLowest on a full-span reversed bar; loadStep later places the
    // stored attenuation and only then narrows the range to the gain ends.
    InputGainScroll =
        makeSlider(inputFrame, QStringLiteral("InputGainScroll"), Qt::Vertical, kParametricSliderHighest,
                   kParametricSliderLowest, kParametricSliderLowest, 1, differences.inputGainScrollLeft, 660, 255, 1935);
    ZeroButton = ui::make<QPushButton>(inputFrame, QStringLiteral("ZeroButton"), QStringLiteral("0"),
                                       differences.zeroButtonLeft, 1500, 255, 255);
    InOutButton = ui::make<QPushButton>(this, QStringLiteral("InOutButton"), QStringLiteral("Filter In"), 120,
                                        differences.inOutTop, 1335, 375);
    OKButton = ui::make<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 120, 3480, 1335, 375);

    // The substages shown, each in its frame; the filter window's fourth set
    // in a box that is never shown.
    for (int s = 0; s < differences.shownSubstages; ++s) {
        // The tri-parametric frames are Frame2..Frame4; the dual ones keep their own names,
        // Frame3D1 and Frame3D6.
        const QString name = tri ? QStringLiteral("Frame%1").arg(s + 2)
                                 : (s == 0 ? QStringLiteral("Frame3D1") : QStringLiteral("Frame3D6"));
        auto* frame = ui::make<ClickableFrame>(this, name, QString::fromLatin1(differences.substageCaptions[s]),
                                               differences.substageFrameLefts[s], 60, differences.substageWidth, 3795);
        frames.push_back(frame);
        buildSubstage(s, *frame);
    }
    // Only the tri-parametric twin builds more sets than it shows; substage 3 goes into Frame3D4
    // at 7320, so its controls keep index 3 in every array and each loop over controlSets reaches
    // them.
    if (differences.controlSets > differences.shownSubstages) {
        Frame3D4 = ui::make<QWidget>(this, QStringLiteral("Frame3D4"), 7320, 120, 1815, 3735);
        for (int s = differences.shownSubstages; s < differences.controlSets; ++s)
            buildSubstage(s, *Frame3D4);
        Frame3D4->hide();
    }

    auto* outputFrame = ui::make<ClickableFrame>(this, tri ? QStringLiteral("Frame5") : QStringLiteral("Frame2"),
                                                 QStringLiteral("Output Level"), differences.outputFrameLeft, 60,
                                                 differences.outputFrameWidth, 3795);
    frames.push_back(outputFrame);
    ui::make<QLabel>(this, QStringLiteral("SuggestionLabel"), QString::fromLatin1(differences.suggestion),
                     differences.suggestionLeft, 3960, differences.suggestionWidth, 255);
    if (Frame3D4 != nullptr)
        Frame3D4->raise(); // lies where the meter's frame is, and stays hidden

    // BoostText already holds every built set's box, the hidden fourth included, in substage
    // order; the meter colours the box of the first overloaded substage from this list, so it must
    // be made after buildSubstage has run.
    QVector<QLineEdit*> boostBoxes;
    for (ui::CommitBox* box : BoostText)
        boostBoxes.push_back(box);
    meter = new ParametricMeter(differences.kind, *outputFrame, boostBoxes);
    // The window's Timer1 is the meter's own timer, started in the meter's constructor; the
    // trapped timer connection below makes each tick run Timer1_Timer and so meter->tick().
    Timer1 = meter->Timer1;

    setFrameButtons(OKButton, InOutButton);
    // Enter commits a box and presses nothing; the boxes keep it to themselves.
    setEnterPressesButtons(false);

    // The handlers get the substage index s; the hidden fourth set is connected like the others.
    for (int s = 0; s < differences.controlSets; ++s) {
        UI_CONNECT_TRAPPED(CenterScroll[s], &ui::ScrollBar::onChange, this, CenterScroll_Change, s);
        UI_CONNECT_TRAPPED(RatioScroll[s], &ui::ScrollBar::onChange, this, RatioScroll_Change, s);
        UI_CONNECT_TRAPPED(BoostScroll[s], &ui::ScrollBar::onChange, this, BoostScroll_Change, s);
        UI_CONNECT_TRAPPED(CenterText[s], &ui::CommitBox::onCommit, this, CenterText_LostFocus, s);
        UI_CONNECT_TRAPPED(RatioText[s], &ui::CommitBox::onCommit, this, RatioText_LostFocus, s);
        UI_CONNECT_TRAPPED(BoostText[s], &ui::CommitBox::onCommit, this, BoostText_LostFocus, s);
        UI_CONNECT_TRAPPED(StageInOutButton[s], &QPushButton::clicked, this, StageInOutButton_Click, s);
    }
    UI_CONNECT_TRAPPED(InputGainScroll, &ui::ScrollBar::onChange, this, InputGainScroll_Change);
    UI_CONNECT_TRAPPED(ZeroButton, &QPushButton::clicked, this, ZeroButton_Click);
    UI_CONNECT_TRAPPED(InOutButton, &QPushButton::clicked, this, InOutButton_Click);
    UI_CONNECT_TRAPPED(OKButton, &QPushButton::clicked, this, OKButton_Click);
    // f is the push order: 0 the input frame, then the substage frames, last the output frame;
    // Frame_Click does not use it.
    for (int f = 0; f < frames.size(); ++f)
        UI_CONNECT_TRAPPED(frames[f], &ClickableFrame::onClick, this, Frame_Click, f);
    UI_CONNECT_TRAPPED_TIMER(Timer1, this, Timer1_Timer);

    // Tab runs through the boxes and sliders substage by substage, then the
    // attenuator and the buttons.
    if (tri) {
        // The tri-parametric chain ends at substage 2, leaving the hidden fourth set out of the
        // tab order.
        setTabOrderChain({CenterText[0], CenterScroll[0], RatioText[0], RatioScroll[0], BoostText[0],
                          BoostScroll[0], StageInOutButton[0], CenterText[1], CenterScroll[1], RatioText[1],
                          RatioScroll[1], BoostText[1], BoostScroll[1], StageInOutButton[1], CenterText[2],
                          CenterScroll[2], RatioText[2], RatioScroll[2], BoostText[2], BoostScroll[2],
                          StageInOutButton[2], InputGainScroll, ZeroButton, InOutButton, OKButton});
    } else {
        setTabOrderChain({CenterText[0], CenterScroll[0], RatioText[0], RatioScroll[0], BoostText[0],
                          BoostScroll[0], StageInOutButton[0], CenterText[1], CenterScroll[1], RatioText[1],
                          RatioScroll[1], BoostText[1], BoostScroll[1], StageInOutButton[1], InputGainScroll,
                          ZeroButton, InOutButton, OKButton});
    }
}

// Each array grows by push_back, so array index equals s only because the constructor calls this
// for s = 0, 1, 2, ... in order.
void ParametricWindow::buildSubstage(int s, QWidget& frame)
{
    const int left = differences_.substageLeft;
    // A unit label sits 1035 twips right of the controls and 90 below the box top it belongs to.
    const auto unitLabel = [&frame, left, s](const char* name, const char* unit, int top) {
        ui::make<QLabel>(&frame, indexed(name, s), QString::fromLatin1(unit), left + 1035, top + 90, 375, 195);
    };
    ui::make<QLabel>(&frame, indexed("CenterCaption", s), QStringLiteral("Center Freq:"), left, 300, 1065, 195);
    CenterText.push_back(ui::make<ui::CommitBox>(&frame, indexed("CenterText", s), left, 540, 975, 375));
    unitLabel("CenterUnit", "Hz", 540);
    // Built across the whole 16-bit span at 0 with a page of 100; loadStep narrows both ends from
    // the sample frequency and the bandwidth index.
    CenterScroll.push_back(makeSlider(&frame, indexed("CenterScroll", s), Qt::Horizontal, kParametricSliderLowest,
                                      kParametricSliderHighest, 0, 100, left, 900, 1455, 255));

    ui::make<QLabel>(&frame, indexed("WidthCaption", s), QStringLiteral("Width:"), left, 1260, 570, 195);
    RatioText.push_back(ui::make<ui::CommitBox>(&frame, indexed("RatioText", s), left, 1500, 975, 375));
    unitLabel("RatioUnit", "Hz", 1500);
    // Wide end at the left, narrowest at the right, starting at the per-substage position from
    // parametricRatioBuiltPosition; the centre handler later lowers the right end.
    RatioScroll.push_back(makeSlider(&frame, indexed("RatioScroll", s), Qt::Horizontal, kParametricRatioWide,
                                     kParametricRatioNarrowest, parametricRatioBuiltPosition(s), 100, left, 1860,
                                     1455, 255));

    ui::make<QLabel>(&frame, indexed("BoostCaption", s), QStringLiteral("Boost/Cut:"), left, 2220, 930, 195);
    BoostText.push_back(ui::make<ui::CommitBox>(&frame, indexed("BoostText", s), left, 2460, 975, 375));
    unitLabel("BoostUnit", "dB", 2460);
    // Built across the full span at 0 with a page of 3; loadStep narrows it to the boost ends only
    // after the boost commit has placed the stored value.
    BoostScroll.push_back(makeSlider(&frame, indexed("BoostScroll", s), Qt::Horizontal, kParametricSliderLowest,
                                     kParametricSliderHighest, 0, 3, left, 2820, 1455, 255));

    StageInOutButton.push_back(ui::make<QPushButton>(&frame, indexed("StageInOutButton", s),
                                                     QStringLiteral("Substage In"), left, 3420, 1455, 255));
}

float ParametricWindow::sampleFrequency() const
{
    return Settings.SampleFrequency;
}

// Returns a reference into Settings, so an assignment by a handler stores at once; the
// tri-parametric tables are indexed by servedIndex(), the dual ones by servedSlot().
float& ParametricWindow::centre(int s)
{
    const auto sub = static_cast<int16_t>(s);
    return differences_.kind == ParametricWindowKind::TriParametric ? Settings.TriParCenter(servedIndex(), sub)
                                                              : Settings.DualParCenter(servedSlot(), sub);
}

float& ParametricWindow::ratio(int s)
{
    const auto sub = static_cast<int16_t>(s);
    return differences_.kind == ParametricWindowKind::TriParametric ? Settings.TriParWidth(servedIndex(), sub)
                                                              : Settings.DualParWidth(servedSlot(), sub);
}

int16_t& ParametricWindow::boost(int s)
{
    const auto sub = static_cast<int16_t>(s);
    return differences_.kind == ParametricWindowKind::TriParametric ? Settings.TriParBoost(servedIndex(), sub)
                                                              : Settings.DualParBoost(servedSlot(), sub);
}

int16_t& ParametricWindow::substageIn(int s)
{
    const auto sub = static_cast<int16_t>(s);
    return differences_.kind == ParametricWindowKind::TriParametric ? Settings.TriParSubstageIn(servedIndex(), sub)
                                                              : Settings.DualParSubstageIn(servedSlot(), sub);
}

int16_t& ParametricWindow::inputAtten()
{
    return differences_.kind == ParametricWindowKind::TriParametric ? Settings.TriParInputAtten(servedIndex())
                                                              : Settings.DualParInputAtten(servedSlot());
}

// The position is the centre in Hz, stored as a fraction of the sample frequency: position 1000 at
// 48000 stores about 0.02083. The ratio text is rewritten afterwards because its bandwidth in Hz
// depends on the centre.
void ParametricWindow::CenterScroll_Change(int s)
{
    const int position = CenterScroll[s]->Value();
    centre(s) = static_cast<float>(position) / sampleFrequency();
    CenterText[s]->setText(core::formatNumber(static_cast<double>(position), "0"));
    // A narrower end may push the ratio up to it (its change runs then).
    RatioScroll[s]->setRange(RatioScroll[s]->Min(), parametricLowestRatio(centre(s)));
    RatioText[s]->setText(parametricRatioText(sampleFrequency(), centre(s), ratio(s)));
    markChange();
}

void ParametricWindow::RatioScroll_Change(int s)
{
    // The ratio is stored as the position over 100: position 600 stores 6.0.
    ratio(s) = static_cast<float>(RatioScroll[s]->Value()) / 100.0f;
    RatioText[s]->setText(parametricRatioText(sampleFrequency(), centre(s), ratio(s)));
    markChange();
}

void ParametricWindow::BoostScroll_Change(int s)
{
    // The position is stored narrowed to int16_t and shown through parametricBoostText.
    boost(s) = core::toInt16(BoostScroll[s]->Value());
    BoostText[s]->setText(parametricBoostText(boost(s)));
    markChange();
}

void ParametricWindow::InputGainScroll_Change()
{
    // The position is stored as it stands; the label shows it through parametricAttenuationText.
    const int16_t position = core::toInt16(InputGainScroll->Value());
    inputAtten() = position;
    InputGainLabel->setText(parametricAttenuationText(position));
    markChange();
}

void ParametricWindow::CenterText_LostFocus(int s)
{
    // Text that is not a finite number (also "nan", "inf", "1e999" and an
    // empty box) only has the box rewritten.
    if (const std::optional<int> typed = parametricCentrePosition(CenterText[s]->text())) {
        // A typed position is clamped to the slider's current ends; for example, 99999 on a slider
        // that ends at 20000 becomes 20000. Storing is left to the slider's change handler.
        int v = *typed;
        if (v < CenterScroll[s]->Min())
            v = CenterScroll[s]->Min();
        if (v > CenterScroll[s]->Max())
            v = CenterScroll[s]->Max();
        CenterScroll[s]->setValue(v);
    }
    // The box is always rewritten from the stored centre, so what was typed is replaced by its
    // normalized form, or by the old value when nothing was accepted.
    CenterText[s]->setText(parametricCentreText(sampleFrequency(), centre(s)));
}

void ParametricWindow::RatioText_LostFocus(int s)
{
    // The parser gets the slider's current ends and the centre, because the typed hertz become a
    // ratio position within those ends.
    if (const std::optional<int> position = parametricRatioPosition(
            RatioText[s]->text(), sampleFrequency(), centre(s), RatioScroll[s]->Min(), RatioScroll[s]->Max()))
        RatioScroll[s]->setValue(*position);
    RatioText[s]->setText(parametricRatioText(sampleFrequency(), centre(s), ratio(s)));
}

void ParametricWindow::BoostText_LostFocus(int s)
{
    if (const std::optional<int> position = parametricBoostPosition(BoostText[s]->text()))
        BoostScroll[s]->setValue(*position);
    BoostText[s]->setText(parametricBoostText(boost(s)));
}

void ParametricWindow::StageInOutButton_Click(int s)
{
    // Only the caption "Substage Out" turns the substage in (stored -1); any other caption turns
    // it out (stored 0).
    QPushButton& button = *StageInOutButton[s];
    if (button.text() == QStringLiteral("Substage Out")) {
        button.setText(QStringLiteral("Substage In"));
        substageIn(s) = -1;
    } else {
        button.setText(QStringLiteral("Substage Out"));
        substageIn(s) = 0;
    }
    markChange();
}

void ParametricWindow::ZeroButton_Click()
{
    // Moving the slider runs InputGainScroll_Change, which stores and marks.
    InputGainScroll->setValue(kParametricGainTop);
}

void ParametricWindow::InOutButton_Click()
{
    pressInOut();
}

void ParametricWindow::OKButton_Click()
{
    closeWindow();
}

void ParametricWindow::Form_Click()
{
    // Moving the focus to the In/Out button makes a box being edited lose it,
    // and so commit.
    if (InOutButton->isEnabled())
        InOutButton->setFocus(Qt::MouseFocusReason);
}

void ParametricWindow::Frame_Click(int frame)
{
    (void)frame;
    Form_Click();
}

void ParametricWindow::Timer1_Timer()
{
    meter->tick();
}

void ParametricWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class handles the release first; then a left-button release on the window body runs
    // Form_Click trapped under its name.
    StageWindow::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        ui::runTrapped(QStringLiteral("Form_Click"), [this] { Form_Click(); });
}

void ParametricWindow::loadStep()
{
    // The meter is told the served stage and takes its colours before anything else, so its next
    // tick reads the right tables.
    meter->serve(servedIndex());
    meter->takeColours();
    loadInOutButton();
    for (int s = 0; s < differences_.controlSets; ++s)
        StageInOutButton[s]->setText(parametricSubstageCaption(substageIn(s)));

    // The stored attenuation is placed while the slider still spans the full 16-bit range;
    // narrowing the range next moves a value outside the gain ends to the nearer end, which runs
    // the change handler.
    InputGainScroll->setValue(inputAtten());
    InputGainScroll->setRange(kParametricGainTop, kParametricGainBottom);

    const float fs = sampleFrequency();
    // Each shown substage is committed as if typed: the box is filled from storage and committed,
    // which moves the slider and stores and marks through its change handler. The ratio goes
    // before the centre, whose change may then lower the ratio's right end.
    for (int s = 0; s < differences_.shownSubstages; ++s) {
        limitParametricLoadValues(centre(s), ratio(s));
        RatioText[s]->setText(parametricRatioText(fs, centre(s), ratio(s)));
        RatioText_LostFocus(s);
        CenterText[s]->setText(parametricCentreText(fs, centre(s)));
        CenterText_LostFocus(s);
        BoostText[s]->setText(parametricBoostText(boost(s)));
        BoostText_LostFocus(s);
        // The boost range is narrowed only after the commit has placed the stored value on the
        // full-span slider.
        BoostScroll[s]->setRange(kParametricBoostLeft, kParametricBoostRight);
    }
    // The hidden fourth set keeps no boost.
    for (int s = differences_.shownSubstages; s < differences_.controlSets; ++s)
        BoostScroll[s]->setRange(0, 0);

    const int rightEnd = parametricCentreRightEnd(fs);
    const int leftEnd = parametricCentreLeftEnd(Settings.BandwidthIndex);
    // Covers the hidden fourth set too; each setRange keeps the slider's other end as it stands,
    // the right end following the sample frequency and the left end the bandwidth index.
    for (int s = 0; s < differences_.controlSets; ++s) {
        CenterScroll[s]->setRange(CenterScroll[s]->Min(), rightEnd);
        CenterScroll[s]->setRange(leftEnd, CenterScroll[s]->Max());
    }
}

CtlParEq::CtlParEq() : ParametricWindow(kTriParametric)
{
}

CtPar2Eq::CtPar2Eq() : ParametricWindow(kDualParametric)
{
}
