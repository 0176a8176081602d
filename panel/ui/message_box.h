// Message boxes: the only way the panel shows one.
//
// showMessageBox puts up an application-modal box and returns the button the
// operator chose. While a test script is installed (ui/ui_script.h) the script
// answers instead and records what would have been shown, so every path with a
// box runs headlessly. Nothing else in the panel may call QMessageBox.
//
// Buttons are counted from the left: defaultButton 1 is the second button
// (No in a Yes/No box). The text is shown as plain text, exactly as given.
#ifndef PANEL_UI_MESSAGE_BOX_H
#define PANEL_UI_MESSAGE_BOX_H

#include <QString>

#include <vector>

class QMessageBox;
class QPushButton;

namespace ui {

enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// Warning is the exclamation-mark triangle.
enum class MessageIcon { None, Critical, Question, Warning, Information };

enum class MessageAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageBoxRequest {
    QString title;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int defaultButton = 0;

    bool operator==(const MessageBoxRequest&) const = default;
};

MessageAnswer showMessageBox(const MessageBoxRequest& request);

// Fills a box as showMessageBox shows it: title, text, icon and buttons (left
// to right, as the request counts them), the default one set, application
// modal. Returns the buttons in that order. For showMessageBox and for tests
// of how the boxes look.
std::vector<QPushButton*> fillMessageBox(QMessageBox& box, const MessageBoxRequest& request);

inline MessageAnswer messageBox(const QString& title, const QString& text, MessageButtons buttons,
                                MessageIcon icon, int defaultButton = 0)
{
    return showMessageBox({title, text, buttons, icon, defaultButton});
}

// The width a window needs for its whole title in a title bar: the title in
// the desktop's bold face at 8 points, as window managers draw it, and room
// for the bar's icon and buttons. Every box is at least this wide (as far as
// the screen allows).
int titleBarWidth(const QString& title);

// The answers a box offers, left to right, and the one a given button position
// stands for (the first button for a position out of range).
int buttonCount(MessageButtons buttons);
MessageAnswer answerAt(MessageButtons buttons, int position);

} // namespace ui

#endif
