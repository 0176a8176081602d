// The pages with more than texts: the welcome page (which also carries the time
// base's timer and the serial-port control), the product and port choices, the
// version check and its error page, the download page and the closing page.
// Every other page is a plain WizardPage driven by its table entry.
#ifndef UPDATER_PAGES_H
#define UPDATER_PAGES_H

#include "serial_control.h"
#include "wizard_page.h"

#include <QTimer>

#include <chrono>
#include <cstdint>

class QComboBox;
class QProgressBar;

namespace romwright {

class frmMain : public WizardPage {
    Q_OBJECT
public:
    frmMain(Firmware& firmware, std::chrono::milliseconds tick);

    void Form_Load() override;
    void NextButton_Click() override;
    void Cancel_Click() override;
    // Unloads every later page, the most recent first, then ends the program.
    void Form_Unload();
    void Timer1_Timer();

    // Disabling and enabling again restarts the interval: the next tick comes a
    // full tick after the enabling.
    void enableTimer1() { Timer1.start(); }
    void disableTimer1() { Timer1.stop(); }

    QTimer Timer1;
    int16_t nTimeout = 0; // seconds left of the armed time-out, 0: none
    int16_t nCounter = 0; // free-running tick count, 0..32767
    SerialControl MSComm1;
};

class ChooseProduct : public WizardPage {
    Q_OBJECT
public:
    explicit ChooseProduct(Firmware& firmware);
    QComboBox* Combo1() const { return combo1_; }
    void Combo1_Click();

protected:
    void arrangeContent() override;
    void setUpPage() override;

private:
    QComboBox* combo1_;
};

class ComPortSelect : public WizardPage {
    Q_OBJECT
public:
    explicit ComPortSelect(Firmware& firmware);
    QComboBox* Combo1() const { return combo1_; }
    QComboBox* Combo2() const { return combo2_; }
    void Combo1_Click();
    void Combo2_Click();

protected:
    void arrangeContent() override;
    void setUpPage() override;

private:
    QComboBox* combo1_;
    QComboBox* combo2_;
};

class CheckFirmwareVersion : public WizardPage {
    Q_OBJECT
public:
    explicit CheckFirmwareVersion(Firmware& firmware);
    QPushButton* Command1() const { return command1_; }
    QLabel* Label2() const { return label2_; } // status line
    QLabel* Label3() const { return label3_; } // result line

    // "Check Firmware": hides the last result and runs the version query.
    void Command1_Click();
    // The query's failure exit: the port is closed, the position stored, the
    // step lowered by 3 (so that the error page's Previous shows the port page
    // as step 2) and the error page opened in place of this one.
    void failQuery();
    void Cancel_Click() override;

protected:
    void arrangeContent() override;
    void setUpPage() override;

private:
    QPushButton* command1_;
    QLabel* label2_;
    QLabel* label3_;
};

class CommError : public WizardPage {
    Q_OBJECT
public:
    explicit CommError(Firmware& firmware);
    QPushButton* Command1() const { return command1_; }
    // "Override": on to the power-off page without a version check.
    void Command1_Click();

protected:
    void arrangeContent() override;

private:
    QPushButton* command1_;
};

class DownloadFirmware : public WizardPage {
    Q_OBJECT
public:
    explicit DownloadFirmware(Firmware& firmware);
    QPushButton* Command1() const { return command1_; }
    QLabel* InfoLabel() const { return infoLabel_; }
    QLabel* WarningLabel() const { return label(QStringLiteral("WarningLabel")); }
    QProgressBar* ProgressBar1() const { return progressBar1_; }

    // "Update Firmware": runs the download; success opens the closing page one
    // step on, failure the error page at the same step. The position is not
    // stored first: the result page opens where this page was entered.
    void Command1_Click();
    void Cancel_Click() override;

protected:
    void arrangeContent() override;
    void setUpPage() override;

private:
    QPushButton* command1_;
    QLabel* infoLabel_;
    QProgressBar* progressBar1_;
};

class Final : public WizardPage {
    Q_OBJECT
public:
    explicit Final(Firmware& firmware);
    // "Finish" ends the program.
    void NextButton_Click() override;
};

} // namespace romwright

#endif
