/*
 * Builds the control panel's main window and runs its start-up and shut-down. The constructor
 * makes the menu bar and the client area, then the create* helpers build every menu, group, meter,
 * slider and button without placing it, the two timers are made, the connect* functions wire the
 * controls, and applyOuterSize fixes the window size. ArrangeMainWindow later places everything in
 * twips, hides the parts this layout does not use and shows the ones held back. Form_Load fills
 * the combos, lays out and centres the window, loads and clamps the settings, sets the menu checks
 * and connects, with each step run through loadStep so that a failing step does not stop the next
 * one. Form_Unload stops the timers, disconnects, writes the working settings and quits.
 */
#include "main/ravaza_control.h"

#include "core/numbers.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_indicators.h"
#include "core/program_info.h"
#include "link/unit_status.h"
#include "main/aux_memory.h"
#include "main/connection.h"
#include "main/dsp_controls.h"
#include "main/file_menus.h"
#include "main/main_state.h"
#include "main/poll_step.h"
#include "main/program_identity.h"
#include "main/setup_file_menu.h"
#include "main/stage_switches.h"
#include "main/view_menus.h"
#include "settings/clamp.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "settings/type_table.h"
#include "ui/geometry.h"
#include "ui/form.h"
#include "ui/geometry.h"
#include "ui/make_control.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The design's outer size and the client area inside it: the title bar, the
// menu bar and the borders take the difference.
constexpr int kOuterWidth = 8945;
constexpr int kOuterHeight = 6465;
// The frame takes 8945 - 8835 = 110 twips of width and 6465 - 5775 = 690 of height; applyOuterSize
// subtracts these same differences from whatever outer size is set.
constexpr int kClientWidth = 8835;
constexpr int kClientHeight = 5775;

// A bare name, so it is resolved against the current folder: Form_Load reads it when it opens
// there, and Form_Unload writes it back there.
constexpr char kWorkingSettingsFile[] = "KYVODATA.SET";

// Scale captions of the meters, top down.
constexpr std::array<const char*, 15> kScaleCaptions = {
    "OL", "+3", "0", "-3", "-6", "-9", "-12", "-15", "-18", "-24", "-30", "-39", "-48", "-57", "-63",
};

// Index i is the caption of BWButton i, and the button's tooltip is built from the same text.
constexpr std::array<const char*, 6> kBandwidthCaptions = {"3.2 kHz", "5.4 kHz", "6.5 kHz", "8 kHz", "11 kHz", "16 kHz"};
// Index i is the caption of ConfigButton i.
constexpr std::array<const char*, 3> kConfigCaptions = {"Mono", "Stereo, Linked", "Stereo, Indep."};

// Gives control-array style object names, e.g. ("ComSelect", 3) gives "ComSelect(3)".
QString indexedName(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// The main window's buttons and labels, built unplaced (the layout step
// places them): buttons take the focus from Tab and from a click, as push
// buttons do on every desktop, so that Enter and Space repeat the button the
// operator last used; labels read from their top left unless told otherwise.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = ui::make<QPushButton>(parent, name, caption);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto* l = ui::make<QLabel>(parent, name, caption);
    l->setAlignment(alignment);
    return l;
}

// Actions are appended, so a menu's order is the order of the calls. Checkable items are not put
// in an action group, so nothing makes them exclusive by itself; Form_Load clears a whole set
// before checking one.
QAction* makeItem(QMenu* menu, const QString& name, const QString& caption, bool checkable = false)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(checkable);
    return a;
}

// Menus are parented to the window, not the bar; submenus are attached with addMenu, and the
// top-level ones are added to MenuBar at the end of createMenus.
QMenu* makeMenu(QWidget* parent, const QString& name, const QString& caption)
{
    auto* m = new QMenu(caption, parent);
    m->setObjectName(name);
    return m;
}

// Every meter starts black and cleared; its size is set by its group builder and again by
// ArrangeMainWindow.
MeterBox* makeMeter(QWidget* parent, const char* name)
{
    auto* m = ui::make<MeterBox>(parent, QLatin1String(name));
    m->setBackColor(Qt::black);
    m->clear();
    return m;
}

QFont scaleFont(const QFont& base)
{
    // The meters' dB scale is set in a small bold face.
    QFont f = base;
    f.setPixelSize(8);
    f.setBold(true);
    return f;
}

// The logo: a waveform running into a flat line, the picture of what the
// processors do.
QPixmap logoPixmap(QSize size)
{
    // A transparent fill leaves only the stroke. For a 32 x 32 logo, mid is 16 and the amplitude
    // starts at 13 at x = 2 and falls linearly toward 0 at the right edge, while sin(6 pi t) draws
    // three full cycles over the width.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    QPainterPath wave;
    const double mid = size.height() / 2.0;
    wave.moveTo(2, mid);
    for (int x = 2; x < size.width() - 2; ++x) {
        // t runs from 0 at x = 2 to just under 1 at the last x. With a width of 4 or less the loop
        // never runs, so the division by width - 4 is never reached.
        const double t = (x - 2.0) / (size.width() - 4.0);
        const double amplitude = (size.height() / 2.0 - 3) * (1.0 - t);
        wave.lineTo(x, mid - amplitude * std::sin(t * 6 * std::numbers::pi));
    }
    p.drawPath(wave);
    return pixmap;
}

// The screen's size in twips.
QSize screenSizeTwips()
{
    // Without a primary screen, a 1024 x 768 pixel screen is assumed, given in twips.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {ui::pixelsToTwips(1024), ui::pixelsToTwips(768)};
    const QSize px = screen->geometry().size();
    return {ui::pixelsToTwips(px.width()), ui::pixelsToTwips(px.height())};
}

// A step of the load that fails is passed over in silence and the load goes on.
template <class Step>
void loadStep(Step&& step)
{
    // Everything is caught, whatever it is, so the steps that follow run on whatever state the
    // failed step left behind.
    try {
        step();
    } catch (...) {
    }
}

} // namespace

// outerTwips_ starts at the designed outer size, and applyOuterSize turns it into the fixed window
// size.
RavazaControl::RavazaControl() : ui::Form(kFormName), outerTwips_(kOuterWidth, kOuterHeight)
{
    // The 11-pixel face is set before any child is built, so the children and the scale font
    // (derived from font()) start from it.
    QFont base = font();
    base.setPixelSize(11);
    setFont(base);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(MenuBar);
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    layout->addWidget(Client);

    createMenus();
    createInputGroup();
    createDspSetupGroups();
    createStageGroups();
    createButtonsAndStatus();
    createOutputGroup();

    // The status picture's timer ticks every 250 ms and is started in prepareWindow step 2. The
    // bargraph timer is set to 50 ms, the value pollIntervalMilliseconds reports. Both exist
    // before the connect* calls below run.
    IconTimer = new QTimer(this);
    IconTimer->setObjectName(QStringLiteral("IconTimer"));
    IconTimer->setInterval(250);
    BargraphTimer = new QTimer(this);
    BargraphTimer->setObjectName(QStringLiteral("BargraphTimer"));
    BargraphTimer->setInterval(50);
    // The connect* functions receive the whole window, so they run after every control and timer
    // has been created.
    connectConnectionControls(*this);
    connectPollStep(*this);
    connectSetupFileMenu(*this);
    connectViewMenus(*this);
    connectFileMenus(*this);
    connectStandAloneMenu(*this);
    connectDspControls(*this);
    connectStageSwitches(*this);

    // Runs last because it needs both Client and MenuBar's size hint.
    applyOuterSize();
}

RavazaControl::~RavazaControl() = default;

void RavazaControl::createMenus()
{
    FileCom = makeMenu(this, QStringLiteral("FileCom"), QStringLiteral("&File"));
    NewCom = makeItem(FileCom, QStringLiteral("NewCom"), QStringLiteral("&New Filter Configuration"));
    StoreCom = makeItem(FileCom, QStringLiteral("StoreCom"), QStringLiteral("&Save Setup File"));
    RecallCom = makeItem(FileCom, QStringLiteral("RecallCom"), QStringLiteral("&Open Setup File"));
    DescriptCom = makeItem(FileCom, QStringLiteral("DescriptCom"), QStringLiteral("&View/Edit File Description"));
    ExitCom = makeItem(FileCom, QStringLiteral("ExitCom"), QStringLiteral("E&xit"));
    // Exit is the only item wired here; the other items are left to the connect* functions called
    // from the constructor.
    connect(ExitCom, &QAction::triggered, this, [this] { ExitCom_Click(); });

    SettingsCom = makeMenu(this, QStringLiteral("SettingsCom"), QStringLiteral("Setti&ngs"));
    // The trailing space is filled out with the program title by ArrangeMainWindow step 4.
    ConnectCom = makeItem(SettingsCom, QStringLiteral("ConnectCom"), QStringLiteral("&Connect to "), true);
    DisconnectCom = makeItem(SettingsCom, QStringLiteral("DisconnectCom"), QStringLiteral("&Disconnect from "), true);
    seperator1 = SettingsCom->addSeparator();
    seperator1->setObjectName(QStringLiteral("seperator1"));
    LocalConnectSetup = makeMenu(this, QStringLiteral("LocalConnectSetup"), QStringLiteral("Connect &Settings"));
    SettingsCom->addMenu(LocalConnectSetup);
    ComPortCom = makeMenu(this, QStringLiteral("ComPortCom"), QStringLiteral("&Com Port"));
    LocalConnectSetup->addMenu(ComPortCom);
    // ComSelect is indexed 1 to 9 so that the index equals the COM number; Form_Load checks
    // ComSelect(Settings.LocalPortIndex).
    for (int i = 1; i <= 9; ++i)
        ComSelect(i) = makeItem(ComPortCom, indexedName("ComSelect", i), QStringLiteral("COM%1").arg(i), true);
    BaudRateCom = makeMenu(this, QStringLiteral("BaudRateCom"), QStringLiteral("&Baud Rate"));
    LocalConnectSetup->addMenu(BaudRateCom);
    const std::array<const char*, 4> bauds = {"9600 baud", "14400 baud", "19200 baud", "38400 baud"};
    // BaudSelect is indexed from 0, and Form_Load checks BaudSelect(Settings.LocalBaudIndex).
    for (int i = 0; i <= 3; ++i)
        BaudSelect(i) = makeItem(BaudRateCom, indexedName("BaudSelect", i), QLatin1String(bauds[static_cast<std::size_t>(i)]), true);
    DSPChangeCom = makeItem(SettingsCom, QStringLiteral("DSPChangeCom"), QStringLiteral("DS&P Settings"));
    seperator3 = SettingsCom->addSeparator();
    seperator3->setObjectName(QStringLiteral("seperator3"));
    PanelEnableCom = makeItem(SettingsCom, QStringLiteral("PanelEnableCom"),
                              QStringLiteral("&Enable Panel Input Level Controls"), true);
    PanelHeadphoneEnableCom = makeItem(SettingsCom, QStringLiteral("PanelHeadphoneEnableCom"),
                                       QStringLiteral("Enable Panel &Headphone Controls"), true);

    ViewCom = makeMenu(this, QStringLiteral("ViewCom"), QStringLiteral("&View"));
    const std::array<const char*, 3> views = {"&Coefficient Display", "&Spectrum Analyzer", "&Displays Off"};
    // ViewDisplayCom runs from 1 to 3 while the caption array runs from 0, hence i - 1;
    // prepareWindow checks item 3, "Displays Off".
    for (int i = 1; i <= 3; ++i)
        ViewDisplayCom(i) = makeItem(ViewCom, indexedName("ViewDisplayCom", i), QLatin1String(views[static_cast<std::size_t>(i - 1)]), true);

    StandAloneCom = makeMenu(this, QStringLiteral("StandAloneCom"), QStringLiteral("S&tand-Alone"));
    for (int i = 0; i <= 9; ++i) {
        // Items 0 to 8 read Memory&1 to Memory&9; the tenth needs its own text to put the mnemonic
        // on the 0 of "10".
        const QString caption = i < 9 ? QStringLiteral("Memory&%1").arg(i + 1) : QStringLiteral("Memory1&0");
        MemorySelect(i) = makeItem(StandAloneCom, indexedName("MemorySelect", i), caption);
        // The last six are switched on by the layout.
        if (i >= 4) {
            MemorySelect(i)->setEnabled(false);
            MemorySelect(i)->setVisible(false);
        }
    }

    ReportGeneratorCom = makeMenu(this, QStringLiteral("ReportGeneratorCom"), QStringLiteral("&Report-Generator"));
    PrinterPrintCom = makeItem(ReportGeneratorCom, QStringLiteral("PrinterPrintCom"), QStringLiteral("Print Report To &Printer"));
    FilePrintCom = makeItem(ReportGeneratorCom, QStringLiteral("FilePrintCom"), QStringLiteral("Print Report To &File"));
    AppendFilePrintCom = makeItem(ReportGeneratorCom, QStringLiteral("AppendFilePrintCom"), QStringLiteral("&Append Report To File"));
    PrintScreenCom = makeItem(ReportGeneratorCom, QStringLiteral("PrintScreenCom"), QStringLiteral("&How To Print Screens"));

    HelpCom = makeMenu(this, QStringLiteral("HelpCom"), QStringLiteral("&Help"));
    HelpContentsCom = makeItem(HelpCom, QStringLiteral("HelpContentsCom"), QStringLiteral("&Contents"));
    FastStartCom = makeItem(HelpCom, QStringLiteral("FastStartCom"), QStringLiteral("&Fast Start Instructions"));
    HelpPrintScreenCom = makeItem(HelpCom, QStringLiteral("HelpPrintScreenCom"), QStringLiteral("&How To Print Screens"));
    AboutCom = makeItem(HelpCom, QStringLiteral("AboutCom"), QStringLiteral("&About Ravaza Control Program"));

    // The menus appear on the bar in this order.
    for (QMenu* menu : {FileCom, SettingsCom, ViewCom, StandAloneCom, ReportGeneratorCom, HelpCom})
        MenuBar->addMenu(menu);
}

void RavazaControl::createInputGroup()
{
    InputFrame = ui::make<QGroupBox>(Client, QStringLiteral("InputFrame"), QStringLiteral("Input Levels"));
    LeftInLabel = makeLabel(InputFrame, QStringLiteral("LeftInLabel"), QStringLiteral("Left"), Qt::AlignCenter);
    RightInLabel = makeLabel(InputFrame, QStringLiteral("RightInLabel"), QStringLiteral("Right"), Qt::AlignCenter);
    LRefInLabel = makeLabel(InputFrame, QStringLiteral("LRefInLabel"), QStringLiteral("LRef"), Qt::AlignCenter);
    RRefInLabel = makeLabel(InputFrame, QStringLiteral("RRefInLabel"), QStringLiteral("RRef"), Qt::AlignCenter);
    Bargraph1 = makeMeter(InputFrame, "Bargraph1");
    Bargraph2 = makeMeter(InputFrame, "Bargraph2");
    Bargraph5 = makeMeter(InputFrame, "Bargraph5");
    Bargraph6 = makeMeter(InputFrame, "Bargraph6");
    // As designed: the boxes' full height, before the layout shortens them.
    for (MeterBox* box : {Bargraph1, Bargraph2, Bargraph5, Bargraph6})
        box->resize(ui::twipsToPixels(255), ui::twipsToPixels(MeterBox::kDesignHeight));
    const QFont small = scaleFont(font());
    // Each column gets all 15 captions, one every 240 twips, from 600 for "OL" down to 600 + 240 *
    // 14 = 3960 for "-63"; ArrangeMainWindow decides which ones stay visible.
    for (int i = 0; i <= 14; ++i) {
        const QString caption = QLatin1String(kScaleCaptions[static_cast<std::size_t>(i)]);
        LeftBarGraphLabel(i) = makeLabel(InputFrame, indexedName("LeftBarGraphLabel", i), caption);
        MiddleBarGraphLabel(i) = makeLabel(InputFrame, indexedName("MiddleBarGraphLabel", i), caption);
        RightBarGraphLabel(i) = makeLabel(InputFrame, indexedName("RightBarGraphLabel", i), caption);
        for (QLabel* l : {LeftBarGraphLabel(i), MiddleBarGraphLabel(i), RightBarGraphLabel(i)}) {
            l->setFont(small);
            ui::placeTwips(*l, 705, 600 + 240 * i, 255, 135);
        }
    }
    for (int i = 0; i <= 3; ++i) {
        // "+99dB" is only the initial text; the level rebuild writes the real gain (see the slider
        // comment below).
        GainLabel(i) = makeLabel(InputFrame, indexedName("GainLabel", i), QStringLiteral("+99dB"), Qt::AlignCenter);
        // Built over the full range the rebuild gives them first, standing at
        // its top end, a level no setting holds: the rebuild's setting of the
        // stored level is then always a change and writes the gain label. The
        // rebuild narrows them to the level codes they offer (255 down to 96).
        LevelSlider(i) = new ui::ScrollBar(Qt::Vertical, 32767, -32768, InputFrame);
        LevelSlider(i)->setObjectName(indexedName("LevelSlider", i));
        ZeroLevel(i) = makeButton(InputFrame, indexedName("ZeroLevel", i), QStringLiteral("0"));
    }
    LimiterButton = makeButton(InputFrame, QStringLiteral("LimiterButton"), QStringLiteral("&Limiter Out"));
    LimiterSetupButton = makeButton(InputFrame, QStringLiteral("LimiterSetupButton"), QStringLiteral("Limiter Setup"));
    InputHPFButton = makeButton(InputFrame, QStringLiteral("InputHPFButton"), QStringLiteral("&IHPF Out"));
    // This is the IHPF setup button, next to the IHPF in/out button.
    Command22 = makeButton(InputFrame, QStringLiteral("Command22"), QStringLiteral("Setup"));
    Command22->setToolTip(QStringLiteral("Setup IHPF"));
}

void RavazaControl::createDspSetupGroups()
{
    BandwidthFrame =
        ui::make<QGroupBox>(Client, QStringLiteral("BandwidthFrame"), QStringLiteral("System Bandwidth"));
    for (int i = 0; i <= 5; ++i) {
        const QString caption = QLatin1String(kBandwidthCaptions[static_cast<std::size_t>(i)]);
        auto* b = ui::make<QRadioButton>(BandwidthFrame, indexedName("BWButton", i), caption);
        b->setToolTip(QStringLiteral("Select %1 Bandwidth").arg(caption));
        // Registered under index i, the same index used for its caption and for its placement in
        // ArrangeMainWindow.
        BWButton.add(i, b);
    }
    ConfigFrame = ui::make<QGroupBox>(Client, QStringLiteral("ConfigFrame"), QStringLiteral("Configuration"));
    for (int i = 0; i <= 2; ++i)
        ConfigButton.add(i, ui::make<QRadioButton>(ConfigFrame, indexedName("ConfigButton", i),
                                                   QLatin1String(kConfigCaptions[static_cast<std::size_t>(i)])));
    DSPStageFrame =
        ui::make<QGroupBox>(Client, QStringLiteral("DSPStageFrame"), QStringLiteral("Number DSP Stages"));
    for (int i = 0; i <= 7; ++i) {
        // The geometry puts the buttons in two rows, pairs side by side, e.g. i = 3 goes to 720,
        // 680, the spot ArrangeMainWindow gives it again. The caption is the stage count, i + 2,
        // so 2 to 9.
        auto* b = ui::make<QRadioButton>(DSPStageFrame, indexedName("StageButton", i), QString::number(i + 2),
                                         120 + 600 * (i / 2), 360 + 320 * (i % 2), 495, 255);
        b->setToolTip(QStringLiteral("%1 DSP Stages including EQ").arg(i + 2));
        // Hidden until the DSP setup shows the counts the bandwidth and
        // configuration allow; the last four are never shown.
        b->setVisible(false);
        StageButton.add(i, b);
    }
    OversizeIndicator = makeLabel(DSPStageFrame, QStringLiteral("OversizeIndicator"), QStringLiteral("Oversized Filters"));
    // Hidden here; nothing in this file shows it.
    OversizeIndicator->setVisible(false);
}

void RavazaControl::createStageGroups()
{
    // The type combos keep the window's face: it is the narrow face their
    // layout names.
    for (int i = 1; i <= 8; ++i) {
        QGroupBox* frame =
            ui::make<QGroupBox>(Client, indexedName("StageFrame", i), QStringLiteral("Filter %1").arg(i));
        StageFrame(i) = frame;
        FilterCombo(i) = ui::make<QComboBox>(frame, indexedName("FilterCombo", i));
        StageSelectButton(i) = makeButton(frame, indexedName("StageSelectButton", i), QStringLiteral("Select"));
        StageControlButton(i) = makeButton(frame, indexedName("StageControlButton", i), QStringLiteral("Control"));
        FilterOutButton(i) = makeButton(frame, indexedName("FilterOutButton", i), QStringLiteral("Filter Out"));
        FreezeButton(i) = makeButton(frame, indexedName("FreezeButton", i), QStringLiteral("Freeze"));
        StageClear(i) = makeButton(frame, indexedName("StageClear", i), QStringLiteral("Clear"));
    }
    const std::array<const char*, 2> eqCaptions = {"Left/Right Eq", "Right Equalizer"};
    // Two equalizer frames, numbered from 1, take their captions from eqCaptions[i - 1].
    for (int i = 1; i <= 2; ++i) {
        const QString caption = QLatin1String(eqCaptions[static_cast<std::size_t>(i - 1)]);
        QGroupBox* frame = ui::make<QGroupBox>(Client, indexedName("EqFrame", i), caption);
        EqFrame(i) = frame;
        EQCombo(i) = ui::make<QComboBox>(frame, indexedName("EQCombo", i));
        EqualizerSelectButton(i) = makeButton(frame, indexedName("EqualizerSelectButton", i), QStringLiteral("Select"));
        EqualizerControlButton(i) = makeButton(frame, indexedName("EqualizerControlButton", i), QStringLiteral("Control"));
        EqInOutButton(i) = makeButton(frame, indexedName("EqInOutButton", i), QStringLiteral("Equalizer Out"));
    }
}

void RavazaControl::createButtonsAndStatus()
{
    FilterClearButton = makeButton(Client, QStringLiteral("FilterClearButton"), QStringLiteral("&Clear All"));
    AdaptFreezeButton = makeButton(Client, QStringLiteral("AdaptFreezeButton"), QStringLiteral("&Adapt Disabled"));
    ProcessBypassButton = makeButton(Client, QStringLiteral("ProcessBypassButton"), QStringLiteral("&Processor Out"));
    Command2 = makeButton(Client, QStringLiteral("Command2"), QStringLiteral("Co&efficient Display"));
    Command1 = makeButton(Client, QStringLiteral("Command1"), QStringLiteral("&Spectrum Analyzer"));
    Command20 = makeButton(Client, QStringLiteral("Command20"), QStringLiteral("Path &Delay"));
    Command21 = makeButton(Client, QStringLiteral("Command21"), QStringLiteral("Headphones"));

    InfoPicture = ui::make<ui::Picture>(Client, QStringLiteral("InfoPicture"));
    // The status picture gets the window's background colour, so it does not show as a separate
    // box.
    InfoPicture->setBackColor(palette().color(QPalette::Window));
    InfoLabel = makeLabel(Client, QStringLiteral("InfoLabel"), QString(), Qt::AlignCenter);
    // Left without a picture here; ArrangeMainWindow draws the logo once the label has its placed
    // size.
    Image1 = makeLabel(Client, QStringLiteral("Image1"), QString());
    LegalNoticeLabel = makeLabel(Client, QStringLiteral("LegalNoticeLabel"), QString());
    LegalNoticeLabel->setWordWrap(true);
    // Shown by the layout.
    for (QWidget* w : {static_cast<QWidget*>(InfoLabel), static_cast<QWidget*>(LegalNoticeLabel)})
        w->setVisible(false);
}

void RavazaControl::createOutputGroup()
{
    OutputFrame = ui::make<QGroupBox>(Client, QStringLiteral("OutputFrame"), QStringLiteral("Output Levels"));
    LeftOutLabel = makeLabel(OutputFrame, QStringLiteral("LeftOutLabel"), QStringLiteral("Left"), Qt::AlignCenter);
    RightOutLabel = makeLabel(OutputFrame, QStringLiteral("RightOutLabel"), QStringLiteral("Right"), Qt::AlignCenter);
    Bargraph3 = makeMeter(OutputFrame, "Bargraph3");
    Bargraph4 = makeMeter(OutputFrame, "Bargraph4");
    // Like the input meters, the output meters start at the designed height and are shortened by
    // ArrangeMainWindow.
    for (MeterBox* box : {Bargraph3, Bargraph4})
        box->resize(ui::twipsToPixels(255), ui::twipsToPixels(MeterBox::kDesignHeight));
    const QFont small = scaleFont(font());
    for (int i = 0; i <= 14; ++i) {
        OutputBarGraphLabel(i) = makeLabel(OutputFrame, indexedName("OutputBarGraphLabel", i),
                                           QLatin1String(kScaleCaptions[static_cast<std::size_t>(i)]));
        OutputBarGraphLabel(i)->setFont(small);
    }
    OutputHPFButton = makeButton(OutputFrame, QStringLiteral("OutputHPFButton"), QStringLiteral("&OHPF Out"));
    Command23 = makeButton(OutputFrame, QStringLiteral("Command23"), QStringLiteral("OHPF Setup"));
    AGCButton = makeButton(OutputFrame, QStringLiteral("AGCButton"), QStringLiteral("A&GC In"));
    AGCSetupButton = makeButton(OutputFrame, QStringLiteral("AGCSetupButton"), QStringLiteral("AGC Setup"));
}

// The one setter of the outer size: centredPositionTwips and fitToScreen read outerTwips_, so it
// is stored before the size is applied.
void RavazaControl::setOuterSizeTwips(const QSize& twips)
{
    outerTwips_ = twips;
    applyOuterSize();
}

// With the design size, the client area is 8835 x 5775 twips, converted to pixels, and the window
// height adds the menu bar's size hint.
void RavazaControl::applyOuterSize()
{
    // The client area is what the outer size leaves inside the title bar, the
    // menu bar and the borders; the controls keep their places in it.
    const int width = ui::twipsToPixels(outerTwips_.width() - (kOuterWidth - kClientWidth));
    const int height = ui::twipsToPixels(outerTwips_.height() - (kOuterHeight - kClientHeight));
    // An outer size smaller than the frame difference would give a zero or negative client size;
    // it is held at 1 pixel instead.
    Client->setFixedSize(std::max(width, 1), std::max(height, 1));
    setFixedSize(Client->width(), Client->height() + MenuBar->sizeHint().height());
}

void RavazaControl::ArrangeMainWindow()
{
    // 1.-2. Icon, size and caption.
    setWindowIcon(QIcon(logoPixmap(QSize(32, 32))));
    setOuterSizeTwips(QSize(kOuterWidth, kOuterHeight));
    setWindowTitle(program::title() + QStringLiteral(" Ravaza Control Panel"));

    // 3. All ten stand-alone memories.
    for (int i = 4; i <= 9; ++i) {
        MemorySelect(i)->setEnabled(true);
        MemorySelect(i)->setVisible(true);
    }

    // 4. Menu captions with the title.
    ConnectCom->setText(QStringLiteral("&Connect to ") + program::title());
    DisconnectCom->setText(QStringLiteral("&Disconnect from ") + program::title());

    // 5. Input group. The meter boxes are shortened; their user scale is
    // stretched so that the segments drawn for the designed box fill the
    // shorter one (taken from the second box while it still has its designed
    // height and scale).
    ui::placeTwips(*InputFrame, 30, 0, 1815, 5775);
    ui::placeTwips(*LeftInLabel, 320, 360, 495, 255);
    ui::placeTwips(*RightInLabel, 1020, 360, 495, 255);
    // Read before Bargraph2 is placed below, because placing it changes its height. The height
    // comes back through pixels, so it carries pixel rounding.
    const double designHeight = ui::pixelsToTwips(Bargraph2->height());
    const double designScale = Bargraph2->ScaleHeight;
    ui::placeTwips(*Bargraph1, 345, 600, 255, 2745);
    // All six meters end with this one value: Bargraph2 copies it just below, and the output
    // meters copy it in step 9.
    Bargraph1->ScaleHeight = designHeight / designScale * 2745;
    ui::placeTwips(*Bargraph2, 1065, 600, 255, 2745);
    Bargraph2->ScaleHeight = Bargraph1->ScaleHeight;
    for (QWidget* w : {static_cast<QWidget*>(Bargraph5), static_cast<QWidget*>(Bargraph6),
                       static_cast<QWidget*>(LRefInLabel), static_cast<QWidget*>(RRefInLabel)})
        w->setVisible(false);
    for (int i = 0; i <= 14; ++i) {
        // Caption 9 ("-24") is moved 15 twips right. Only captions 0 to 11 ("OL" to "-48") stay
        // visible; caption 11 sits at 3240, inside the meter's 600 to 3345 span. The middle and
        // right columns are hidden.
        ui::placeTwips(*LeftBarGraphLabel(i), i == 9 ? 720 : 705, 600 + 240 * i, 255, 135);
        LeftBarGraphLabel(i)->setVisible(i <= 11);
        MiddleBarGraphLabel(i)->setVisible(false);
        RightBarGraphLabel(i)->setVisible(false);
    }
    const std::array<int, 2> meterLefts = {45, 765};
    const std::array<int, 2> sliderLefts = {345, 1065};
    const std::array<int, 2> zeroLefts = {600, 1320};
    // Only level channels 0 and 1 are laid out; channels 2 and 3 are hidden just below, and
    // Form_Load step 16 touches only 0 and 1.
    for (int i = 0; i <= 1; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ui::placeTwips(*GainLabel(i), meterLefts[k], 3375, 735, 255);
        ui::placeTwips(*LevelSlider(i), sliderLefts[k], 3615, 255, 1035);
        ui::placeTwips(*ZeroLevel(i), zeroLefts[k], 3990, 255, 255);
    }
    for (int i = 2; i <= 3; ++i) {
        GainLabel(i)->setVisible(false);
        LevelSlider(i)->setVisible(false);
        ZeroLevel(i)->setVisible(false);
    }
    ui::placeTwips(*LimiterButton, 70, 4755, 1660, 300);
    ui::placeTwips(*LimiterSetupButton, 70, 5055, 1660, 300);
    ui::placeTwips(*InputHPFButton, 70, 5355, 970, 300);
    ui::placeTwips(*Command22, 1050, 5355, 690, 300);

    // 6. Bandwidth, configuration and stage-count groups.
    ui::placeTwips(*BandwidthFrame, 1880, 0, 2055, 1575);
    for (int i = 0; i <= 5; ++i)
        ui::placeTwips(*BWButton.button(i), i < 3 ? 60 : 1080, 360 + 360 * (i % 3), 960, 255);
    ui::placeTwips(*ConfigFrame, 1880, 1600, 2055, 1455);
    for (int i = 0; i <= 2; ++i)
        ui::placeTwips(*ConfigButton.button(i), 120, 360 + 360 * i, 1815, 255);
    ui::placeTwips(*DSPStageFrame, 1880, 3120, 2055, 1215);
    // Only counts 2 to 5 are placed here; buttons 4 to 7 keep their build-time spots and stay
    // hidden.
    ui::placeTwips(*StageButton.button(0), 120, 360, 495, 255);
    ui::placeTwips(*StageButton.button(1), 120, 680, 495, 255);
    ui::placeTwips(*StageButton.button(2), 720, 360, 495, 255);
    ui::placeTwips(*StageButton.button(3), 720, 680, 495, 255);
    ui::placeTwips(*OversizeIndicator, 240, 960, 1440, 195);

    // 7. Processor and display buttons, logo, legal notice and status.
    ui::placeTwips(*FilterClearButton, 1890, 4395, 1510, 375);
    ui::placeTwips(*AdaptFreezeButton, 3405, 4395, 2085, 375);
    ui::placeTwips(*ProcessBypassButton, 5490, 4395, 1880, 375);
    ui::placeTwips(*Command2, 1890, 4920, 2055, 375);
    ui::placeTwips(*Command1, 1890, 5340, 2055, 375);
    ui::placeTwips(*Image1, 4380, 4860, 900, 450);
    // Drawn after placement, so the pixmap matches the placed size of 900 x 450 twips in pixels.
    Image1->setPixmap(logoPixmap(Image1->size()));
    // The notice starts right of the Spectrum Analyzer button, which would
    // otherwise cover its first letters; its right edge stays.
    ui::placeTwips(*LegalNoticeLabel, 3960, 5340, 1825, 495);
    LegalNoticeLabel->setText(program::legalNotice());
    LegalNoticeLabel->setVisible(true);
    ui::placeTwips(*InfoPicture, 6180, 4920, 545, 545);
    ui::placeTwips(*InfoLabel, 5640, 5520, 1635, 195);
    InfoLabel->setVisible(true);
    // The path-delay and headphone openers take the free space between the
    // logo and the status picture, above the legal notice, so that nothing
    // else moves for them; a smaller face fits their captions there.
    ui::placeTwips(*Command20, 5295, 4800, 870, 255);
    ui::placeTwips(*Command21, 5295, 5070, 870, 255);
    QFont openerFont = font();
    openerFont.setPixelSize(10);
    for (QPushButton* b : {Command20, Command21})
        b->setFont(openerFont);

    // 8. Stage and equalizer frames; frame 4 waits for the labelling to show it.
    for (int i = 4; i <= 8; ++i)
        StageFrame(i)->setVisible(false);
    const std::array<QPoint, 4> stageSpots = {QPoint(3960, 0), QPoint(3960, 1600), QPoint(5680, 0), QPoint(5680, 1600)};
    for (int i = 1; i <= 8; ++i) {
        const QPoint at = stageSpots[static_cast<std::size_t>((i - 1) % 4)];
        ui::placeTwips(*StageFrame(i), at.x(), at.y(), 1695, 1435);
        ui::placeTwips(*FilterCombo(i), 120, 240, 1455, 345);
        ui::placeTwips(*StageSelectButton(i), 120, 580, 700, 260);
        ui::placeTwips(*StageControlButton(i), 810, 580, 765, 260);
        ui::placeTwips(*FilterOutButton(i), 120, 840, 1455, 255);
        ui::placeTwips(*FreezeButton(i), 120, 1080, 855, 255);
        ui::placeTwips(*StageClear(i), 960, 1080, 615, 255);
    }
    for (int i = 1; i <= 2; ++i) {
        // Equalizer 1 sits under stage column 3960 and equalizer 2 under column 5680, both at
        // 3120.
        ui::placeTwips(*EqFrame(i), i == 1 ? 3960 : 5680, 3120, 1695, 1215);
        ui::placeTwips(*EQCombo(i), 120, 240, 1455, 345);
        ui::placeTwips(*EqualizerSelectButton(i), 120, 580, 700, 260);
        ui::placeTwips(*EqualizerControlButton(i), 810, 580, 765, 260);
        ui::placeTwips(*EqInOutButton(i), 120, 840, 1455, 255);
    }

    // 9. Output group.
    ui::placeTwips(*OutputFrame, 7410, 0, 1425, 5775);
    ui::placeTwips(*LeftOutLabel, 210, 360, 495, 255);
    ui::placeTwips(*RightOutLabel, 810, 360, 495, 255);
    for (int i = 0; i <= 14; ++i) {
        ui::placeTwips(*OutputBarGraphLabel(i), 570, 600 + 240 * i, 252, 132);
        OutputBarGraphLabel(i)->setVisible(i <= 11);
    }
    ui::placeTwips(*Bargraph3, 210, 600, 255, 2745);
    ui::placeTwips(*Bargraph4, 945, 600, 255, 2745);
    Bargraph3->ScaleHeight = Bargraph1->ScaleHeight;
    Bargraph4->ScaleHeight = Bargraph1->ScaleHeight;
    ui::placeTwips(*OutputHPFButton, 110, 3600, 1220, 375);
    ui::placeTwips(*Command23, 110, 4005, 1220, 375);
    ui::placeTwips(*AGCButton, 110, 4740, 1220, 375);
    ui::placeTwips(*AGCSetupButton, 110, 5145, 1220, 375);
}

void RavazaControl::prepareWindow()
{
    // 1. Link and poll flags start cleared.
    loadStep([] {
        // These globals are cleared before the status and the layout are set up, so everything
        // after starts with no link and no latched unit flag.
        DspSetup.UnitFlag200Latched = false;
        Link.LinkInitialised = 0;
        Unit.UnitFlag200 = 0;
        Unit.UnitFlag200Prev = 0;
        EqualizerViewActive = 0;
    });
    // 2. The connection status code, and the status picture's timer.
    loadStep([this] {
        setConnectionStatus(kStatusLinkUp);
        if (!IconTimer->isActive())
            IconTimer->start();
    });
    // 3.-5. Type names, into the combos in code order (list index = type code).
    loadStep([this] {
        // The names are fetched first, so if the fetch fails, neither the "Displays Off" check nor
        // any combo is set. Only combos 1 to 4 are filled; combos 5 to 8 stay empty.
        const QStringList names = filterTypeNameList();
        ViewDisplayCom(3)->setChecked(true);
        for (int stage = 1; stage <= 4; ++stage)
            FilterCombo(stage)->addItems(names);
    });
    loadStep([this] {
        const QStringList names = equalizerTypeNameList();
        for (int eq = 1; eq <= 2; ++eq)
            EQCombo(eq)->addItems(names);
    });
    // 6.
    loadStep([this] { ArrangeMainWindow(); });
}

QPoint RavazaControl::centredPositionTwips(const QSize& screenTwips) const
{
    // For a 28800-twip screen and the 8945-twip design width, (28800 - 8945) / 2 = 9927.5 is
    // passed through core::toInt16 and then MinMax with bounds 0 and 32767. A window wider than
    // the screen gives a negative value there.
    const auto centred = [](int screen, int window) {
        const int16_t v = core::toInt16((screen - window) / 2.0);
        return static_cast<int>(velq::lib().MinMax(v, 0, 32767));
    };
    return {centred(screenTwips.width(), outerTwips_.width()), centred(screenTwips.height(), outerTwips_.height())};
}

void RavazaControl::fitToScreen(const QSize& screenTwips)
{
    // Each dimension is checked on its own. Only one larger than the screen is cut to the screen
    // size less 1000 twips, e.g. a 6000-twip screen height turns 6465 into 5000. A screen under
    // 1000 twips gives a negative size, which applyOuterSize holds at 1 pixel.
    QSize outer = outerTwips_;
    if (screenTwips.height() < outer.height())
        outer.setHeight(screenTwips.height() - 1000);
    if (screenTwips.width() < outer.width())
        outer.setWidth(screenTwips.width() - 1000);
    // The window is resized only when a dimension actually changed.
    if (outer != outerTwips_)
        setOuterSizeTwips(outer);
}

void RavazaControl::Form_Load()
{
    // 1.-6.
    prepareWindow();
    // 7. Centred on the screen; a window larger than the screen at 0.
    loadStep([this] {
        // The position is worked out from the outer size as it stands now; fitToScreen shrinks the
        // window only in step 18, after this, so the window is centred at its design size.
        const QPoint at = centredPositionTwips(screenSizeTwips());
        move(ui::twipsToPixels(at.x()), ui::twipsToPixels(at.y()));
    });
    // 8.-10.
    loadStep([] { Link.PortOpen = 0; });
    loadStep([this] { LocalConnectSetup->setTitle(QStringLiteral("Connect &Settings")); });
    loadStep([this] {
        const QString dir = program::folder();
        CMDialog1.InitDir = dir;
        // The separator check keeps the name from getting a doubled or missing slash, whichever
        // way the folder ends.
        CMDialog1.FileName = dir.endsWith(QLatin1Char('/')) ? dir + QStringLiteral("SETTINGS.TXT")
                                                             : dir + QStringLiteral("/SETTINGS.TXT");
    });
    // 11.-13. Factory defaults, then the working settings (or, when there are
    // none, the shipped factory file), made legal.
    loadStep([] { InitSettings(); });
    loadStep([] {
        const QString working = QString::fromLatin1(kWorkingSettingsFile);
        // Opening the file only tests whether it can be read. A working file that exists but will
        // not open sends the load to the factory file instead.
        QFile probe(working);
        if (probe.open(QIODevice::ReadOnly)) {
            probe.close();
            ReadSetupFile(working, 1);
        } else {
            ReadSetupFile(program::factoryDefaultsPath(), 1);
        }
    });
    // Clamped after the read, whichever file it came from, so the menu indexes used in step 14
    // come from clamped settings.
    loadStep([] { ClampSetupSettings(); });
    // 14. Check marks of the port and speed; an index outside the menu fails
    // its own step only.
    loadStep([this] {
        // The baud and port items share no action group, so every item in the set is unchecked
        // before the stored one is checked.
        for (int i = 0; i <= 3; ++i)
            BaudSelect(i)->setChecked(false);
    });
    loadStep([this] { BaudSelect(Settings.LocalBaudIndex)->setChecked(true); });
    loadStep([this] {
        for (int i = 1; i <= 9; ++i)
            ComSelect(i)->setChecked(false);
    });
    loadStep([this] { ComSelect(Settings.LocalPortIndex)->setChecked(true); });
    // 15. Connect; this applies and sends the DSP setup, which rebuilds the
    // window, and starts the poll timer, whether the unit answers or not.
    loadStep([] { connectAtStartUp(); });
    // 16. The unit's front panel may own the input levels.
    loadStep([this] {
        // When the front panel owns the levels, the two shown level sliders and their zero buttons
        // are disabled and their gain labels hidden; channels 2 and 3 are left hidden by the
        // layout.
        const bool panelOwnsLevels = Settings.PanelLevelControlsEnabled != 0;
        PanelEnableCom->setChecked(panelOwnsLevels);
        PanelHeadphoneEnableCom->setChecked(Settings.PanelHeadphoneEnabled != 0);
        for (int i = 0; i <= 1; ++i) {
            LevelSlider(i)->setEnabled(!panelOwnsLevels);
            ZeroLevel(i)->setEnabled(!panelOwnsLevels);
            GainLabel(i)->setVisible(!panelOwnsLevels);
        }
    });
    // 17.-19.
    loadStep([] { ui::Windows::unload("VELQStart"); });
    // Runs after the connect in step 15.
    loadStep([this] { fitToScreen(screenSizeTwips()); });
    // The last step of the load.
    loadStep([] { Settings.SettingsLoading = 0; });
}

void RavazaControl::showMainCaption(const QString& caption)
{
    // Replaces the whole title, including the program title that ArrangeMainWindow put in front.
    setWindowTitle(caption);
}

void RavazaControl::linkIndicatorsChanged()
{
    // The two menu checks copy LinkIndicators as they are, with no rule of their own linking the
    // two.
    ConnectCom->setChecked(LinkIndicators.ConnectComChecked);
    DisconnectCom->setChecked(LinkIndicators.DisconnectComChecked);
}

void RavazaControl::unitSampleRateModeChanged()
{
    // A change of the unit's sample-rate mode re-applies the DSP setup, with argument 0.
    ApplyDSPSetup(0);
}

int32_t RavazaControl::pollIntervalMilliseconds() const
{
    // Reads the bargraph timer's interval, 50 ms as the constructor sets it.
    return BargraphTimer->interval();
}

void RavazaControl::Form_Unload(bool& cancel)
{
    (void)cancel;  // the main window always closes
    // Each step runs even when the one before failed: the program ends in any case.
    loadStep([this] { BargraphTimer->stop(); });
    loadStep([] { DisconnectVELQ(); });
    // A failed write is not reported.
    loadStep([] { WriteSetupFile(QString::fromLatin1(kWorkingSettingsFile), 0); });
    // The other windows vanish without their closing steps; no timer fires again.
    IconTimer->stop();
    ui::Windows::shutDown();
    QCoreApplication::quit();
}

void RavazaControl::ExitCom_Click()
{
    // Form_Unload ignores the flag, so Exit always ends the program.
    bool cancel = false;
    Form_Unload(cancel);
}
