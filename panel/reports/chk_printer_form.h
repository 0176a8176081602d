// Check Printer: the dialog that starts the printed setup report. The operator
// picks the printer (it stays the printer of the run) and the line spacing,
// and OK builds the report and prints it. On a machine without installed
// printers the one entry is the PDF File: OK then asks for the file first.
#ifndef PANEL_REPORTS_CHK_PRINTER_FORM_H
#define PANEL_REPORTS_CHK_PRINTER_FORM_H

#include "main/report_writer.h"
#include "ui/controls.h"
#include "ui/form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class ChkPrinterForm : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = kPrinterDialogWindow;

    ChkPrinterForm();
    void Form_Load() override;

    void PrintersCombo_Click();
    void Command1_Click();
    void Command2_Click();

    QLabel* Label1 = nullptr;
    QComboBox* PrintersCombo = nullptr;
    QRadioButton* Option1 = nullptr;  // Single Spaced
    QRadioButton* Option2 = nullptr;  // Double Spaced
    // The two spacings answer the arrow keys as one group: 0 Option1, 1 Option2.
    ui::OptionGroup LineSpacing;
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // Cancel

    bool PrintersAvailable = false;
};

#endif
