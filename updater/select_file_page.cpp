/*
 * Implements the firmware-file page and its open-file dialog object, which keeps filter, name and
 * flag between showings and hands them to the Dialogs service as one request. The text box drives
 * Next's enabled state. Browse fills the box, and Next copies the box into settings.FilePath,
 * stores the position, validates the file and moves on to either the table's next page or the file
 * error page.
 */
#include "select_file_page.h"

#include "dialogs.h"
#include "firmware.h"
#include "firmware_file.h"
#include "page_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace romwright {

bool FileOpenDialog::showOpen(QWidget* parent, Dialogs& dialogs)
{
    const OpenFileResult result = dialogs.openFile(parent, OpenFileRequest{filter, fileName, hideReadOnly});
    if (!result.ok)
        return false;
    // On success fileName is replaced even when it is empty, which is how a cancelled choice comes
    // back.
    fileName = result.fileName;
    return true;
}

SelectFirmwareFile::SelectFirmwareFile(Firmware& firmware)
    : WizardPage(firmware, PageId::SelectFirmwareFile)
    , text1_(new QLineEdit(this))
    , command1_(new QPushButton(this))
{
    text1_->setObjectName(QStringLiteral("Text1"));
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setText(QStringLiteral("&Browse"));
    NextButton()->setEnabled(false);
    // textChanged also fires for setText from setUpPage and Browse, so Next follows every change
    // of the box.
    connect(text1_, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void SelectFirmwareFile::arrangeContent()
{
    content()->addWidget(label(QStringLiteral("Label1")));
    auto* row = new QHBoxLayout;
    row->addWidget(text1_, 1);
    row->addWidget(command1_);
    content()->addLayout(row);
    content()->addStretch(1);
}

void SelectFirmwareFile::setUpPage()
{
    const QString& path = firmware().settings.FilePath;
    if (!path.isEmpty()) {
        text1_->setText(path);
        // The dialog's name is preset here, but Command1_Click replaces it with the product
        // default before each showing.
        CommonDialog1.fileName = path;
    }
}

void SelectFirmwareFile::Text1_Change()
{
    NextButton()->setEnabled(!text1_->text().isEmpty());
}

void SelectFirmwareFile::Command1_Click()
{
    CommonDialog1.hideReadOnly = true;
    CommonDialog1.filter = QStringLiteral("Firmware Files (*.fwr)|*.fwr|All Files (*.*)|*.*");
    // Product 1 gets the VELQ name; 0 and an unchosen -1 both get the KYVO name.
    CommonDialog1.fileName = firmware().settings.Product == 1 ? QStringLiteral("velqfirm.fwr")
                                                              : QStringLiteral("kyvofirm.fwr");
    if (!CommonDialog1.showOpen(this, firmware().dialogs()))
        return;
    // An empty name means the operator cancelled; the box and Next stay as they were.
    if (!CommonDialog1.fileName.isEmpty()) {
        text1_->setText(CommonDialog1.fileName);
        NextButton()->setEnabled(true);
    }
}

void SelectFirmwareFile::NextButton_Click()
{
    if (!firmware().isCurrent(*this))
        return;
    // The file checked (and later sent to the unit) is the one the operator
    // sees in the box, typed or browsed, never an earlier dialog choice that
    // the box no longer shows.
    UpdaterSettings& settings = firmware().settings;
    settings.FilePath = text1_->text();
    // The position is stored here, once, and both moves below pass false.
    firmware().storePosition(*this);
    if (ValidateFirmwareFile(settings))
        moveTo(*spec().forward, false);
    else
        moveTo(PageMove{PageId::ErrorInFile, PageId::ErrorInFile, 0}, false);
}

void SelectFirmwareFile::Previous_Click()
{
    if (!firmware().isCurrent(*this))
        return;
    // An empty box leaves the stored path alone, so clearing the box and going back does not erase
    // it.
    if (!text1_->text().isEmpty())
        firmware().settings.FilePath = text1_->text();
    moveTo(*spec().back);
}

} // namespace romwright
