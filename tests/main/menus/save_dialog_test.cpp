// The save dialog itself, without a script: a timer plays the operator.
#include "ui/file_dialog.h"
#include "ui/ui_script.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Runs `operate` on the dialog once it is up.
std::optional<QString> runDialog(const ui::FileDialogRequest& request, std::function<void(QFileDialog&)> operate)
{
    // The timer is queued before showSaveFileDialog is called and fires from the event loop that
    // runs while the dialog is shown, so the active modal widget it looks up is the dialog.
    QTimer::singleShot(0, [operate] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // Rejecting every open top-level dialog lets showSaveFileDialog return, so a wrong
            // dialog fails the test instead of blocking it.
            ADD_FAILURE() << "no file dialog shown";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<QDialog*>(w))
                    open->reject();
            return;
        }
        operate(*dialog);
    });
    return ui::showSaveFileDialog(request);
}

} // namespace

TEST(SaveDialog, StartsAtThePresetNameAndReturnsTheChosenFile)
{
    ASSERT_EQ(ui::UiScript::active(), nullptr);
    QTemporaryDir folder;
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Print Report To File");
    request.folder = QStringLiteral("/");
    // The file name is a full path while the folder is "/", and accepting returns exactly this
    // path, so the preset name decides the result.
    request.fileName = folder.path() + QStringLiteral("/SETTINGS.TXT");
    request.pathMustExist = true;

    QString title;
    const auto chosen = runDialog(request, [&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        // QFileDialog declares its accept override protected, so the call goes through QDialog's
        // public slot. Virtual dispatch still runs the file dialog's own accept and its checks.
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(title, request.title);
    EXPECT_EQ(chosen, request.fileName);

    // A rejected dialog yields an empty optional.
    EXPECT_FALSE(runDialog(request, [](QFileDialog& dialog) { dialog.reject(); }).has_value());
}

TEST(SaveDialog, ARefusedNameIsExplainedAndTheDialogStaysOpen)
{
    QTemporaryDir folder;
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Append Report To File");
    request.folder = folder.path();
    request.fileName = folder.path() + QStringLiteral("/none.txt");
    request.pathMustExist = true;
    // The fresh temporary folder holds no none.txt, so with fileMustExist set, accept refuses the
    // name.
    request.fileMustExist = true;

    QString warning;
    bool stillOpen = false;
    const auto chosen = runDialog(request, [&](QFileDialog& dialog) {
        // This timer is queued before accept, so it fires inside the message box that the refusal
        // opens. It records the box's text and presses OK so that accept can return.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        static_cast<QDialog&>(dialog).accept();
        // This is read after accept has returned. A visible dialog here means the refusal kept it
        // open.
        stillOpen = dialog.isVisible();
        // Rejecting lets the outer call return with no value.
        dialog.reject();
    });
    EXPECT_TRUE(warning.contains(QStringLiteral("File not found.")));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(chosen.has_value());
}
