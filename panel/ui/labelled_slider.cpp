/*
 * Builds the frame-and-slider group used by the stage windows. The group box is made and placed in
 * the parent, and the slider and both labels become children of that box, so their places count
 * from the frame's corner. The value label starts empty, the unit label takes its caption, and the
 * four pointers come back in one struct.
 */
#include "ui/labelled_slider.h"

#include "ui/geometry.h"
#include "ui/make_control.h"

#include <QGroupBox>
#include <QLabel>

namespace ui {

LabelledSlider makeLabelledSlider(QWidget* parent, const FramePlace& frame, const SliderPlace& slider,
                                  const LabelPlace& value, const CaptionedLabelPlace& unit)
{
    LabelledSlider made;
    made.frame = make<QGroupBox>(parent, frame.name, frame.caption, frame.left, frame.top, frame.width, frame.height);
    made.slider = new ScrollBar(slider.orientation, slider.minEnd, slider.maxEnd, made.frame, slider.drag);
    made.slider->setObjectName(slider.name);
    made.slider->setSmallChange(slider.smallChange);
    made.slider->setLargeChange(slider.largeChange);
    placeTwips(*made.slider, slider.left, slider.top, slider.width, slider.height);
    made.value = make<QLabel>(made.frame, value.name, QString(), value.left, value.top, value.width, value.height);
    made.unit = make<QLabel>(made.frame, unit.name, unit.caption, unit.left, unit.top, unit.width, unit.height);
    return made;
}

} // namespace ui
