// The commit text box: Enter's release commits and keeps the box, leaving the
// box commits, Enter never presses a button of the window, and code that sets
// the text commits nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "ui/commit_box.h"
#include "ui/form.h"
#include "ui/make_control.h"

namespace {

// A window with one commit box and one OK button that serves as both default and cancel button, so
// an Enter or Esc that reached the window would log "ok".
struct CommitBoxTest : ::testing::Test {
    ui::Form window{"CommitProbe"};
    ui::CommitBox* box = ui::make<ui::CommitBox>(&window, "Box", "12", 120, 120, 975, 375);
    QPushButton* ok = ui::make<QPushButton>(&window, "OKButton", "OK", 120, 600, 1215, 375);
    std::vector<std::string> log;

    void SetUp() override
    {
        window.setDefaultButton(ok);
        window.setCancelButton(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { log.push_back("ok"); });
        box->onCommit = [this] { log.push_back("commit " + box->text().toStdString()); };
        box->onKeyUp = [this](int key, int shift) {
            // shift holds the modifier state; the typing test expects 1 for Shift and 0 for no
            // modifier.
            log.push_back("up " + std::to_string(key) + "/" + std::to_string(shift));
        };
    }
    // Sends a focus-out with a chosen reason straight to the box, so each reason can be tried
    // without moving the real focus.
    void focusOut(Qt::FocusReason reason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(box, &out);
    }
};

TEST_F(CommitBoxTest, EnterCommitsOnReleaseAndPressesNoButton)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Covers both the main Return key and the keypad Enter.
    for (const Case& c : {Case{Qt::Key_Return, Qt::NoModifier}, Case{Qt::Key_Enter, Qt::KeypadModifier}}) {
        log.clear();
        QTest::keyPress(box, c.key, c.modifiers);
        EXPECT_TRUE(log.empty()) << "the press alone commits nothing";
        QTest::keyRelease(box, c.key, c.modifiers);
        // The commit comes before the key-up report, and the absence of "ok" shows that the
        // default button was not pressed.
        EXPECT_EQ(log, (std::vector<std::string>{"commit 12", "up " + std::to_string(c.key) + "/0"}));
    }
    // Esc still reaches the window.
    log.clear();
    QTest::keyClick(box, Qt::Key_Escape);
    // The cancel button's click is logged before the key-up.
    EXPECT_EQ(log, (std::vector<std::string>{"ok", "up " + std::to_string(Qt::Key_Escape) + "/0"}));
}

TEST_F(CommitBoxTest, TypingReportsEachReleaseAndCommitsOnlyOnLeaving)
{
    box->clear();
    QTest::keyClicks(box, "-9");
    QTest::keyClick(box, Qt::Key_5, Qt::ShiftModifier);
    // Each release is reported. The shifted 5 reports shift 1, and the Shift key's own release
    // follows with 0. Nothing commits while typing.
    EXPECT_EQ(log, (std::vector<std::string>{"up " + std::to_string(Qt::Key_Minus) + "/0",
                                             "up " + std::to_string(Qt::Key_9) + "/0",
                                             "up " + std::to_string(Qt::Key_5) + "/1",
                                             "up " + std::to_string(Qt::Key_Shift) + "/0"}));
    log.clear();
    focusOut(Qt::TabFocusReason);
    EXPECT_EQ(log, (std::vector<std::string>{"commit -95"}));
}

TEST_F(CommitBoxTest, LeavingTheBoxCommitsButAWindowSwitchDoesNot)
{
    struct Case {
        Qt::FocusReason reason;
        bool commits;
    };
    for (const Case& c : {Case{Qt::TabFocusReason, true}, Case{Qt::BacktabFocusReason, true},
                          Case{Qt::MouseFocusReason, true}, Case{Qt::OtherFocusReason, true},
                          Case{Qt::ActiveWindowFocusReason, false}, Case{Qt::PopupFocusReason, false}}) {
        log.clear();
        focusOut(c.reason);
        // Tab, Backtab, mouse and other reasons commit once; a window switch or a popup commits
        // nothing.
        EXPECT_EQ(log.size(), c.commits ? 1u : 0u) << c.reason;
    }
    // Text set by code runs nothing.
    log.clear();
    // Setting the text from code runs neither onCommit nor onKeyUp.
    box->setText("40");
    EXPECT_TRUE(log.empty());
}

} // namespace
