// The spin control that refuses instead of clamping, and the text box whose
// length limit binds the operator but not code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "ui/limited_text_box.h"
#include "ui/up_down.h"

namespace {

// Collects Value() at each onChange, so a set that is refused, or one that keeps the same value,
// leaves no entry.
struct ChangeLog {
    std::vector<int> values;
    void attach(ui::UpDown& spin)
    {
        spin.onChange = [this, &spin] { values.push_back(spin.Value()); };
    }
};

TEST(UpDown, RefusesValuesOutsideItsRangeInsteadOfClamping)
{
    struct Case {
        int set;
        bool taken;
        int value;
        std::vector<int> changes;
    };
    for (const Case& c : {Case{-40, true, -40, {}}, Case{-9, true, -9, {-9}}, Case{0, true, 0, {0}},
                          Case{-90, true, -90, {-90}}, Case{-95, false, -40, {}}, Case{1, false, -40, {}}}) {
        // Range -90 to 0 starting at -40. The cases show -95 and 1 are refused with the value left
        // at -40, and setting -40 is taken without a change event.
        ui::UpDown spin(-90, 0, -40);
        ChangeLog log;
        log.attach(spin);
        EXPECT_EQ(spin.setValue(c.set), c.taken) << c.set;
        EXPECT_EQ(spin.Value(), c.value) << c.set;
        EXPECT_EQ(log.values, c.changes) << c.set;
    }
}

TEST(UpDown, ArrowsAndKeysStepByOneAndStopAtTheEnds)
{
    // From 11 in 10..12 the steps go: up to 12, up again (no change), Down to 11, Down to 10, Down
    // (no change), the down arrow (no change), Up to 11. The log reads 12, 11, 10, 11.
    ui::UpDown spin(10, 12, 11);
    spin.resize(16, 19);
    spin.show();
    ChangeLog log;
    log.attach(spin);

    const auto arrows = spin.findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // The arrows are told apart by arrowType rather than by the order findChildren returns them
    // in.
    QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
    QToolButton* down = up == arrows[0] ? arrows[1] : arrows[0];
    // The arrows take no focus, so clicking them leaves key presses going to the spin control.
    EXPECT_EQ(up->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(spin.focusPolicy(), Qt::StrongFocus);

    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton); // at the top end: no wrap, no change
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down); // at the bottom end
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(log.values, (std::vector<int>{12, 11, 10, 11}));
}

struct BoxLog {
    std::vector<std::string> calls;
    void attach(ui::LimitedTextBox& box)
    {
        box.onKeyUp = [this, &box] { calls.push_back("up " + box.text().toStdString()); };
        box.onLostFocus = [this, &box] { calls.push_back("lost " + box.text().toStdString()); };
    }
};

TEST(LimitedTextBox, TheLimitBindsTypingAndPastingButNotCode)
{
    struct Case {
        const char* start;
        int cursor;   // where the typing begins
        int select;   // characters selected from there
        const char* typed;
        const char* pasted;
        const char* result;
    };
    const Case cases[] = {
        {"", 0, 0, "-955", nullptr, "-95"},    // the fourth character is refused
        {"12.34", 5, 0, "5", nullptr, "12.34"}, // longer than the limit from code: nothing added
        {"12.34", 5, 0, nullptr, nullptr, "12.34"},
        {"12", 2, 0, nullptr, "3456", "1234"},   // a paste is cut to what fits
        {"12", 0, 0, nullptr, "99", "9912"},
        {"1234", 1, 2, nullptr, "xyz", "1xy4"},  // replacing a selection
        {"1234", 1, 2, "x", nullptr, "1x4"},
    };
    for (const Case& c : cases) {
        ui::LimitedTextBox box(QString(), nullptr, 4);
        // Only the first case runs with limit 3, so typing "-955" into an empty box stops at
        // "-95". Every other case uses 4.
        box.setTypingLimit(c.typed != nullptr && std::string(c.start).empty() ? 3 : 4);
        // Text set from code ignores the limit: "12.34" is kept whole at five characters, and
        // typing at its end then adds nothing.
        box.setText(QString::fromLatin1(c.start));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.start)) << "code sets the whole text";
        box.show();
        box.setCursorPosition(c.cursor);
        if (c.select > 0)
            box.setSelection(c.cursor, c.select);
        if (c.typed != nullptr)
            QTest::keyClicks(&box, QString::fromLatin1(c.typed));
        // A paste is cut to the room left: "3456" after "12" keeps two characters. With "23"
        // selected in "1234", that selection's two characters are freed, so "xyz" gives "1xy4".
        if (c.pasted != nullptr) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
            box.paste();
        }
        EXPECT_EQ(box.text().toStdString(), c.result) << c.start << " + " << (c.typed ? c.typed : c.pasted);
    }
}

TEST(LimitedTextBox, DeletingIsAllowedInATextLongerThanTheLimit)
{
    ui::LimitedTextBox box(QString(), nullptr, 4);
    box.setText("12.345");
    box.show();
    box.setCursorPosition(6);
    // Deleting from an over-long text is allowed: "12.345" becomes "12.34" and then "12.3", where
    // a typed '5' would make five characters and is refused.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12.34");
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_5); // back at the limit: typing is refused again
    EXPECT_EQ(box.text(), "12.3");
}

TEST(LimitedTextBox, KeyUpAfterEveryKeyEnterIncludedAndLostFocusOnLeaving)
{
    QWidget window;
    auto* box = new ui::LimitedTextBox(QString(), &window, 3);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    BoxLog log;
    log.attach(*box);

    // With limit 3, key-up fires after '-', after '9', and after Return and Shift, which change
    // nothing and so repeat "up -9".
    QTest::keyClicks(box, "-9");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Shift);
    // The focus moving to another control of the program.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
    // Another program's window becoming active is no leaving.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &away);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"up -", "up -9", "up -9", "up -9", "lost -9"}));
}

} // namespace
