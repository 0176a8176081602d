// The live meters of the compressor/expander windows (CtlLCE and CtlLCE_EQ):
// the input level as a horizontal bar under the transfer curve (InputBG), the
// output level as a vertical bar left of it (OutputBG), both with red lines
// where compression and limiting begin, the current gain as a number
// (LCEGainLabel) and a line (GainBG), and DancingMarker, a small filled
// circle in the overlay of the window's transfer-curve picture at the point
// (input level, output level).
//
// The component is owned by its window, which tells it what it needs through
// DynamicsMeterWindow. Its timer, LCE_Timer, is off when built; the window
// turns it on when it is activated and off with OK, and each tick turns it
// off on entry and on again when done. A tick only reads the level tables the
// poll step fills.
#ifndef PANEL_EQUALIZERS_DYNAMICS_METER_H
#define PANEL_EQUALIZERS_DYNAMICS_METER_H

#include <QColor>
#include <QObject>

#include <cstdint>

class QLabel;
class QTimer;
class QWidget;
namespace ui {
class Picture;
}

// What a compressor/expander window gives its meters.
class DynamicsMeterWindow {
public:
    // The coefficient slot whose meter word is read (dynamicsLevelSlot).
    virtual int16_t meterSlot() const = 0;
    // The working thresholds, whole dB -90..0.
    virtual int16_t compThreshold() const = 0;
    virtual int16_t limitThreshold() const = 0;
    // The y of the transfer curve's point B (the limiting knee) and C (the
    // compression knee) in the 6000-unit scale of Picture1.
    virtual int32_t kneeBY() const = 0;
    virtual int32_t kneeCY() const = 0;
    // Picture1, the transfer curve's picture, on whose overlay the marker lies.
    virtual ui::Picture& transferPicture() = 0;

protected:
    ~DynamicsMeterWindow() = default;
};

enum class DynamicsWindowKind {
    Filter,    // CtlLCE: the stage's slot
    Equalizer, // CtlLCE_EQ: slot equalizer + 8
};

// The slot whose meter word a window reads: equalizer e, slot e + 8; filter
// stage s, slot s in mono and, in stereo, slot 2s - 1 for stages 1 and 2 and
// 2(s - 2) for stages 3 and 4.
int16_t dynamicsLevelSlot(DynamicsWindowKind kind, int16_t configuration, int16_t stageOrEqualizer);

// The dynamics reading of a meter word: L = bits 0-7, G = bits 8-15 as a
// signed byte; input 20 log10(2^(L/8) / 32768) dB, gain 20 log10(2^(G/8)) dB,
// output their sum.
struct DynamicsLevels {
    double inputDb = -100;
    double outputDb = -100;
    double gainDb = 0;
};
DynamicsLevels dynamicsLevels(int32_t word);

// The number of lit cells of a dynamics bar for a level in dB:
// 50 + (floor(dB) / 2 truncated towards zero).
int dynamicsLitCells(double dB);

// The cells of the two bars (RGB): cyan 1-15, green 16-38, yellow 39-46,
// red 47 and up.
QColor dynamicsCellColor(int cell);

class DynamicsMeter : public QObject {
    Q_OBJECT
public:
    // Builds OutputBG, InputBG, their scale labels and captions on the window
    // (places as in the window, relative to Picture1 at 1200, 180), GainBG,
    // its scale labels and LCEGainLabel in the frame "Current Gain"
    // (LCEGainLabel at gainLabelLeft, 840), the marker on the transfer
    // picture's overlay (hidden) and LCE_Timer (50 ms, off).
    DynamicsMeter(DynamicsMeterWindow& window, QWidget& form, QWidget& currentGainFrame, int gainLabelLeft);

    // One tick of LCE_Timer (the window's LCE_Timer_Timer runs it): the timer
    // off, the five routines, the timer on.
    void LCE_Timer_Timer();

    void UpdateDynamicsLevels();
    void DrawOutputLevelBar();
    void DrawInputLevelBar();
    void DrawGainIndicator();
    void MoveDancingMarker();

    QTimer* LCE_Timer = nullptr;
    ui::Picture* OutputBG = nullptr;
    ui::Picture* InputBG = nullptr;
    ui::Picture* GainBG = nullptr;
    QLabel* LCEGainLabel = nullptr;

    // The marker's key in the transfer picture's overlay, and its size in
    // that picture's units.
    static constexpr const char* kDancingMarker = "DancingMarker";
    static constexpr double kMarkerSize = 135;

    double InputLevelDb = -100;
    double OutputLevelDb = -100;
    double CurrentGainDb = 0;
    int32_t LastGainLineY = 0;

private:
    DynamicsMeterWindow& window_;
};

#endif
