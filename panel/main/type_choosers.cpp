/*
 * Builds the modal type chooser: the constructor lays out the prompt, a single-selection list and
 * the Accept and Cancel buttons, and Form_Load centres the dialog and fills the list from the
 * subclass's entries(). Accept, Cancel and a double click all end in finish, which writes the
 * result and unloads the form. Form_Unload runs on every unload and writes -1 unless finish has
 * already marked the result as decided, so a dialog closed by its close box never hands back a
 * type.
 */
#include "main/type_choosers.h"

#include "settings/type_table.h"
#include "ui/dialog_frame.h"
#include "ui/controls.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QLabel>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Client area and places, in twips.
constexpr int kClientWidth = 3270;
constexpr int kClientHeight = 4380;

} // namespace

TypeChooser::TypeChooser(const char* name, const char* caption, const char* prompt, const char* listName,
                         int16_t& result)
    : ui::Form(name), result_(result)
{
    setWindowTitle(QLatin1String(caption));
    // The dialog's client area, 3270 by 4380 twips; the controls below are placed in twips inside
    // it.
    dialogframe::setClientTwips(*this, kClientWidth, kClientHeight);
    Label1 = ui::make<QLabel>(this, "Label1", QLatin1String(prompt), 120, 120, 3030, 255);
    List = ui::make<QListWidget>(this, listName, 120, 420, 3030, 3255);
    // With single selection at most one entry is selected, so the first selected index is the only
    // candidate for Accept.
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("Accept"), 120, 3840, 1455, 375);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Cancel"), 1695, 3840, 1455, 375);
    // Enter accepts, Esc cancels.
    setDefaultButton(Command1);
    setCancelButton(Command2);

    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
}

void TypeChooser::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    // entries() is pure virtual and dispatches to the subclass only once construction has
    // finished, so the list is filled here rather than in the constructor.
    ui::refill(*List, entries());
}

void TypeChooser::Form_Unload(bool& cancel)
{
    (void)cancel;
    // Put away without Accept or Cancel (its close box): nothing was chosen.
    if (!decided_)
        result_ = -1;
}

void TypeChooser::finish(int16_t chosen)
{
    result_ = chosen;
    // This is set before the unload because the unload runs Form_Unload, which would otherwise
    // overwrite the choice with -1.
    decided_ = true;
    ui::Windows::unload(formName());
}

void TypeChooser::Command1_Click()
{
    const QModelIndexList selected = List->selectionModel()->selectedIndexes();
    // The entries are in code order, so the row is the type code: the third row of the filter list
    // gives 2. With nothing selected the result is -1, the same as Cancel.
    finish(selected.isEmpty() ? int16_t{-1} : static_cast<int16_t>(selected.first().row()));
}

void TypeChooser::Command2_Click()
{
    finish(-1);
}

void TypeChooser::List_DblClick()
{
    Command1_Click();
}

FilterSelect::FilterSelect()
    : TypeChooser(kFormName, "Filter", "Choose Filter Type:", "FilterList", ChosenFilterType)
{
    // The double click goes to the subclass's FilterList_DblClick, which calls List_DblClick and
    // so takes the same path as Accept.
    UI_CONNECT_TRAPPED(List, &QListWidget::itemDoubleClicked, this, FilterList_DblClick);
}

QStringList FilterSelect::entries() const
{
    return filterTypeNameList();
}

EqSelect::EqSelect()
    : TypeChooser(kFormName, "Equalizer", "Choose Equalizer Type:", "EqList", ChosenEqualizerType)
{
    UI_CONNECT_TRAPPED(List, &QListWidget::itemDoubleClicked, this, EqList_DblClick);
}

QStringList EqSelect::entries() const
{
    return equalizerTypeNameList();
}
