// The compressor/expander windows on a laid-out main window, headless: the
// window loaded for a stage or an equalizer as the main window loads it, its
// activation called directly (offscreen activation is unreliable), the mouse
// sent to Picture1 as events at the pixels of given picture units.
#ifndef TESTS_DYNAMICS_DYNAMICS_WINDOW_FIXTURE_H
#define TESTS_DYNAMICS_DYNAMICS_WINDOW_FIXTURE_H

#include <gtest/gtest.h>

#include "equalizers/dynamics_curve.h"
#include "equalizers/dynamics_window.h"

#include <QColor>
#include <QImage>

class DynamicsWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stored values of a stage or of an equalizer's slot.
    static void storeStage(int stage, const dynamics::Values& v);
    static void storeSlot(int slot, const dynamics::Values& v);
    static dynamics::Values slotValues(int slot);

    // The window loaded hidden for the stage or equalizer (its load runs);
    // activated too when asked.
    static CtlLCE& filterWindow(int16_t stage, bool activate = true);
    static CtlLCE_EQ& equalizerWindow(int16_t equalizer, bool activate = true);

    // The left button pressed, the mouse moved with it held, released, at
    // picture units.
    static void press(DynamicsWindow& w, double x, double y);
    static void moveHeld(DynamicsWindow& w, double x, double y);
    static void release(DynamicsWindow& w, double x, double y);
    // The units the picture reports for the pixel nearest to (x, y).
    static QPointF unitsOfPixel(DynamicsWindow& w, double x, double y);

    // Picture1's colour at picture units.
    static QColor colourAt(DynamicsWindow& w, double x, double y);
    // The pixels of the window's current curve alone (white, width 3, as it
    // draws it) on a black picture of Picture1's size and scale.
    static QImage curveAlone(DynamicsWindow& w);
    // Pixels of Picture1 that are white or yellow where the curve alone is not.
    static int strayCurvePixels(DynamicsWindow& w);
};

dynamics::Values dynamicsValues(int lt, int ct, float cr, float er, int attack = 1, int release = 50);

#endif
