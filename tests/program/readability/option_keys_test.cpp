// Every option group of the program works from the keyboard as a radio group:
// from a selection other than the first option, Tab enters the group at the
// selected option, Down selects another one and takes the focus there (its
// Click runs: the group's selection moves), and Tab leaves the group.
#include "window_walk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <set>
#include <sstream>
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
    const std::vector<QAbstractButton*> all = optionsInIndexOrder(group);
    std::vector<QAbstractButton*> options;
    for (QAbstractButton* option : all) {
        if (usable(*option, window))
            options.push_back(option);
    }
    GroupRun run{window.formName() + std::string(" ") + all.front()->objectName().toStdString(), {}};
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

class OptionKeysUnder : public ::testing::TestWithParam<size_t> {};

TEST_P(OptionKeysUnder, EveryOptionGroupOfEveryWindowIsARadioGroupFromTheKeyboard)
{
    std::set<std::string> groups;
    std::set<std::string> faults;
    walkEveryWindow(GetParam(), [&](ui::Form& window, const std::string& settings) {
        std::vector<QButtonGroup*> found;
        for (QRadioButton* option : window.findChildren<QRadioButton*>()) {
            if (option->group() != nullptr &&
                std::find(found.begin(), found.end(), option->group()) == found.end())
                found.push_back(option->group());
        }
        if (found.empty())
            return;
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window)) {
            faults.insert(std::string(window.formName()) + ": not active");
            return;
        }
        const QPointer<ui::Form> alive = &window;
        for (QButtonGroup* group : found) {
            if (alive.isNull())
                break;
            const GroupRun run = runGroup(window, *group);
            groups.insert(run.group);
            if (!run.fault.empty())
                faults.insert(run.group + ": " + run.fault + " (" + settings + ")");
        }
    });
    std::ostringstream list;
    for (const std::string& fault : faults)
        list << "\n  " << fault;
    EXPECT_TRUE(faults.empty()) << list.str();
    // Among them the stage count of the DSP settings dialog and the main
    // window's bandwidth, configuration and stage count.
    for (const char* group : {"DSPSetup StageButton(0)", "RavazaControl BWButton(0)", "RavazaControl ConfigButton(0)",
                              "RavazaControl StageButton(0)"})
        EXPECT_TRUE(groups.count(group) != 0) << group;
}

INSTANTIATE_TEST_SUITE_P(SpreadRows, OptionKeysUnder, ::testing::ValuesIn(spreadRowIndexes()),
    [](const ::testing::TestParamInfo<size_t>& info) { return "Row" + std::to_string(info.param); });

} // namespace
