/*
 * Holds a bounded whole number behind two auto-repeating arrow buttons that split the widget's
 * height. Clicks, the Up and Down keys, and stepUp and stepDown all go through setValue, which
 * refuses out-of-range values and calls onChange only when the value really changes. The widget
 * itself takes the focus and shows it by recolouring the arrows.
 */
#include "ui/up_down.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QToolButton>

namespace ui {

UpDown::UpDown(int minimum, int maximum, int value, QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)), min_(minimum), max_(maximum),
      value_(value)
{
    // The control takes the focus itself (Tab reaches it, Up/Down step it);
    // the arrows inside only take clicks.
    setFocusPolicy(Qt::StrongFocus);
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setFocusPolicy(Qt::NoFocus);
        // A held arrow keeps emitting clicked, and each emission is one step.
        arrow->setAutoRepeat(true);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { stepDown(); });
}

bool UpDown::setValue(int value)
{
    if (value < min_ || value > max_)
        return false;
    if (value != value_) {
        value_ = value;
        if (onChange)
            onChange();
    }
    return true;
}

void UpDown::stepUp()
{
    // At Max nothing is called. Below it, the result dropped by the cast can only be true, because
    // value_ + 1 is at most max_.
    if (value_ < max_)
        (void)setValue(value_ + 1);
}

void UpDown::stepDown()
{
    if (value_ > min_)
        (void)setValue(value_ - 1);
}

QSize UpDown::sizeHint() const
{
    return {16, 19};
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        break;
    case Qt::Key_Down:
        stepDown();
        break;
    default:
        QWidget::keyPressEvent(event);
        // Other keys go to QWidget, which ignores them, and return without accept so the parent
        // can handle them.
        return;
    }
    event->accept();
}

void UpDown::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    showFocus(true);
}

void UpDown::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    showFocus(false);
}

void UpDown::showFocus(bool focused)
{
    // Starts from the widget's own palette each time, so losing focus puts back the plain button
    // colours.
    QPalette colours = palette();
    if (focused) {
        colours.setColor(QPalette::Button, colours.color(QPalette::Active, QPalette::Highlight));
        colours.setColor(QPalette::ButtonText, colours.color(QPalette::Active, QPalette::HighlightedText));
    }
    for (QToolButton* arrow : {up_, down_})
        arrow->setPalette(colours);
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At a height of 19 the up arrow gets 9 pixels and the down arrow 10, so the lower arrow takes
    // the odd pixel.
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    down_->setGeometry(0, upper, width(), height() - upper);
}

} // namespace ui
