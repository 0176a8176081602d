/*
 * Builds a headless laid-out main window set to mono and bandwidth index 0, loads the
 * compressor/expander window for a stage or an equalizer, and drives its Picture1 with synthetic
 * mouse events. Tests give positions in picture units, and Picture1 maps them to widget pixels, so
 * a test speaks the curve's own coordinates. Stored values are written to, or read from, the stage
 * and slot settings directly. curveAlone redraws the window's current Points on a blank picture,
 * and strayCurvePixels compares that drawing against what the window drew.
 */
#include "dynamics_window_fixture.h"

#include "laid_out_main_window.h"
#include "panel_state.h"

#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/picture.h"

#include <QApplication>
#include <QMouseEvent>

// Narrows the thresholds and times to int16_t so callers can pass plain ints; the two ratios stay
// float.
dynamics::Values dynamicsValues(int lt, int ct, float cr, float er, int attack, int release)
{
    return {static_cast<int16_t>(lt), static_cast<int16_t>(ct), cr, er, static_cast<int16_t>(attack),
            static_cast<int16_t>(release)};
}

void DynamicsWindowTest::SetUp()
{
    resetPanelState();
    useLaidOutMainWindow();
    Settings.ChannelConfiguration = 0;
    Settings.BandwidthIndex = 0;
    Settings.ProcessorIn = 1;
    (void)ui::Windows::get<RavazaControl>();
}

void DynamicsWindowTest::TearDown()
{
    forgetWindows();
}

void DynamicsWindowTest::storeStage(int stage, const dynamics::Values& v)
{
    Settings.LceLimitThreshold(stage) = v.LimitThreshold;
    Settings.LceCompThreshold(stage) = v.CompThreshold;
    Settings.LceCompRatio(stage) = v.CompRatio;
    Settings.LceExpRatio(stage) = v.ExpRatio;
    Settings.LceAttack(stage) = v.AttackTime;
    Settings.LceRelease(stage) = v.ReleaseTime;
}

void DynamicsWindowTest::storeSlot(int slot, const dynamics::Values& v)
{
    Settings.LceEqLimitThreshold(slot) = v.LimitThreshold;
    Settings.LceEqCompThreshold(slot) = v.CompThreshold;
    Settings.LceEqCompRatio(slot) = v.CompRatio;
    Settings.LceEqExpRatio(slot) = v.ExpRatio;
    Settings.LceEqAttack(slot) = v.AttackTime;
    Settings.LceEqRelease(slot) = v.ReleaseTime;
}

// Reads the slot's settings back in the field order of Values, so it compares directly with a
// dynamicsValues result.
dynamics::Values DynamicsWindowTest::slotValues(int slot)
{
    return {Settings.LceEqLimitThreshold(slot), Settings.LceEqCompThreshold(slot), Settings.LceEqCompRatio(slot),
            Settings.LceEqExpRatio(slot),       Settings.LceEqAttack(slot),        Settings.LceEqRelease(slot)};
}

// CurrentStage is set before loadAs so the value is already in place while the window's load runs;
// with activate false, the test calls Form_Activate itself.
CtlLCE& DynamicsWindowTest::filterWindow(int16_t stage, bool activate)
{
    Panel.CurrentStage = stage;
    CtlLCE* w = ui::Windows::loadAs<CtlLCE>();
    if (activate)
        w->Form_Activate();
    return *w;
}

CtlLCE_EQ& DynamicsWindowTest::equalizerWindow(int16_t equalizer, bool activate)
{
    Panel.CurrentEqualizer = equalizer;
    CtlLCE_EQ* w = ui::Windows::loadAs<CtlLCE_EQ>();
    if (activate)
        w->Form_Activate();
    return *w;
}

namespace {

// Button is the one that changed and held is the set down after the event, as QMouseEvent expects:
// a press has Left with Left held, a move has NoButton with Left held, and a release has Left with
// nothing held.
void sendMouse(DynamicsWindow& w, QEvent::Type type, double x, double y, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    const QPointF at = w.Picture1->widgetPointAt(x, y);
    QMouseEvent event(type, at, w.Picture1->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so the window's handler has run when the helper returns.
    QApplication::sendEvent(w.Picture1, &event);
}

} // namespace

void DynamicsWindowTest::press(DynamicsWindow& w, double x, double y)
{
    sendMouse(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void DynamicsWindowTest::moveHeld(DynamicsWindow& w, double x, double y)
{
    sendMouse(w, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
}

void DynamicsWindowTest::release(DynamicsWindow& w, double x, double y)
{
    sendMouse(w, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

QPointF DynamicsWindowTest::unitsOfPixel(DynamicsWindow& w, double x, double y)
{
    // Maps the units to a pixel and back, which shows the rounding that a click at (x, y) actually
    // undergoes.
    return w.Picture1->unitsAtWidget(w.Picture1->widgetPointAt(x, y));
}

QColor DynamicsWindowTest::colourAt(DynamicsWindow& w, double x, double y)
{
    return w.Picture1->image().pixelColor(w.Picture1->pixelAt(x, y));
}

// Draws the curve the way the window does: black background, sunken border, and a 0..6000 scale on
// both axes. The segments A–B, B–C and C–D are each clipped first, so a C–D that reaches y 600000
// is cut at y 6000.
QImage DynamicsWindowTest::curveAlone(DynamicsWindow& w)
{
    ui::Picture alone;
    alone.resize(w.Picture1->size());
    alone.setSunkenBorder(true);
    alone.setBackColor(Qt::black);
    alone.setScale(0, 0, 6000, 6000);
    alone.clear();
    const dynamics::TransferCurve& p = w.Points;
    const dynamics::Segment segments[] = {{double(p.A.x), double(p.A.y), double(p.B.x), double(p.B.y)},
                                          {double(p.B.x), double(p.B.y), double(p.C.x), double(p.C.y)},
                                          {double(p.C.x), double(p.C.y), double(p.D.x), double(p.D.y)}};
    for (const dynamics::Segment& s : segments)
        if (const auto cut = dynamics::clipToPicture(s))
            alone.line(cut->x1, cut->y1, cut->x2, cut->y2, {Qt::white, 3});
    return alone.image();
}

// Counts pixels that are white or yellow in the window's image but not white in the reference.
// Reference pixels the window lacks are not counted, so zero means no curve colour lies off the
// curve; it does not mean the curve is complete.
int DynamicsWindowTest::strayCurvePixels(DynamicsWindow& w)
{
    const QImage reference = curveAlone(w);
    const QImage& image = w.Picture1->image();
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool curveColour = c == QColor(Qt::white) || c == QColor(255, 255, 0);
            if (curveColour && reference.pixelColor(x, y) != QColor(Qt::white))
                ++stray;
        }
    return stray;
}
