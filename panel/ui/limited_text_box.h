// A text box whose length limit holds for what the operator types or pastes,
// never for text that code sets: a value written by code ("12.34" into a box
// of four characters) is shown whole, where QLineEdit::setMaxLength would cut
// it. An edit that would take the text beyond the limit is kept only as far as
// it fits (a typed character is refused, a pasted text cut); deleting is
// always allowed, also in a text longer than the limit.
//
// KeyUp runs after every key release in the box, Enter included (no key is
// singled out); LostFocus runs when the focus moves to another control of the
// program (not when another program's window becomes active).
#ifndef PANEL_UI_LIMITED_TEXT_BOX_H
#define PANEL_UI_LIMITED_TEXT_BOX_H

#include <QLineEdit>

#include <functional>

namespace ui {

class LimitedTextBox : public QLineEdit {
    Q_OBJECT
public:
    // typingLimit 0: no limit.
    LimitedTextBox(const QString& text, QWidget* parent, int typingLimit = 0);
    explicit LimitedTextBox(QWidget* parent = nullptr) : LimitedTextBox(QString(), parent) {}

    int typingLimit() const { return typingLimit_; }
    void setTypingLimit(int limit) { typingLimit_ = limit; }

    // Text from code, never cut to the limit. (Hides QLineEdit::setText, which
    // the limit would not know came from code.)
    void setText(const QString& text);

    std::function<void()> onKeyUp;
    std::function<void()> onLostFocus;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Limit;
    friend class Limit;

    int typingLimit_ = 0;
    bool settingFromCode_ = false;
    // The text before the edit being checked: the limit sees each edit before
    // the box reports it as a change.
    QString before_;
};

} // namespace ui

#endif
