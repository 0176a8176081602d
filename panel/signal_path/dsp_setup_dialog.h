// The DSP Settings dialog: bandwidth, channel configuration and stage count
// chosen together and kept pending until Apply, which writes them and presses
// the main window's bandwidth button (bandwidth or configuration changed) or
// stage-count button (only the count changed), whose handler re-applies the
// setup. Cancel, Esc and the close box discard the choice. Always modal, with
// the main window left shown.
#ifndef PANEL_SIGNAL_PATH_DSP_SETUP_DIALOG_H
#define PANEL_SIGNAL_PATH_DSP_SETUP_DIALOG_H

#include "ui/controls.h"
#include "ui/form.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;

class DSPSetup : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "DSPSetup";

    DSPSetup();
    void Form_Load() override;

    void BWButton_Click(int index);
    void ConfigButton_Click(int index);
    void StageButton_Click(int index);
    void AcceptButton_Click();
    void CancelButton_Click();
    // Offers the stage counts of the pending bandwidth and configuration.
    void LimitStageChoices();

    int16_t PendingBandwidth = 0;
    int16_t PendingConfiguration = 0;
    int16_t PendingStageCount = 0;

    QGroupBox* Frame1 = nullptr;  // "System Bandwidth"
    ui::OptionGroup BWButton;     // 0..5
    QGroupBox* Frame2 = nullptr;  // "Configuration"
    ui::OptionGroup ConfigButton; // 0..2
    QGroupBox* Frame3 = nullptr;  // "Number of DSP Stages"
    ui::OptionGroup StageButton;  // 0..7: index i is i + 1 filter stages
    QLabel* OversizeIndicator = nullptr;
    QPushButton* AcceptButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

#endif
