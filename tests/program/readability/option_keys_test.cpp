// Every option group of the program works from the keyboard as a radio group:
// from a selection other than the first option, Tab enters the group at the
// selected option, Down selects another one and takes the focus there (its
// Click runs: the group's selection moves), and Tab leaves the group. Each
// arrow key, pressed as many times as the group has usable options, goes
// round them all once from any of them, the focus with the selection, and
// comes back where it started. And no window has an option button outside an
// option group, where the keys would not reach it.
#include "focus_mark.h"
#include "window_walk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

bool usable(const QAbstractButton& option, const QWidget& window)
{
    return option.isEnabled() && option.isVisibleTo(&window);
}

std::vector<QAbstractButton*> optionsInIndexOrder(const QButtonGroup& group)
{
    std::vector<QAbstractButton*> options;
    for (QAbstractButton* option : group.buttons())
        options.push_back(option);
    std::sort(options.begin(), options.end(),
              [&group](QAbstractButton* a, QAbstractButton* b) { return group.id(a) < group.id(b); });
    return options;
}

// The options the operator can reach, in index order.
std::vector<QAbstractButton*> usableOptions(const QButtonGroup& group, const QWidget& window)
{
    std::vector<QAbstractButton*> options;
    for (QAbstractButton* option : optionsInIndexOrder(group)) {
        if (usable(*option, window))
            options.push_back(option);
    }
    return options;
}

// The group's name in faults: the window and the group's first option.
std::string groupName(const ui::Form& window, const QButtonGroup& group)
{
    return window.formName() + std::string(" ") + optionsInIndexOrder(group).front()->objectName().toStdString();
}

std::vector<QButtonGroup*> optionGroupsOf(const ui::Form& window)
{
    std::vector<QButtonGroup*> found;
    for (QRadioButton* option : window.findChildren<QRadioButton*>()) {
        if (option->group() != nullptr && std::find(found.begin(), found.end(), option->group()) == found.end())
            found.push_back(option->group());
    }
    return found;
}

// The tab stop the operator leaves before entering the group: the nearest
// control before the option in the tab order that takes Tab, outside the group.
QWidget* stopBefore(QAbstractButton& option, const QWidget& window)
{
    for (QWidget* w = option.previousInFocusChain(); w != &option; w = w->previousInFocusChain()) {
        const auto* button = qobject_cast<QAbstractButton*>(w);
        if (button != nullptr && button->group() == option.group())
            continue;
        if (w == &window || w->focusProxy() != nullptr || !w->isEnabled() || !w->isVisibleTo(&window))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->window() == &window)
            return w;
    }
    return nullptr;
}

struct GroupRun {
    std::string group;
    std::string fault;  // empty: as a radio group
};

// Runs the group from its second usable option.
GroupRun runGroup(ui::Form& window, QButtonGroup& group)
{
    const std::vector<QAbstractButton*> options = usableOptions(group, window);
    GroupRun run{groupName(window, group), {}};
    if (options.size() < 2)
        return run;
    QAbstractButton* start = options[1];
    const QPointer<QAbstractButton> alive = start;
    start->setChecked(true);
    QWidget* before = stopBefore(*start, window);
    if (before == nullptr) {
        run.fault = "no tab stop before the group";
        return run;
    }
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    if (QApplication::focusWidget() != start) {
        const QWidget* focus = QApplication::focusWidget();
        run.fault = "Tab from " + before->objectName().toStdString() + " went to " +
                    (focus != nullptr ? focus->objectName().toStdString() : std::string("nothing")) + ", not " +
                    start->objectName().toStdString();
        return run;
    }
    QTest::keyClick(start, Qt::Key_Down);
    if (alive.isNull())
        return run;  // the Click closed the window: it ran
    QAbstractButton* next = group.checkedButton();
    if (next == nullptr || next == start || QApplication::focusWidget() != next) {
        const QWidget* focus = QApplication::focusWidget();
        run.fault = "Down left " + (next != nullptr ? next->objectName().toStdString() : std::string("nothing")) +
                    " selected, the focus on " +
                    (focus != nullptr ? focus->objectName().toStdString() : std::string("nothing"));
        return run;
    }
    QTest::keyClick(next, Qt::Key_Tab);
    const auto* focus = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (focus != nullptr && focus->group() == &group)
        run.fault = "Tab stayed in the group, on " + focus->objectName().toStdString();
    return run;
}

struct ArrowKey {
    Qt::Key key;
    const char* name;
};

constexpr ArrowKey kArrowKeys[] = {
    {Qt::Key_Down, "Down"}, {Qt::Key_Up, "Up"}, {Qt::Key_Right, "Right"}, {Qt::Key_Left, "Left"}};

// Each arrow key from each of the usable options, pressed once for every one of
// them, must select each once, the focus going with the selection, and end back
// on the start: a round that skips an option, or loops among a few, leaves
// options the key never reaches. The window's selection is put back after, as
// a Click may change which options of its other groups are shown (the DSP
// settings offer stage counts by the bandwidth selected). False when a Click
// unloaded the window: nothing of it is touched after that.
bool goesRound(ui::Form& window, QButtonGroup& group, const std::vector<QAbstractButton*>& options,
               const std::string& settings, std::set<std::string>& faults)
{
    const std::string name = groupName(window, group);
    const std::string formName = window.formName();
    const QPointer<ui::Form> alive = &window;
    // Unloading destroys the window only later: it is gone once its name no
    // longer finds it.
    const auto gone = [&] { return alive.isNull() || ui::Windows::find(formName) != alive.data(); };
    QAbstractButton* const selected = group.checkedButton();
    std::vector<QAbstractButton*> expected = options;
    std::sort(expected.begin(), expected.end());
    for (const ArrowKey& arrow : kArrowKeys) {
        for (QAbstractButton* start : options) {
            start->setChecked(true);
            if (gone())
                return false;
            start->setFocus(Qt::OtherFocusReason);
            std::vector<QAbstractButton*> visited;
            std::string stray;  // where the focus was instead of on the selection
            if (QApplication::focusWidget() != start)
                stray = "the start did not take the focus, " + nameOf(QApplication::focusWidget()) + " has it";
            while (stray.empty() && visited.size() < options.size()) {
                QTest::keyClick(QApplication::focusWidget(), arrow.key);
                // What a Click left to be destroyed later goes before the next
                // key, as the event loop lets it between the operator's
                // presses; piled up over the main window's bandwidth changes,
                // it slows the walk by seconds.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (gone())
                    return false;
                QAbstractButton* now = group.checkedButton();
                visited.push_back(now);
                if (now == nullptr || QApplication::focusWidget() != now)
                    stray = "the focus on " + nameOf(QApplication::focusWidget());
            }
            std::vector<QAbstractButton*> once = visited;
            std::sort(once.begin(), once.end());
            if (stray.empty() && once == expected && visited.back() == start)
                continue;
            std::string went;
            for (const QAbstractButton* option : visited)
                went += (went.empty() ? "" : ", ") + nameOf(option);
            faults.insert(name + ": " + arrow.name + " from " + nameOf(start) + " went " + went +
                          (stray.empty() ? std::string() : "; " + stray) + " (" + settings + ")");
        }
    }
    if (selected != nullptr)
        selected->setChecked(true);
    return !gone();
}

// Every option group of every window under one row of the settings spread,
// the window shown and active: `check` looks at each group in turn and says
// whether its window is still there; `eachWindow` first looks at the window.
void walkEveryOptionGroup(size_t spreadRow, std::set<std::string>& faults,
                          const std::function<bool(ui::Form&, QButtonGroup&, const std::string& settings)>& check,
                          const std::function<void(ui::Form&)>& eachWindow = {})
{
    walkEveryWindow(spreadRow, [&](ui::Form& window, const std::string& settings) {
        if (eachWindow)
            eachWindow(window);
        const std::vector<QButtonGroup*> found = optionGroupsOf(window);
        if (found.empty())
            return;
        if (!shownActive(window)) {
            faults.insert(std::string(window.formName()) + ": not active");
            return;
        }
        const QPointer<ui::Form> alive = &window;
        for (QButtonGroup* group : found) {
            if (alive.isNull() || !check(window, *group, settings))
                return;
        }
    });
}

class OptionKeysUnder : public ::testing::TestWithParam<size_t> {};

TEST_P(OptionKeysUnder, EveryOptionGroupOfEveryWindowIsARadioGroupFromTheKeyboard)
{
    std::set<std::string> groups;
    std::set<std::string> faults;
    walkEveryOptionGroup(GetParam(), faults, [&](ui::Form& window, QButtonGroup& group, const std::string& settings) {
        const QPointer<ui::Form> alive = &window;
        const GroupRun run = runGroup(window, group);
        groups.insert(run.group);
        if (!run.fault.empty())
            faults.insert(run.group + ": " + run.fault + " (" + settings + ")");
        return !alive.isNull();
    });
    EXPECT_TRUE(faults.empty()) << listed(faults);
    // Among them the stage count of the DSP settings dialog and the main
    // window's bandwidth, configuration and stage count.
    for (const char* group : {"DSPSetup StageButton(0)", "RavazaControl BWButton(0)", "RavazaControl ConfigButton(0)",
                              "RavazaControl StageButton(0)"})
        EXPECT_TRUE(groups.count(group) != 0) << group;
}

TEST_P(OptionKeysUnder, EachArrowKeyGoesRoundEveryOptionOnceFromAnyOption)
{
    std::set<std::string> groups;
    std::set<std::string> faults;
    walkEveryOptionGroup(
        GetParam(), faults,
        [&](ui::Form& window, QButtonGroup& group, const std::string& settings) {
            const std::vector<QAbstractButton*> options = usableOptions(group, window);
            if (options.size() < 2)
                return true;
            groups.insert(groupName(window, group));
            return goesRound(window, group, options, settings, faults);
        },
        [&](ui::Form& window) {
            for (const QRadioButton* option : window.findChildren<QRadioButton*>()) {
                if (option->group() == nullptr)
                    faults.insert(window.formName() + std::string(" ") + nameOf(option) +
                                  ": an option button outside an option group");
            }
        });
    EXPECT_TRUE(faults.empty()) << listed(faults);
    // Among them groups set out in columns side by side (the AGC's maximum
    // gain, the comb's harmonics, the printer dialog's spacing, the drop
    // dialog's amounts) and the stage counts of the DSP settings dialog and
    // the main window, whose options the bandwidth and configuration show.
    for (const char* group : {"AGCSetup AGCRangeButton(0)", "CtlComb Harmonic(0)", "CtlSpcht Harmonic(0)",
                              "ChkPrinterForm Option1", "EDGEDrop DropSelect(0)", "DSPSetup StageButton(0)",
                              "RavazaControl StageButton(0)"})
        EXPECT_TRUE(groups.count(group) != 0) << group;
}

INSTANTIATE_TEST_SUITE_P(SpreadRows, OptionKeysUnder, ::testing::ValuesIn(spreadRowIndexes()),
    [](const ::testing::TestParamInfo<size_t>& info) { return "Row" + std::to_string(info.param); });

} // namespace
