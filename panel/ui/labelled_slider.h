// A slider in its frame with a value label and a unit label, as the stage
// windows lay them out: the frame is placed in the window, the three others
// inside the frame, every place in twips.
//
//   const ui::LabelledSlider cutoff = ui::makeLabelledSlider(this,
//       {"Frame3", "Cutoff Frequency", 120, 120, 2175, 1095},
//       {"HScroll1", Qt::Horizontal, 100, 20000, 1, 50, 120, 600, 1935, 375},
//       {"Cutoff", 240, 360, 855, 255},
//       {"Label1", "Hz", 1200, 360, 375, 255});
//
// The slider is built with its design range and left at its Min end; a
// window that places it elsewhere before loading sets its value after
// (before connecting its handlers). Handlers are connected by the window.
#ifndef PANEL_UI_LABELLED_SLIDER_H
#define PANEL_UI_LABELLED_SLIDER_H

#include "ui/controls.h"

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

namespace ui {

struct FramePlace {
    QString name;
    QString caption;
    int left, top, width, height;
};

struct SliderPlace {
    QString name;
    Qt::Orientation orientation;
    int minEnd, maxEnd;
    int smallChange, largeChange;
    int left, top, width, height;
    DragReports drag = DragReports::ChangePerStep;
};

struct LabelPlace {
    QString name;
    int left, top, width, height;
};

struct CaptionedLabelPlace {
    QString name;
    QString caption;
    int left, top, width, height;
};

struct LabelledSlider {
    QGroupBox* frame = nullptr;
    ScrollBar* slider = nullptr;
    QLabel* value = nullptr;
    QLabel* unit = nullptr;
};

LabelledSlider makeLabelledSlider(QWidget* parent, const FramePlace& frame, const SliderPlace& slider,
                                  const LabelPlace& value, const CaptionedLabelPlace& unit);

} // namespace ui

#endif
