// The curve-memory chooser (Select Memory) that the curve windows open to store
// their curve in a memory or recall one; the memories themselves are in
// settings/curve_memory.h.
#ifndef PANEL_MAIN_MEM_SELECT_H
#define PANEL_MAIN_MEM_SELECT_H

#include "ui/form.h"

#include <cstdint>

class QLabel;
class QPushButton;

// The chooser: closes any open one, sets the arguments, shows a fresh one
// modal and returns CurveMemoryResult.
int16_t ChooseCurveMemory(int16_t kind, int16_t mode);

// Select Memory: pick a memory to store the present curve into (mode 1) or to
// recall (otherwise). Its close box and Esc count as Cancel.
class MemSelect : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "MemSelect";

    MemSelect();
    void Form_Load() override;

    void Command1_Click(int16_t index);
    void Command2_Click();

    QLabel* Label1 = nullptr;     // instruction
    QLabel* BWMessage = nullptr;  // which bandwidth's memories
    QLabel* Label2 = nullptr;     // note on what a memory is
    QPushButton* Command1[11] = {};
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

#endif
