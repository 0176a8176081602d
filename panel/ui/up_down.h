// A spin control without a box of its own: two bare arrows beside the text box
// that shows its value. It holds a whole number within a fixed range and
// steps by 1 per arrow click (or Up/Down key while it has the focus), stopping
// at the ends without wrapping.
//
// Unlike a QSpinBox it never clamps: a value outside the range is refused
// (setValue returns false and the value stays), because the windows treat such
// an attempt as a failed entry and must not see a clamped value stored. Every
// real change runs Change at once, also a change from code; setting the value
// it already holds runs nothing.
//
// The arrows fill the control, so it shows its focus on them: the focused
// control's arrows take the selection colours.
#ifndef PANEL_UI_UP_DOWN_H
#define PANEL_UI_UP_DOWN_H

#include <QWidget>

#include <functional>

class QToolButton;

namespace ui {

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, int value, QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    // False, leaving the value as it is, when value lies outside Min..Max.
    [[nodiscard]] bool setValue(int value);

    // One arrow click: a step of 1 towards Max (up) or Min (down); nothing at an end.
    void stepUp();
    void stepDown();

    std::function<void()> onChange;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFocus(bool focused);

    QToolButton* up_;
    QToolButton* down_;
    int min_;
    int max_;
    int value_;
};

} // namespace ui

#endif
