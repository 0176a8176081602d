// Enter and Esc in every dialog of the main window's menus and of the adaptive
// and signal-path windows, as a keyboard user meets them: with the focus on no
// button, Enter presses the default button and Esc the cancel button; a dialog
// with a Cancel button always lets Esc leave it. (The stage windows' frame has
// its own table.)
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>
#include <string>

#include "signal_path/dsp_setup_dialog.h"
#include "adaptive/fs_adjust.h"
#include "signal_path/headphone_control.h"
#include "signal_path/path_correction.h"
#include "signal_path/signal_path_dialogs.h"
#include "adaptive/sif_window.h"
#include "adaptive_fixture.h"
#include "main/aux_memory.h"
#include "main/mem_select.h"
#include "main/setup_dialogs.h"
#include "main/type_choosers.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "folders.h"

namespace {

template <class W>
ui::Form& loaded()
{
    ui::Windows::unload(W::kFormName);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ui::Windows::get<W>();
}

// The name of the first button the key pressed, "" for none.
std::string buttonPressedBy(ui::Form& window, int key)
{
    std::string pressed;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        QObject::connect(button, &QPushButton::clicked, &window, [&pressed, button] {
            if (pressed.empty())
                pressed = button->objectName().toStdString();
        });
    }
    window.show();
    if (QWidget* focused = window.focusWidget())
        focused->clearFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    return pressed;
}

TEST_F(AdaptiveWindowTest, EveryDialogAnswersEnterAndEscWithItsOwnButtons)
{
    // Store and recall in the chooser, the Save dialog's folder: all in a
    // folder of the test's own.
    const WorkFolder work;
    ASSERT_TRUE(work.entered());
    Settings.SetupFileName = work.path() + QStringLiteral("/a.zrd");
    Panel_CurrentStage(1);
    struct Case {
        const char* dialog;
        std::function<ui::Form&()> load;
        const char* enter; // the button Enter presses, "" for none
        const char* esc;
    };
    const Case cases[] = {
        // The main window's menus and choosers.
        {"AuxCtl", loaded<AuxCtl>, "", "Command2"},
        {"MemSelect", loaded<MemSelect>, "", "Command2"},
        {"StoSet", loaded<StoSet>, "", "Command2"},
        {"RecSet", loaded<RecSet>, "", "Command2"},
        {"Description", loaded<Description>, "", "Cancel"},
        {"FilterSelect", loaded<FilterSelect>, "Command1", "Command2"},
        {"EqSelect", loaded<EqSelect>, "Command1", "Command2"},
        // The adaptive windows and the signal-path dialogs.
        {"Ctl1CH", loaded<Ctl1CH>, "Command1", "Command1"},
        {"Ctl2CH", loaded<Ctl2CH>, "Command1", "Command1"},
        {"DSPSetup", loaded<DSPSetup>, "", "CancelButton"},
        {"FSAdjust", loaded<FSAdjust>, "Command1", "Command2"},
        {"HeadphoneControl", loaded<HeadphoneControl>, "CloseButton", ""},
        {"PathCorrection", loaded<PathCorrection>, "OKButton", ""},
        {"IHPFSetup", loaded<IHPFSetup>, "OKButton", ""},
        {"OHPFSetup", loaded<OHPFSetup>, "OKButton", ""},
        {"LimiterSetup", loaded<LimiterSetup>, "Command1", "Command1"},
        {"AGCSetup", loaded<AGCSetup>, "Command1", "Command1"},
    };
    for (const Case& c : cases) {
        for (const auto& [key, expected] : {std::pair{int(Qt::Key_Return), c.enter}, std::pair{int(Qt::Key_Escape), c.esc}}) {
            SCOPED_TRACE(std::string(c.dialog) + (key == Qt::Key_Return ? " Enter" : " Esc"));
            ui::Form& window = c.load();
            ASSERT_EQ(std::string(window.formName()), c.dialog);
            EXPECT_EQ(buttonPressedBy(window, key), expected);
            // A dialog left open by the key goes now, as its close box would.
            ui::Windows::unload(c.dialog);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The spectral inverse window, on a stage of its type.
TEST_F(AdaptiveWindowTest, TheSpectralInverseWindowAnswersEnterAndEscWithOk)
{
    for (int16_t stage = 1; stage <= 4; ++stage)
        Settings.StageFilterType(stage) = static_cast<int16_t>(FilterType::SpectralInverse);
    applySetup();
    Panel_CurrentStage(1);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        EXPECT_EQ(buttonPressedBy(loaded<CtlSIF>(), key), "Command1") << key;
        EXPECT_FALSE(ui::Windows::isLoaded(CtlSIF::kFormName)) << key;
    }
}

} // namespace
