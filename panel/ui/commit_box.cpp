#include "ui/commit_box.h"

#include "ui/shift_code.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace ui {

namespace {

bool isEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

CommitBox::CommitBox(QWidget* parent) : QLineEdit(parent)
{
}

CommitBox::CommitBox(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
}

void CommitBox::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(*event)) {
        // Taken here, so the window never sees it (its Enter would press a
        // button); the commit waits for the key's release.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CommitBox::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (isEnter(*event) && onCommit)
        onCommit();
    if (onKeyUp)
        onKeyUp(event->key(), shiftCode(event->modifiers()));
}

void CommitBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (onCommit)
        onCommit();
}

} // namespace ui
