// The level meter in the "Output Level" frame of the parametric windows
// (CtlParEq and CtPar2Eq): a 42-cell bargraph of the channel's level, drawn
// as the main window's bars are, and the overload display, the label
// "Internal Overload" and the boost/cut box of the first overloaded substage
// in red. Its timer runs from the window's creation to its unloading, also in
// a window loaded hidden; a tick only reads the level tables the poll step
// fills, and never sends or marks anything.
#ifndef PANEL_EQUALIZERS_PARAMETRIC_METER_H
#define PANEL_EQUALIZERS_PARAMETRIC_METER_H

#include <QColor>
#include <QObject>
#include <QVector>

#include <cstdint>

class QLabel;
class QLineEdit;
class QTimer;
class QWidget;
namespace ui {
class Picture;
}

enum class ParametricWindowKind {
    TriParametric,  // CtlParEq: a filter stage's slot words, four substages
    DualParametric, // CtPar2Eq: the unit's output levels, two substages
};

// What a tick reads: the level word (at least 1; for the tri-parametric
// window bits 0-14 of its slot word) and the overload nibble (8 substage 1,
// 4 substage 2, 2 substage 3, 1 substage 4).
struct ParametricMeterReading {
    int32_t level = 1;
    int16_t overload = 0;
};

// Where a window takes its level and nibble, from the configuration and the
// stage (tri-parametric) or equalizer (dual parametric) it serves: mono, a
// stage's slot or the left output; stereo linked, the larger of the stage's
// two slot words (or of the two outputs) and the two nibbles or-ed; stereo
// independent, the stage's own channel slot (or the equalizer's output).
ParametricMeterReading parametricMeterReading(ParametricWindowKind kind, int16_t configuration,
                                              int16_t stageOrEqualizer);

// The level in dB of a linear level word, full scale 20675 (a word of 1 is
// -86.31 dB).
double parametricLevelDb(int32_t level);

class ParametricMeter : public QObject {
    Q_OBJECT
public:
    // Builds Bargraph1, its scale labels and TestLabel in the window's
    // "Output Level" frame, at the window kind's places, and Timer1, started
    // at once. boostBoxes are BoostText(0..) of the window, in substage order.
    ParametricMeter(ParametricWindowKind kind, QWidget& outputLevelFrame, QVector<QLineEdit*> boostBoxes);

    // The stage or equalizer the window serves; set by its load.
    void serve(int16_t stageOrEqualizer) { served_ = stageOrEqualizer; }

    // The load's colour step: the normal pair from BoostText(0) as it is now,
    // the overload pair red on white.
    void takeColours();

    // One tick of Timer1 (the window's Timer1_Timer runs it).
    void tick();

    QTimer* Timer1 = nullptr;
    ui::Picture* Bargraph1 = nullptr;
    QLabel* TestLabel = nullptr;

    QColor NormalBackColor;
    QColor NormalForeColor;
    QColor OverloadBackColor{255, 0, 0};
    QColor OverloadForeColor{255, 255, 255};

private:
    void showOverload(int16_t nibble);
    void giveColours(QLineEdit& box, const QColor& back, const QColor& fore);

    ParametricWindowKind kind_;
    QVector<QLineEdit*> boostBoxes_;
    int16_t served_ = 1;
};

// The background and text colours of a box as the meter reads and sets them.
QColor boxBackColor(const QLineEdit& box);
QColor boxForeColor(const QLineEdit& box);

#endif
