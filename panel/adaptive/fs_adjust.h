// The maximum filter size dialog (FSAdjust, "Adjust Maximum Filter Size"): how
// many of the unit's memory blocks of TapBlockSize taps the adaptive filter of
// the stage CurrentStage may use. An adaptive window opens it modal and
// reloads its own controls when it closes.
//
// A block more for this stage is a block less for the stages after it in the
// same channel: only the blocks of this stage and those before it count as
// taken, and applying the DSP setup afterwards shrinks or drops the later
// stages that no longer fit.
#ifndef PANEL_ADAPTIVE_FS_ADJUST_H
#define PANEL_ADAPTIVE_FS_ADJUST_H

#include "ui/controls.h"
#include "ui/form.h"

#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

// The choices the dialog offers a stage: option k stands for k + 1 blocks.
struct MaxSizeOffer {
    std::array<int16_t, 8> sizes{};      // (k + 1) x TapBlockSize
    std::array<bool, 8> shown{};
    std::array<QString, 8> captions{};   // "" for an option not shown
    int16_t kept = 0;                    // the option of the stage's present block count
};

// From the channel configuration, the stage, the blocks beyond the first that
// the adaptive filters take (per entry 1..4: in mono entry n is stage n, in
// stereo entries 1 and 3 are the first and second stage of either channel)
// and the block size.
MaxSizeOffer maxSizeOffer(int16_t configuration, int16_t stage, const std::array<int16_t, 4>& oversize,
                          int16_t blockSize);

class FSAdjust : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "FSAdjust";

    FSAdjust();
    void Form_Load() override;

    void Command1_Click();  // OK
    void Command2_Click();  // Cancel

    ui::OptionGroup AdjustChoice;  // 0..7
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    std::array<int16_t, 8> MaxSizeChoices{};
    int16_t KeptChoice = 0;

private:
    int16_t stage_ = 1;  // the stage the dialog was loaded for
};

#endif
