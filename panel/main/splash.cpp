/*
 * Builds the splash window and runs the program's start from its load. The constructor lays out
 * five labels in twips with an 11-pixel font. Form_Load fills in the title, version, legal notice
 * and the program file's date, shows the window, sets the busy pointer and paints the window
 * whole. Only then does it fetch and show the main window. registerPanelWindows makes this
 * folder's nine windows known to the window registry.
 */
#include "main/splash.h"

#include "core/program_info.h"
#include "main/aux_memory.h"
#include "main/mem_select.h"
#include "main/program_identity.h"
#include "main/ravaza_control.h"
#include "main/setup_dialogs.h"
#include "main/type_choosers.h"
#include "settings/settings.h"
#include "ui/busy.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/stand_by.h"

#include <QDate>
#include <QLabel>

#include <optional>

namespace {

// The splash's client area in twips, applied by the constructor through setClientTwips.
constexpr int kClientWidth = 8505;
constexpr int kClientHeight = 2970;

// Every line is an empty label whose left edge is at 600 twips; the caller gives its top, width
// and height.
QLabel* makeLine(QWidget* parent, const char* name, int top, int width, int height)
{
    return ui::make<QLabel>(parent, name, QString(), 600, top, width, height);
}

} // namespace

VELQStart::VELQStart() : ui::Form(kFormName)
{
    // The labels made after this take the window's 11-pixel font.
    QFont base = font();
    base.setPixelSize(11);
    setFont(base);
    dialogframe::setClientTwips(*this, kClientWidth, kClientHeight);
    VersionLabel = makeLine(this, "VersionLabel", 360, 7500, 285);
    RevDateLabel = makeLine(this, "RevDateLabel", 720, 7500, 285);
    // Only the prefix; Form_Load appends the date to it.
    RevDateLabel->setText(QStringLiteral("Compilation Date:  "));
    LegalNoticeLabel = makeLine(this, "LegalNoticeLabel", 1080, 7500, 285);
    MakerLabel = makeLine(this, "MakerLabel", 1440, 7500, 285);
    MakerLabel->setText(program::makerLine());
    Label1 = makeLine(this, "Label1", 2040, 6420, 390);
    Label1->setText(QStringLiteral(
        "The Ravaza Control software is now in the process of loading into memory.  Please stand by... "));
}

void VELQStart::Form_Load()
{
    Settings.SettingsLoading = -1;
    dialogframe::centreOnScreen(*this);
    const QString title = program::title();
    VersionLabel->setText(title + QStringLiteral(" Ravaza Control Software Version "));
    setWindowTitle(QStringLiteral("Initializing ") + title);
    show();
    // The version numbers go on after show(): for major 3 and minor 2 the label ends "Software
    // Version 3.2".
    VersionLabel->setText(VersionLabel->text() + QString::number(program::versionMajor()) + QLatin1Char('.') +
                          QString::number(program::versionMinor()));
    LegalNoticeLabel->setText(program::legalNotice());

    // The date of the program file itself; without the file, today's.
    QString dateText;
    if (const std::optional<QDate> date = program::executableDate()) {
        dateText = program::longDate(*date);
    } else {
        // A missing program file only brings a warning; the start goes on with today's date on the
        // label.
        ui::messageBox(QStringLiteral("File Not Found"),
                       QStringLiteral("Executable file not found on disk.  Please click on OK to continue"),
                       ui::MessageButtons::Ok, ui::MessageIcon::Warning);
        dateText = program::longDate(QDate::currentDate());
    }
    RevDateLabel->setText(RevDateLabel->text() + dateText);

    // The first update run of the unit, at the end of the main window's load,
    // restores the pointer.
    ui::setBusyPointer(true);

    // Whole on the screen before the main window's load blocks on the line,
    // and painted again from its waits.
    ui::paintStandBy(*this);

    // Fetching the main window gives its load the chance to run, and that load closes this splash.
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    main.show();
}

void registerPanelWindows()
{
    ui::Windows::ensureRegistered<VELQStart>();
    ui::Windows::ensureRegistered<RavazaControl>();
    ui::Windows::ensureRegistered<StoSet>();
    ui::Windows::ensureRegistered<RecSet>();
    ui::Windows::ensureRegistered<Description>();
    ui::Windows::ensureRegistered<MemSelect>();
    ui::Windows::ensureRegistered<AuxCtl>();
    ui::Windows::ensureRegistered<FilterSelect>();
    ui::Windows::ensureRegistered<EqSelect>();
}
