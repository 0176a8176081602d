#include "ui/limited_text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace ui {

// The box checks every edit through its validator before it takes it; only
// edits that make the text longer than the limit (and longer than it was) are
// cut back.
class LimitedTextBox::Limit : public QValidator {
public:
    explicit Limit(LimitedTextBox& box) : QValidator(&box), box_(box) {}

    State validate(QString& input, int& position) const override
    {
        const int limit = box_.typingLimit_;
        const QString& old = box_.before_;
        if (box_.settingFromCode_ || limit <= 0 || input.size() <= limit || input.size() <= old.size())
            return Acceptable;
        // The edit kept a head and a tail of the old text and put something
        // between them; of that, only as much as fits stays.
        qsizetype head = 0;
        const qsizetype shorter = std::min(input.size(), old.size());
        while (head < shorter && input[head] == old[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && input[input.size() - 1 - tail] == old[old.size() - 1 - tail])
            ++tail;
        const qsizetype fits = std::max<qsizetype>(0, limit - (head + tail));
        if (fits == 0)
            return Invalid; // the box undoes the edit
        input = input.left(head + fits) + input.right(tail);
        position = static_cast<int>(head + fits);
        return Acceptable;
    }

private:
    LimitedTextBox& box_;
};

LimitedTextBox::LimitedTextBox(const QString& text, QWidget* parent, int typingLimit)
    : QLineEdit(text, parent), typingLimit_(typingLimit), before_(text)
{
    connect(this, &QLineEdit::textChanged, this, [this] { before_ = QLineEdit::text(); });
    setValidator(new Limit(*this));
}

void LimitedTextBox::setText(const QString& text)
{
    settingFromCode_ = true;
    QLineEdit::setText(text);
    settingFromCode_ = false;
}

void LimitedTextBox::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    if (onKeyUp)
        onKeyUp();
}

void LimitedTextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (onLostFocus)
        onLostFocus();
}

} // namespace ui
