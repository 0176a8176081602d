#include "ui/plain_text_box.h"

#include <QMimeData>

namespace ui {

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool PlainTextBox::offersText(const QMimeData* source)
{
    return source != nullptr && source->hasText();
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return offersText(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!offersText(source))
        return;
    const QString text = source->text();
    if (!text.isEmpty())
        insertPlainText(text);
}

} // namespace ui
