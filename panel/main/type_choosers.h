// The two type choosers the main window's "Select" buttons open: FilterSelect
// lists the filter types, EqSelect the equalizer types, in code order (a list
// index is a type code). Each is loaded afresh for every choice, shown modal,
// and unloaded by every way of closing it; it keeps nothing and hands its
// result back in ChosenFilterType or ChosenEqualizerType.
//
// "Accept" (also Enter, its default button) and a double click on the list
// return the selected entry (-1 when none is selected); "Cancel" (also Esc,
// its cancel button) returns -1. Closing the dialog any other way
// (its close box) counts as Cancel: the caller treats any result but -1 as a
// new type and resets the stage's curves and lists, so a dialog put away
// without a choice must not hand back the type it was opened with.
#ifndef PANEL_MAIN_TYPE_CHOOSERS_H
#define PANEL_MAIN_TYPE_CHOOSERS_H

#include "core/process_state.h"
#include "ui/form.h"

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

// The choosers' results; -1 = cancelled.
inline int16_t ChosenFilterType = -1;
inline int16_t ChosenEqualizerType = -1;
inline const core::ResetRegistration ChosenTypesReset{"ChosenFilterType/EqualizerType", [] {
    ChosenFilterType = -1;
    ChosenEqualizerType = -1;
}};

// One chooser; the two differ only in names, texts, entries and where the
// result goes.
class TypeChooser : public ui::Form {
    Q_OBJECT
public:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void Command1_Click();  // Accept
    void Command2_Click();  // Cancel
    void List_DblClick();

    QListWidget* List = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    TypeChooser(const char* name, const char* caption, const char* prompt, const char* listName, int16_t& result);
    // The entries, in code order.
    virtual QStringList entries() const = 0;

private:
    void finish(int16_t chosen);

    int16_t& result_;
    bool decided_ = false;
};

class FilterSelect : public TypeChooser {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "FilterSelect";
    FilterSelect();
    void FilterList_DblClick() { List_DblClick(); }
    QListWidget* const& FilterList = List;

protected:
    QStringList entries() const override;
};

class EqSelect : public TypeChooser {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "EqSelect";
    EqSelect();
    void EqList_DblClick() { List_DblClick(); }
    QListWidget* const& EqList = List;

protected:
    QStringList entries() const override;
};

#endif
