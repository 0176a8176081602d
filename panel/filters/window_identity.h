// A stage or equalizer window's identity in one record: its form name, its
// frame row (caption, help topic, In/Out captions, keys, activation), the row
// of the type table it edits (a filter or an equalizer type, by code) and how
// the setup report prints the settings of a stage or equalizer of that type.
// The adaptive and the spectral inverse windows keep their frame rows beside
// their own classes; their identities carry none.
//
// Each window folder registers the identities of its windows together with the
// windows (filters/filter_windows.h, ...). The frame reads the rows here
// (stageWindowRow), the window registry gets the window under the identity's
// name, and the report finds the identity of a stage's type rather than knowing
// the codes itself.
#ifndef PANEL_FILTERS_WINDOW_IDENTITY_H
#define PANEL_FILTERS_WINDOW_IDENTITY_H

#include "filters/stage_window.h"
#include "ui/form.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Appends indent blanks, text and a carriage return to report: one line of
// the setup report (reports/setup_report.h), here so that a window's report
// details can be written beside it.
void AddReportLine(const QString& text, QString& report, int16_t indent);

// Appends the report's lines of stage or equalizer `index` at indent (nested
// lines at indent + 5, blank lines and tokens at 0), from the window's label
// functions; throws when a value cannot be labelled.
using ReportDetails = void (*)(QString& report, int16_t index, int16_t indent);

struct WindowIdentity {
    const char* formName;
    const StageWindowRow* row;   // static storage; nullptr for a window that keeps its own
    ServedKind serves;           // a filter type (Stage) or an equalizer type
    int16_t typeCode;            // the type's code, its row in that type table
    ReportDetails reportDetails; // nullptr: the report has no details for the type
};

// Registers the window class under its form name and its identity; an
// identity of the same form name registered before is replaced. The row must outlive the
// program's windows (a constant) and name the window class's form; the
// second form is for a window that keeps its row itself.
template <class Window>
void registerStageWindow(const StageWindowRow& row, int16_t typeCode, ReportDetails reportDetails);
template <class Window>
void registerStageWindow(ServedKind serves, int16_t typeCode, ReportDetails reportDetails);
void registerWindowIdentity(const WindowIdentity& identity);

// Every registered identity, in the order of registration.
const std::vector<WindowIdentity>& windowIdentities();
// The identity of a type code; nullptr when no window edits it.
const WindowIdentity* windowIdentityForType(ServedKind serves, int16_t typeCode);

template <class Window>
void registerStageWindow(const StageWindowRow& row, int16_t typeCode, ReportDetails reportDetails)
{
    if (std::string_view(row.formName) != Window::kFormName)
        throw std::logic_error(std::string("the row of ") + row.formName + " given for " + Window::kFormName);
    ui::Windows::ensureRegistered<Window>();
    registerWindowIdentity({Window::kFormName, &row, row.serves, typeCode, reportDetails});
}

template <class Window>
void registerStageWindow(ServedKind serves, int16_t typeCode, ReportDetails reportDetails)
{
    ui::Windows::ensureRegistered<Window>();
    registerWindowIdentity({Window::kFormName, nullptr, serves, typeCode, reportDetails});
}

#endif
