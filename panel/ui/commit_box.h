// A text box whose text is committed by its window's handler, not as it is
// typed:
//  - the release of Enter (or the keypad's Enter) runs onCommit and the box
//    keeps the focus;
//  - losing the focus to another control of the window (Tab, a click, code
//    moving the focus) runs onCommit;
//  - Enter never goes on to the window: it presses no default button and no
//    focused button, whatever the window's Enter rule is.
// Every key release in the box also runs onKeyUp (after onCommit for Enter),
// for windows that take valid text while it is typed. Text set by code runs
// nothing. A window switch (another program or window becoming active) is no
// focus loss: the box commits when the operator comes back and leaves it.
#ifndef PANEL_UI_COMMIT_BOX_H
#define PANEL_UI_COMMIT_BOX_H

#include <QLineEdit>
#include <QString>

#include <functional>

namespace ui {

class CommitBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CommitBox(QWidget* parent = nullptr);
    CommitBox(const QString& text, QWidget* parent);

    std::function<void()> onCommit;
    // key: the Qt key code; shift: 1 Shift, 2 Ctrl, 4 Alt.
    std::function<void(int key, int shift)> onKeyUp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace ui

#endif
