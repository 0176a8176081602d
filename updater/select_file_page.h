// The firmware file page: the operator picks the ".fwr" file, and Next checks
// it before the wizard goes on to the close-the-software page of the product.
#ifndef UPDATER_SELECT_FILE_PAGE_H
#define UPDATER_SELECT_FILE_PAGE_H

#include "wizard_page.h"

class QLineEdit;

namespace romwright {

class Dialogs;

// The page's file-open dialog: it keeps its filter, its flags and its file name
// between showings, as a dialog control on a page does.
class FileOpenDialog {
public:
    QString filter;
    QString fileName;
    bool hideReadOnly = false;

    // Shows the dialog. False when the dialog itself failed (nothing changes);
    // otherwise fileName holds the choice, empty when the operator cancelled.
    bool showOpen(QWidget* parent, Dialogs& dialogs);
};

class SelectFirmwareFile : public WizardPage {
    Q_OBJECT
public:
    explicit SelectFirmwareFile(Firmware& firmware);

    QLineEdit* Text1() const { return text1_; }
    QPushButton* Command1() const { return command1_; }
    FileOpenDialog CommonDialog1;

    // "Browse": the dialog, preset with the product's usual file name.
    void Command1_Click();
    // Next is usable exactly while a path is shown.
    void Text1_Change();
    // Checks the file whose path the page shows.
    void NextButton_Click() override;
    // Keeps the path shown, so the next visit shows it again.
    void Previous_Click() override;

protected:
    void arrangeContent() override;
    void setUpPage() override;

private:
    QLineEdit* text1_;
    QPushButton* command1_;
};

} // namespace romwright

#endif
