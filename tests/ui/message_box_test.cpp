/*
 * Tests message boxes in two modes. While a UiScript is active, each box takes the next queued
 * answer and is recorded in the script's log. A box with no queued answer takes its default button
 * and is counted as unscripted. Scripts nest, and the newest one is active until it is destroyed.
 * With no script, a real application-modal QMessageBox is shown and a zero-delay timer plays the
 * operator.
 */
#include "ui/message_box.h"
#include "ui/ui_script.h"

#include "../core/qstring_print.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using ui::MessageAnswer;
using ui::MessageButtons;
using ui::MessageIcon;

TEST(ScriptedBoxes, AnswerInOrderAndRecordWhatWasShown)
{
    ui::UiScript script;
    script.answer(MessageAnswer::No).answer(MessageAnswer::Cancel);

    // Default button 1 of YesNo is No; it is recorded in the request, but the queued answer
    // decides the result.
    EXPECT_EQ(ui::messageBox("Overwrite File", "Overwrite the existing file?", MessageButtons::YesNo,
                             MessageIcon::Question, 1),
              MessageAnswer::No);
    EXPECT_EQ(ui::messageBox("Change Port", "Close the link?", MessageButtons::OkCancel, MessageIcon::Warning),
              MessageAnswer::Cancel);

    const std::vector<ui::MessageBoxRequest> boxes = script.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (ui::MessageBoxRequest{"Overwrite File", "Overwrite the existing file?",
                                               MessageButtons::YesNo, MessageIcon::Question, 1}));
    EXPECT_EQ(boxes[1].title, "Change Port");
    EXPECT_EQ(boxes[1].icon, MessageIcon::Warning);
    EXPECT_EQ(script.unscripted(), 0);
    EXPECT_EQ(script.pendingAnswers(), 0);
}

TEST(ScriptedBoxes, ABoxWithoutAQueuedAnswerTakesItsDefaultAndIsCounted)
{
    ui::UiScript script;
    // The default index counts the buttons in order from 0: for YesNoCancel, 2 is Cancel. An index
    // past the last button, as 7 for OkCancel, falls back to the first button.
    const struct {
        MessageButtons buttons;
        int defaultButton;
        MessageAnswer expected;
    } cases[] = {
        {MessageButtons::Ok, 0, MessageAnswer::Ok},
        {MessageButtons::YesNo, 1, MessageAnswer::No},
        {MessageButtons::YesNo, 0, MessageAnswer::Yes},
        {MessageButtons::YesNoCancel, 2, MessageAnswer::Cancel},
        {MessageButtons::AbortRetryIgnore, 1, MessageAnswer::Retry},
        {MessageButtons::RetryCancel, 1, MessageAnswer::Cancel},
        {MessageButtons::OkCancel, 7, MessageAnswer::Ok}, // no such button: the first
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::messageBox("t", "x", c.buttons, MessageIcon::None, c.defaultButton), c.expected);
    // No box here had a queued answer, so each one counts once.
    EXPECT_EQ(script.unscripted(), static_cast<int>(std::size(cases)));
}

TEST(ScriptedBoxes, ScriptsNestAndTheOuterOneReturns)
{
    ui::UiScript outer;
    {
        ui::UiScript inner;
        EXPECT_EQ(ui::UiScript::active(), &inner);
        ui::messageBox("inner", "x", MessageButtons::Ok, MessageIcon::None);
        EXPECT_EQ(inner.messageBoxes().size(), 1u);
    }
    EXPECT_EQ(ui::UiScript::active(), &outer);
    // The box went to the inner script only, so the outer one logged nothing.
    EXPECT_TRUE(outer.log().empty());
}

TEST(ScriptedBoxes, TheObserverSeesEachBoxBeforeItIsAnswered)
{
    ui::UiScript script;
    int seen = 0;
    script.onBox = [&](const ui::MessageBoxRequest& box) {
        ++seen;
        EXPECT_EQ(box.text, "Proceed?");
        // The log is still empty inside the observer, which shows that the box is recorded only
        // after onBox returns.
        EXPECT_TRUE(script.log().empty());
    };
    ui::messageBox("t", "Proceed?", MessageButtons::YesNo, MessageIcon::Warning);
    EXPECT_EQ(seen, 1);
}

// Without a script the box is a real, application-modal message box. The
// offscreen platform shows it; a timer plays the operator.
TEST(RealBoxes, ShowTitleTextIconButtonsAndDefaultAndReturnTheChoice)
{
    // The real box is shown only when no script is active.
    ASSERT_EQ(ui::UiScript::active(), nullptr);
    int argc = 1;
    char name[] = "ui_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultText;
    bool plain = false;
    // Fires once the modal box's own event loop is running, so the box is then the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            // Fail, but never leave a box open that nobody will answer.
            ADD_FAILURE() << "no message box shown";
            // Closes any stray box, so that the blocking messageBox call below can still return.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<QMessageBox*>(w))
                    open->done(0);
            return;
        }
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        plain = box->textFormat() == Qt::PlainText;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text().remove(u'&');
        if (box->defaultButton() != nullptr)
            defaultText = box->defaultButton()->text();
        // Clicking No closes the box, which ends messageBox with that answer.
        box->button(QMessageBox::No)->click();
    });
    const MessageAnswer answer =
        ui::messageBox("Path Delay Zero", "All path delays will be set to zero.  Proceed?", MessageButtons::YesNo,
                       MessageIcon::Warning, 1);
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(title, "Path Delay Zero");
    EXPECT_EQ(text, "All path delays will be set to zero.  Proceed?");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(plain);
    EXPECT_EQ(buttons, (QStringList{"Yes", "No"}));
    // Default index 1 of YesNo makes No the box's default button.
    EXPECT_EQ(defaultText.remove(u'&'), "No");
}

} // namespace
