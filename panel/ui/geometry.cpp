/*
 * Converts a twips rectangle to pixels and sets it as the widget's geometry.
 */
#include "ui/geometry.h"

#include <QWidget>

namespace ui {

void placeTwips(QWidget& widget, int left, int top, int width, int height)
{
    widget.setGeometry(twipsRect(left, top, width, height));
}

} // namespace ui
