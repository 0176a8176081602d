// Every window that names a default button, or in which Enter presses no
// button, draws as the default exactly the button Enter would press, and no
// other: at showing, with the focus on each of its push buttons, on every
// control Tab takes it to and on a control that is not a push button. Enter
// then presses that button and no other. Path Delay's OK stops being the
// default once a delay box has had the focus.
#include "focus_mark.h"
#include "window_walk.h"

#include "main/headphone_panel_switch.h"
#include "signal_path/path_correction.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<QPushButton*> pushButtonsOf(const ui::Form& window)
{
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->window() == &window)
            buttons.push_back(button);
    }
    return buttons;
}

bool pressable(const QPushButton* button, const ui::Form& window)
{
    return button != nullptr && button->isEnabled() && button->isVisibleTo(&window);
}

// The button Enter presses, as the window promises it: the push button that
// has the focus, else the default button, each only while shown and enabled;
// none while the window has Enter press no button.
const QPushButton* enterPresses(const ui::Form& window)
{
    if (!window.enterPressesButtons())
        return nullptr;
    const auto* focused = qobject_cast<const QPushButton*>(window.focusWidget());
    if (focused != nullptr && focused->window() == &window && pressable(focused, window))
        return focused;
    return pressable(window.defaultButton(), window) ? window.defaultButton() : nullptr;
}

// The names in a list, or "nothing".
std::string joined(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? std::string("nothing") : list;
}

std::string drawnAsDefault(const ui::Form& window)
{
    std::vector<std::string> names;
    for (const QPushButton* button : pushButtonsOf(window)) {
        if (button->isDefault())
            names.push_back(nameOf(button));
    }
    return joined(names);
}

// Presses Enter where the focus is, and says which buttons it pressed.
std::string pressEnter(ui::Form& window)
{
    QObject listener;
    std::vector<std::string> pressed;
    for (QPushButton* button : pushButtonsOf(window))
        QObject::connect(button, &QPushButton::clicked, &listener,
                         [&pressed, name = nameOf(button)] { pressed.push_back(name); });
    QWidget* focused = window.focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &window, Qt::Key_Return);
    return joined(pressed);
}

void walkTheMark(ui::Form& window, const std::string& settings, std::set<std::string>& faults)
{
    const std::string formName = window.formName();
    // A fault when the buttons drawn as the default are not exactly the one
    // Enter would press now.
    const auto check = [&](const std::string& when) {
        const std::string presses = nameOf(enterPresses(window));
        const std::string drawn = drawnAsDefault(window);
        if (drawn != presses)
            faults.insert(formName + ": " + when + ", the focus on " + nameOf(window.focusWidget()) + ": " + drawn +
                          " drawn as the default, Enter presses " + presses + " (" + settings + ")");
    };
    const QPointer<ui::Form> alive = &window;
    // Unloading destroys the window only later: it is gone once its name no
    // longer finds it.
    const auto gone = [&] { return alive.isNull() || ui::Windows::find(formName) != alive.data(); };

    check("at showing");
    for (QPushButton* button : pushButtonsOf(window)) {
        if (!pressable(button, window))
            continue;
        button->setFocus(Qt::OtherFocusReason);
        check("focus given to " + nameOf(button));
    }
    // Tab round the window, once.
    QWidget* notAButton = nullptr;
    QWidget* first = nullptr;
    for (int step = 0; step < 100; ++step) {
        QWidget* from = window.focusWidget();
        QTest::keyClick(from != nullptr ? from : &window, Qt::Key_Tab);
        if (gone())
            return;
        QWidget* now = window.focusWidget();
        check("Tab from " + nameOf(from));
        if (now != nullptr && qobject_cast<QPushButton*>(now) == nullptr)
            notAButton = now;
        if (now == first || now == nullptr)
            break;
        if (first == nullptr)
            first = now;
    }
    if (notAButton != nullptr) {
        notAButton->setFocus(Qt::OtherFocusReason);
        check("focus given to " + nameOf(notAButton));
    }
    if (formName == kPathCorrectionWindow) {
        auto& pathDelay = static_cast<PathCorrection&>(window);
        pathDelay.DelayBox(1)->setFocus(Qt::OtherFocusReason);
        if (pathDelay.defaultButton() != nullptr || drawnAsDefault(window) != "nothing")
            faults.insert(formName + ": after a delay box had the focus, " + drawnAsDefault(window) +
                          " drawn as the default (" + settings + ")");
        pathDelay.OKButton->setFocus(Qt::OtherFocusReason);
        check("focus given to OKButton after a delay box had it");
        pathDelay.DelayBox(2)->setFocus(Qt::OtherFocusReason);
        check("focus back in a delay box");
    }
    const std::string presses = nameOf(enterPresses(window));
    const std::string pressed = pressEnter(window);
    if (pressed != presses)
        faults.insert(formName + ": Enter pressed " + pressed + ", not " + presses + " (" + settings + ")");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DefaultButtonUnder : public ::testing::TestWithParam<size_t> {};

TEST_P(DefaultButtonUnder, OnlyTheButtonEnterWouldPressIsDrawnAsTheDefault)
{
    std::set<std::string> walked;
    std::set<std::string> faults;
    walkEveryWindow(GetParam(), [&](ui::Form& window, const std::string& settings) {
        if (window.defaultButton() == nullptr && window.enterPressesButtons())
            return;
        walked.insert(window.formName());
        if (!shownActive(window)) {
            faults.insert(std::string(window.formName()) + ": not active");
            return;
        }
        walkTheMark(window, settings, faults);
    });
    EXPECT_TRUE(faults.empty()) << listed(faults);
    // Among them the stage, equalizer and adaptive windows, the dynamics and
    // high-pass dialogs, Path Delay, the curve windows and their drop dialog,
    // the printer dialog, and windows where Enter presses no button.
    for (const char* name : {"CtlLPF", "CtlComb", "CtlEq", "CtlHiRes", "EDGEDrop", "Ctl2CH", "CtlSIF", "LimiterSetup",
                             "AGCSetup", "IHPFSetup", "PathCorrection", "HeadphoneControl", "ChkPrinterForm",
                             "FSAdjust", "CtlParEq"})
        EXPECT_TRUE(walked.count(name) != 0) << name;
}

INSTANTIATE_TEST_SUITE_P(SpreadRows, DefaultButtonUnder, ::testing::ValuesIn(spreadRowIndexes()),
    [](const ::testing::TestParamInfo<size_t>& info) { return "Row" + std::to_string(info.param); });

} // namespace
