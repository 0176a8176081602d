// The unit's ten stand-alone memories: the Stand-Alone menu stores the unit's
// present settings in one of them, together with what the unit's front-panel
// AUX switch does while that memory runs. The window AuxCtl ("Auxiliary Switch
// Function") asks which function; its OK sends the one command that stores.
#ifndef PANEL_MAIN_AUX_MEMORY_H
#define PANEL_MAIN_AUX_MEMORY_H

#include "core/process_state.h"
#include "core/tables.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <cstdint>

class QLabel;
class QPushButton;
class RavazaControl;

struct StandAloneState {
    int16_t StandAloneMemoryIndex = 0;  // 0..9: the memory chosen, shown as 1..10
    int16_t AuxSwitchFunction = 0;      // 0..6: the AUX option chosen
};

inline StandAloneState StandAlone;
inline const core::ResetRegistration StandAloneReset{"StandAlone", [] { StandAlone = StandAloneState{}; }};

// The AUX functions; 5 exists only in stereo, 6 only in mono with two or more
// filter stages.
inline constexpr int kAuxFunctionCount = 7;

class AuxCtl : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "AuxCtl";

    AuxCtl();
    void Form_Load() override;

    void AuxOption_Click(int index);
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel

    ui::OptionGroup AuxOption;  // 0..6
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
};

// Connects MemorySelect(0..9) to its handler (a member of RavazaControl,
// defined in aux_memory.cpp: memory m (0..9), a fresh AuxCtl shown modal).
void connectStandAloneMenu(RavazaControl& main);

// "Memory" and the number m + 1 with its leading blank: "Memory 3".
QString memoryName(int16_t memoryIndex);

#endif
