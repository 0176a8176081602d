#include "ui/message_box.h"

#include "ui/ui_script.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ui {
namespace {

std::vector<MessageAnswer> answersOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {MessageAnswer::Ok};
    case MessageButtons::OkCancel:
        return {MessageAnswer::Ok, MessageAnswer::Cancel};
    case MessageButtons::AbortRetryIgnore:
        return {MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore};
    case MessageButtons::YesNoCancel:
        return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    case MessageButtons::YesNo:
        return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::RetryCancel:
        return {MessageAnswer::Retry, MessageAnswer::Cancel};
    }
    return {MessageAnswer::Ok};
}

QMessageBox::StandardButton standardButton(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Abort:
        return QMessageBox::Abort;
    case MessageAnswer::Retry:
        return QMessageBox::Retry;
    case MessageAnswer::Ignore:
        return QMessageBox::Ignore;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The texts break their lines with carriage returns (alone or before a line
// feed); a plain-text label would show a carriage return as a blank.
QString displayedText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The box sizes itself to its text in the narrow window face, but the window
// manager writes the title in the desktop's own bold face and cuts what its
// title bar has no room for. An invisible strut in a row of its own under the
// buttons makes the box as wide as its title needs there, never wider than
// the screen. An empty row takes no spacing, so the text, icon and buttons
// stay where they were and the box keeps its height.
void widenForTitle(QMessageBox& box, const QString& title)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    int width = titleBarWidth(title);
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width());
    const QMargins margins = grid->contentsMargins();
    const int strut = width - margins.left() - margins.right();
    if (strut <= 0)
        return;
    grid->addItem(new QSpacerItem(strut, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

int titleBarWidth(const QString& title)
{
    // The desktop's bold face at 8 points, as window managers draw titles,
    // and room for the bar's icon and buttons.
    QFont face(QStringLiteral("Sans"));
    face.setStyleHint(QFont::SansSerif);
    face.setBold(true);
    face.setPointSize(8);
    constexpr int decorations = 120;
    return static_cast<int>(std::ceil(QFontMetricsF(face).horizontalAdvance(title))) + decorations;
}

int buttonCount(MessageButtons buttons)
{
    return static_cast<int>(answersOf(buttons).size());
}

MessageAnswer answerAt(MessageButtons buttons, int position)
{
    const std::vector<MessageAnswer> answers = answersOf(buttons);
    if (position < 0 || position >= static_cast<int>(answers.size()))
        position = 0;
    return answers[static_cast<std::size_t>(position)];
}

std::vector<QPushButton*> fillMessageBox(QMessageBox& box, const MessageBoxRequest& request)
{
    box.setWindowTitle(request.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayedText(request.text));
    box.setIcon(standardIcon(request.icon));
    box.setWindowModality(Qt::ApplicationModal);
    const std::vector<MessageAnswer> answers = answersOf(request.buttons);
    std::vector<QPushButton*> buttons;
    for (MessageAnswer answer : answers)
        buttons.push_back(box.addButton(standardButton(answer)));
    const int position = request.defaultButton >= 0 && request.defaultButton < static_cast<int>(answers.size())
                             ? request.defaultButton
                             : 0;
    box.setDefaultButton(buttons[static_cast<std::size_t>(position)]);
    widenForTitle(box, request.title);
    return buttons;
}

MessageAnswer showMessageBox(const MessageBoxRequest& request)
{
    if (UiScript* script = UiScript::active())
        return script->takeMessageBox(request);

    const MessageAnswer byDefault = answerAt(request.buttons, request.defaultButton);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        // Without windows nobody can answer: the default button stands.
        qWarning("%s: %s", qPrintable(request.title), qPrintable(request.text));
        return byDefault;
    }

    QMessageBox box;
    const std::vector<QPushButton*> buttons = fillMessageBox(box, request);
    const std::vector<MessageAnswer> answers = answersOf(request.buttons);
    box.exec();

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return answers[i];
    }
    return byDefault;
}

} // namespace ui
