// Control wrappers: scroll bars with two ends, option groups, presses from
// code, refills, twips and the retained picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "link/link_busy.h"
#include "ui/busy.h"
#include "ui/controls.h"
#include "ui/geometry.h"
#include "ui/picture.h"
#include "ui/up_down.h"

namespace {

struct ScrollLog {
    std::vector<std::string> calls;
    void attach(ui::ScrollBar& bar)
    {
        bar.onChange = [this, &bar] { calls.push_back("change " + std::to_string(bar.Value())); };
        bar.onScroll = [this, &bar] { calls.push_back("scroll " + std::to_string(bar.Value())); };
    }
};

TEST(ScrollBar, EndsMayBeReversed)
{
    struct Case {
        int minEnd, maxEnd, set, value;
    };
    for (const Case& c : {Case{0, 100, 30, 30}, Case{100, 0, 30, 30}, Case{-20, 20, -20, -20},
                          Case{20, -20, -20, -20}, Case{100, 0, 150, 100}, Case{100, 0, -5, 0}}) {
        ui::ScrollBar bar(Qt::Horizontal, c.minEnd, c.maxEnd);
        bar.setValue(c.set);
        EXPECT_EQ(bar.Value(), c.value) << c.minEnd << ".." << c.maxEnd << " set " << c.set;
    }
}

TEST(ScrollBar, ChangeOnRealChangesOnlyAndScrollWhileDragging)
{
    ui::ScrollBar bar(Qt::Vertical, 100, 0);
    bar.setLargeChange(10);
    bar.resize(20, 200);
    bar.show();
    ScrollLog log;
    log.attach(bar);

    // The operator's clicks land on the bar inside, which fills the control.
    auto* inner = bar.findChild<QScrollBar*>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->geometry(), bar.rect());

    bar.setValue(100); // already there: no change
    bar.setValue(40);
    // An arrow click: one step towards the Max end, at the bottom.
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(10, 197));
    // A click on the track below the thumb: a large step the same way.
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(10, 175));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"change 40", "change 39", "change 29"}));

    log.calls.clear();
    ui::drag(bar, {30, 25});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"scroll 30", "scroll 25", "change 25"}));

    // A drag that comes back to where it started is no change.
    log.calls.clear();
    ui::drag(bar, {20, 25});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"scroll 20", "scroll 25"}));

    // Steps that do not move the value, and ends beyond the bar's, are no scroll.
    log.calls.clear();
    ui::drag(bar, {25, 120, 100});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"scroll 100", "change 100"}));

    // A value set from code while the thumb is held is a change from code;
    // the release compares with it.
    log.calls.clear();
    bool setFromCode = false;
    bar.onScroll = [&] {
        log.calls.push_back("scroll " + std::to_string(bar.Value()));
        if (!setFromCode) {
            setFromCode = true;
            bar.setValue(60);
        }
    };
    ui::drag(bar, {90, 95});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"scroll 90", "change 60", "scroll 95", "change 95"}));
}

TEST(ScrollBar, NewEndsKeepTheValueOrMoveItToTheNearestEnd)
{
    ui::ScrollBar bar(Qt::Horizontal, 0, 100);
    ScrollLog log;
    log.attach(bar);
    bar.setValue(80);
    bar.setRange(0, 200);
    EXPECT_EQ(bar.Value(), 80);
    bar.setRange(50, 10);
    EXPECT_EQ(bar.Value(), 50);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"change 80", "change 50"}));
    EXPECT_EQ(bar.Min(), 50);
    EXPECT_EQ(bar.Max(), 10);
}

TEST(ScrollBar, KeysStepTowardsTheEndsWhateverTheOrientationAndOrder)
{
    struct Case {
        Qt::Orientation orientation;
        int minEnd, maxEnd;
        Qt::Key key;
        int value; // from 50, small change 1, large change 10
    };
    const Case cases[] = {
        {Qt::Horizontal, 0, 100, Qt::Key_Right, 51},    {Qt::Horizontal, 0, 100, Qt::Key_Left, 49},
        {Qt::Horizontal, 0, 100, Qt::Key_Down, 51},     {Qt::Horizontal, 0, 100, Qt::Key_Up, 49},
        {Qt::Horizontal, 0, 100, Qt::Key_PageDown, 60}, {Qt::Horizontal, 0, 100, Qt::Key_PageUp, 40},
        {Qt::Horizontal, 0, 100, Qt::Key_Home, 0},      {Qt::Horizontal, 0, 100, Qt::Key_End, 100},
        {Qt::Horizontal, 100, 0, Qt::Key_Right, 49},    {Qt::Horizontal, 100, 0, Qt::Key_Home, 100},
        {Qt::Vertical, 0, 100, Qt::Key_Down, 51},       {Qt::Vertical, 0, 100, Qt::Key_Up, 49},
        {Qt::Vertical, 100, 0, Qt::Key_Down, 49},       {Qt::Vertical, 100, 0, Qt::Key_PageUp, 60},
        {Qt::Vertical, 100, 0, Qt::Key_End, 0},
    };
    for (const Case& c : cases) {
        ui::ScrollBar bar(c.orientation, c.minEnd, c.maxEnd);
        bar.setLargeChange(10);
        bar.setValue(50);
        ScrollLog log;
        log.attach(bar);
        QTest::keyClick(bar.focusProxy(), c.key);
        EXPECT_EQ(bar.Value(), c.value) << c.minEnd << ".." << c.maxEnd << " key " << c.key;
        EXPECT_EQ(log.calls, (std::vector<std::string>{"change " + std::to_string(c.value)}))
            << c.minEnd << ".." << c.maxEnd << " key " << c.key;
    }

    // At an end, a key towards it is no change; a step is cut at the end.
    ui::ScrollBar bar(Qt::Horizontal, 0, 100);
    bar.setLargeChange(10);
    bar.setValue(95);
    ScrollLog log;
    log.attach(bar);
    QTest::keyClick(bar.focusProxy(), Qt::Key_PageDown);
    QTest::keyClick(bar.focusProxy(), Qt::Key_End);
    QTest::keyClick(bar.focusProxy(), Qt::Key_Right);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"change 100"}));
}

TEST(ScrollBar, TakesTheFocusAndPassesOtherKeysOn)
{
    QWidget window;
    auto* bar = new ui::ScrollBar(Qt::Horizontal, 0, 100, &window);
    EXPECT_EQ(bar->focusProxy()->focusPolicy(), Qt::StrongFocus);
    struct KeyLog : QObject {
        std::vector<int> keys;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                keys.push_back(static_cast<QKeyEvent*>(event)->key());
            return false;
        }
    } windowKeys;
    window.installEventFilter(&windowKeys);
    QTest::keyClick(bar->focusProxy(), Qt::Key_Return);
    QTest::keyClick(bar->focusProxy(), Qt::Key_Escape);
    QTest::keyClick(bar->focusProxy(), Qt::Key_Right);
    EXPECT_EQ(windowKeys.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Escape}));
}

TEST(ScrollBar, ChangePerStepDragsRunOneHandlerPerStepAndNothingAtTheRelease)
{
    ui::ScrollBar bar(Qt::Horizontal, 0, 100, nullptr, ui::DragReports::ChangePerStep);
    ScrollLog log;
    log.attach(bar);
    ui::drag(bar, {10, 12, 12, 15});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"scroll 10", "scroll 12", "scroll 15"}));

    // Without a Scroll handler each step runs Change.
    log.calls.clear();
    bar.onScroll = nullptr;
    ui::drag(bar, {20, 30, 15});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"change 20", "change 30", "change 15"}));
}

TEST(OptionGroup, ClickRunsOnSelectionAndClearAllRunsNothing)
{
    QRadioButton a, b, c;
    ui::OptionGroup group;
    group.add(0, &a);
    group.add(1, &b);
    group.add(2, &c);
    std::vector<int> clicks;
    group.onClick = [&](int index) { clicks.push_back(index); };

    group.select(1);
    group.select(1); // already selected
    c.click();
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
    EXPECT_EQ(group.selected(), 2);

    group.clearAll();
    EXPECT_EQ(group.selected(), -1);
    EXPECT_FALSE(a.isChecked() || b.isChecked() || c.isChecked());
    EXPECT_EQ(clicks.size(), 2u);
    group.select(2); // selectable again after a clear
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, 2}));
}

// Four options down a column between two buttons, in the tab order: before,
// 0..3, after.
struct OptionWindow {
    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("before"), &window);
    QRadioButton* options[4];
    QPushButton* after;
    ui::OptionGroup group;
    std::vector<int> clicks;

    OptionWindow()
    {
        for (int i = 0; i < 4; ++i) {
            options[i] = new QRadioButton(QString::number(i), &window);
            options[i]->setGeometry(10, 40 + 20 * i, 60, 18);
            group.add(i, options[i]);
        }
        after = new QPushButton(QStringLiteral("after"), &window);
        after->setGeometry(10, 130, 60, 20);
        group.onClick = [this](int index) { clicks.push_back(index); };
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The key on a selected option with the focus selects `selected`, takes
    // the focus there and runs its Click, once.
    void pressFrom(int start, Qt::Key key, int selected)
    {
        group.select(start);
        options[start]->setFocus();
        clicks.clear();
        QTest::keyClick(options[start], key);
        EXPECT_EQ(group.selected(), selected);
        EXPECT_EQ(QApplication::focusWidget(), options[selected]);
        EXPECT_EQ(clicks, std::vector<int>{selected});
    }
};

TEST(OptionGroup, ArrowKeysSelectTheNextShownEnabledOptionAndRunItsClick)
{
    struct Case {
        const char* name;
        int start;
        Qt::Key key;
        int hidden, disabled;  // -1: none
        bool lastBesideFirst;  // option 3 moved to the right of option 0
        int selected;
    };
    const Case cases[] = {
        {"Down: the one below", 1, Qt::Key_Down, -1, -1, false, 2},
        {"Up: the one above", 2, Qt::Key_Up, -1, -1, false, 1},
        {"Right with none to the right: the next", 1, Qt::Key_Right, -1, -1, false, 2},
        {"Left with none to the left: the previous", 2, Qt::Key_Left, -1, -1, false, 1},
        {"Down from the last goes round", 3, Qt::Key_Down, -1, -1, false, 0},
        {"Up from the first goes round", 0, Qt::Key_Up, -1, -1, false, 3},
        {"past a hidden option", 1, Qt::Key_Down, 2, -1, false, 3},
        {"past a disabled option", 1, Qt::Key_Down, -1, 2, false, 3},
        {"past both, round the end", 2, Qt::Key_Down, 3, 0, false, 1},
        {"Right: the one beside", 0, Qt::Key_Right, -1, -1, true, 3},
        {"Left: back beside", 3, Qt::Key_Left, -1, -1, true, 0},
        {"Down from the first: the one below, not the one beside", 0, Qt::Key_Down, -1, -1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionWindow w;
        if (c.lastBesideFirst)
            w.options[3]->move(100, w.options[0]->y());
        if (c.hidden >= 0)
            w.options[c.hidden]->hide();
        if (c.disabled >= 0)
            w.options[c.disabled]->setEnabled(false);
        w.pressFrom(c.start, c.key, c.selected);
    }
}

// At the end of a column, an arrow goes on by the layout: Down on the
// bottommost option continues at the top of the next column (round to the
// first), Up at the bottom of the previous one; Right and Left the same by
// rows. The same whatever the options' indexes (a column laid out with its
// last index at the top, as the AGC release times are), and whatever the
// columns' lengths. An option as wide as two columns joins them into one, as
// the coefficient display's "All" zoom does.
TEST(OptionGroup, AnArrowAtTheEndOfTheGroupGoesRoundByTheLayout)
{
    enum class Layout {
        BottomUp,    // one column, option 3 at the top and 0 at the bottom
        TwoColumns,  // 0 and 1 down the left, 2 and 3 down the right
        Ragged,      // 0, 1 and 2 down the left, 3 beside 0 alone
        Spanning,    // 0 across both columns, 1 and 2 side by side under it, 3 under 1
    };
    struct Case {
        const char* name;
        Layout layout;
        int start;
        Qt::Key key;
        int selected;
    };
    const Case cases[] = {
        {"bottom-up: Down from the bottom goes to the top", Layout::BottomUp, 0, Qt::Key_Down, 3},
        {"bottom-up: Up from the top goes to the bottom", Layout::BottomUp, 3, Qt::Key_Up, 0},
        {"bottom-up: Down on the way is the one below", Layout::BottomUp, 2, Qt::Key_Down, 1},
        {"bottom-up: Up on the way is the one above", Layout::BottomUp, 1, Qt::Key_Up, 2},
        {"bottom-up: Right with no column beside goes to the next row down", Layout::BottomUp, 3, Qt::Key_Right, 2},
        {"bottom-up: Left with no column beside goes to the row above", Layout::BottomUp, 2, Qt::Key_Left, 3},
        {"two columns: Down from the left's bottom, the right's top", Layout::TwoColumns, 1, Qt::Key_Down, 2},
        {"two columns: Down from the right's bottom, round to the left's top", Layout::TwoColumns, 3, Qt::Key_Down, 0},
        {"two columns: Up from the right's top, the left's bottom", Layout::TwoColumns, 2, Qt::Key_Up, 1},
        {"two columns: Up from the left's top, round to the right's bottom", Layout::TwoColumns, 0, Qt::Key_Up, 3},
        {"two columns: Right from the top row's end, the next row's start", Layout::TwoColumns, 2, Qt::Key_Right, 1},
        {"two columns: Right from the last row's end, round to the first", Layout::TwoColumns, 3, Qt::Key_Right, 0},
        {"two columns: Left from the second row's start, the first row's end", Layout::TwoColumns, 1, Qt::Key_Left, 2},
        {"two columns: Left from the first row's start, round to the last", Layout::TwoColumns, 0, Qt::Key_Left, 3},
        {"ragged: Down from the short column's bottom goes round to the top, not below in the other column",
         Layout::Ragged, 3, Qt::Key_Down, 0},
        {"ragged: Down from the long column's bottom, the short one's top", Layout::Ragged, 2, Qt::Key_Down, 3},
        {"ragged: Up from the short column's top, the long one's bottom", Layout::Ragged, 3, Qt::Key_Up, 2},
        {"ragged: Right from the first row's end, the next row's start", Layout::Ragged, 3, Qt::Key_Right, 1},
        {"ragged: Left from the second row's start, the first row's end", Layout::Ragged, 1, Qt::Key_Left, 3},
        {"ragged: Right from the last row, round to the first", Layout::Ragged, 2, Qt::Key_Right, 0},
        {"spanning: one column, Down from the left of a row goes to its right", Layout::Spanning, 1, Qt::Key_Down, 2},
        {"spanning: one column, Down from the bottom goes round to the top", Layout::Spanning, 3, Qt::Key_Down, 0},
        {"spanning: Right from the wide option's row, the next row's start", Layout::Spanning, 0, Qt::Key_Right, 1},
        {"spanning: Left from the next row's start, the wide option", Layout::Spanning, 1, Qt::Key_Left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionWindow w;
        for (int i = 0; i < 4; ++i) {
            if (c.layout == Layout::BottomUp)
                w.options[i]->move(10, 40 + 20 * (3 - i));
            else if (c.layout == Layout::TwoColumns)
                w.options[i]->move(10 + 70 * (i / 2), 40 + 20 * (i % 2));
            else if (c.layout == Layout::Ragged)
                w.options[i]->move(i < 3 ? 10 : 80, 40 + 20 * (i % 3));
            else
                w.options[i]->move(i == 2 ? 80 : 10, 40 + 20 * ((i + 1) / 2));
        }
        if (c.layout == Layout::Spanning)
            w.options[0]->resize(130, w.options[0]->height());
        w.pressFrom(c.start, c.key, c.selected);
    }
}

TEST(OptionGroup, TabEntersAtTheSelectedOptionAndTheNextTabLeaves)
{
    struct Case {
        const char* name;
        int selected;  // -1: none (after a clear)
        int entered;
    };
    const Case cases[] = {
        {"a later option selected", 2, 2},
        {"the last one selected", 3, 3},
        {"none selected: the first one", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionWindow w;
        w.group.select(3);
        if (c.selected >= 0)
            w.group.select(c.selected);
        else
            w.group.clearAll();
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.options[c.entered]);
        QTest::keyClick(w.options[c.entered], Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.after);
        QTest::keyClick(w.after, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), w.options[c.entered]);
    }
}

// The controls of our own that take the focus from the keyboard show it: the
// focused control is drawn apart from its unfocused twin, and the same control
// loses the mark with the focus. A focused scroll bar's thumb is filled with
// the selection colour (probed at the middle of the thumb).
TEST(FocusIndication, EveryKeyboardControlOfOurOwnShowsItsFocus)
{
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        QSize size;
        bool thumbMarked;
    };
    auto bar = [](Qt::Orientation orientation) {
        return [orientation](QWidget* parent) {
            auto* b = new ui::ScrollBar(orientation, 0, 100, parent);
            b->setValue(50);
            return static_cast<QWidget*>(b);
        };
    };
    const Case cases[] = {
        {"horizontal scroll bar", bar(Qt::Horizontal), {200, 17}, true},
        {"vertical scroll bar", bar(Qt::Vertical), {17, 200}, true},
        {"up-down arrows", [](QWidget* parent) { return static_cast<QWidget*>(new ui::UpDown(0, 10, 5, parent)); },
         {16, 19}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(500, 500);
        QWidget* twins[2];
        for (int i = 0; i < 2; ++i) {
            twins[i] = c.make(&window);
            twins[i]->setGeometry(10 + 240 * i, 10, c.size.width(), c.size.height());
        }
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        twins[0]->setFocus();
        const QImage focused = twins[0]->grab().toImage();
        const QImage unfocused = twins[1]->grab().toImage();
        EXPECT_NE(focused, unfocused);
        twins[1]->setFocus();
        EXPECT_EQ(twins[0]->grab().toImage(), unfocused);
        EXPECT_EQ(twins[1]->grab().toImage(), focused);
        if (c.thumbMarked) {
            const QColor mark = twins[1]->focusProxy()->palette().color(QPalette::Active, QPalette::Highlight);
            const QPoint middle(focused.width() / 2, focused.height() / 2);
            EXPECT_EQ(focused.pixelColor(middle), mark);
            EXPECT_NE(unfocused.pixelColor(middle), mark);
        }
    }
}

TEST(Press, RunsTheHandlerOfADisabledButton)
{
    QPushButton button("Filter In");
    int presses = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++presses; });
    button.setEnabled(false);
    button.click(); // a real click does nothing on a disabled button
    EXPECT_EQ(presses, 0);
    ui::press(button);
    EXPECT_EQ(presses, 1);
}

TEST(Refill, RunsNoHandler)
{
    QComboBox combo;
    combo.addItems({"a", "b"});
    combo.setCurrentIndex(1);
    int handlerRuns = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++handlerRuns; });
    ui::refill(combo, {"Lowpass", "Highpass", "Notch"});
    EXPECT_EQ(handlerRuns, 0);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.setCurrentIndex(2);
    EXPECT_EQ(handlerRuns, 1);
}

TEST(Twips, FifteenToAPixel)
{
    struct Case {
        int twips, pixels;
    };
    for (const Case& c : {Case{0, 0}, Case{15, 1}, Case{1440, 96}, Case{7, 0}, Case{8, 1}, Case{-15, -1}, Case{-8, -1}})
        EXPECT_EQ(ui::twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(ui::twipsRect(120, 240, 1215, 375), QRect(8, 16, 81, 25));
}

TEST(Picture, OverdrawingInTheBackgroundColourLeavesNoPixel)
{
    ui::Picture picture;
    picture.resize(200, 100);
    picture.setBackColor(Qt::black);
    picture.clear();
    const QImage blank = picture.image().copy();
    const std::vector<QLine> trace = {{0, 50, 40, 10}, {40, 10, 90, 95}, {90, 95, 199, 0}, {20, 20, 20, 80}};
    for (const QLine& l : trace)
        picture.drawLine(l.x1(), l.y1(), l.x2(), l.y2(), Qt::green);
    EXPECT_NE(picture.image(), blank);
    EXPECT_EQ(picture.image().pixelColor(40, 10), QColor(Qt::green)); // end points are drawn
    for (const QLine& l : trace)
        picture.drawLine(l.x1(), l.y1(), l.x2(), l.y2(), Qt::black);
    EXPECT_EQ(picture.image(), blank);
}

TEST(BusyPointer, IsOneStateNotAStack)
{
    ui::setBusyPointer(true);
    ui::setBusyPointer(true);
    EXPECT_TRUE(ui::busyPointer());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    ui::setBusyPointer(false); // one clear ends it, however often it was set
    EXPECT_FALSE(ui::busyPointer());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(LinkBusy, DepthFollowsNestedHolders)
{
    EXPECT_FALSE(LinkBusy::active());
    {
        LinkBusy outer;
        {
            LinkBusy inner;
            EXPECT_EQ(LinkBusy::depth(), 2);
        }
        EXPECT_TRUE(LinkBusy::active());
    }
    EXPECT_FALSE(LinkBusy::active());
}

} // namespace
