#include "ui/plain_text_box.h"

#include <QMimeData>
#include <QTextCursor>

namespace ui {

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves on to the next control, as from every other control: a
    // typed tab would push the text aside and throw out every column the
    // text is later printed in.
    setTabChangesFocus(true);
}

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

QMimeData* PlainTextBox::createMimeDataFromSelection() const
{
    // The selection marks its line ends as paragraph separators.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

} // namespace ui
