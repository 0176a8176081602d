// The main window. Loading it is the whole start-up of the control panel
// (factory defaults, working settings, connect); unloading it, by its close box
// or File > Exit, is the whole shut-down (stop polling, disconnect, save the
// working settings, end). In between it keeps no state of its own: every
// caption, check mark, selection and enabled state of its stage, equalizer and
// processor controls is derived from the settings by ConfigRavazaControl.
//
// Controls carry their names and sit where the layout puts them, in twips
// inside their frame or the client area. Control arrays are indexed as the
// panel's procedures index them (StageFrame(1..8), BWButton(0..5) ...).
// Handlers of controls that the connection, poll, DSP-setup, switch and menu
// modules own are connected by those modules; until then the controls are
// shown and do nothing.
#ifndef PANEL_MAIN_RAVAZA_CONTROL_H
#define PANEL_MAIN_RAVAZA_CONTROL_H

#include "core/tables.h"
#include "link/main_window_link.h"
#include "main/main_window_controls.h"
#include "settings/main_window.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/picture.h"

#include <QSize>
#include <QString>
#include <QTimer>

#include <cstdint>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

// A level meter box. The meters draw their segments in a vertical user scale
// of ScaleHeight units over the box's inner height (the segments are sized for
// 3435 units, the inner height of the box as designed).
class MeterBox : public ui::Picture {
    Q_OBJECT
public:
    // Every poll tick draws the whole bar; it repaints only when the bar changed.
    explicit MeterBox(QWidget* parent = nullptr) : ui::Picture(parent) { setRepaintsOnlyChanges(true); }
    double ScaleHeight = kDesignScaleHeight;

    static constexpr double kDesignScaleHeight = 3435;
    static constexpr int kDesignHeight = 3495;  // twips, border included
};

// The common dialog's file settings (file name and folder the report-to-file
// commands start from).
struct CommonDialogState {
    QString InitDir;
    QString FileName;
};

class RavazaControl : public ui::Form, public MainCaptionDisplay, public MainWindowLink, public MainWindowControls {
    Q_OBJECT
public:
    static constexpr const char* kFormName = kMainWindowName;

    RavazaControl();
    ~RavazaControl() override;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // What the setup-file reader and the processor link tell the main window.
    void showMainCaption(const QString& caption) override;
    void linkIndicatorsChanged() override;
    void unitSampleRateModeChanged() override;
    int32_t pollIntervalMilliseconds() const override;
    // File > Exit: the same as closing the window, asking nothing.
    void ExitCom_Click();

    // The handlers of the window's controls. Each is defined in the module
    // that owns its control and connected there (index: the control's index
    // in its array).

    // main/setup_file_menu.cpp: File > Save Setup File, File > Open Setup File.
    void StoreCom_Click();
    void RecallCom_Click();

    // main/file_menus.cpp. New: a new setup from the factory defaults file,
    // after the operator's Yes.
    void NewCom_Click();
    void DescriptCom_Click();
    void PrinterPrintCom_Click();
    void FilePrintCom_Click();
    void AppendFilePrintCom_Click();
    void PrintScreenCom_Click();
    void HelpPrintScreenCom_Click();
    void HelpContentsCom_Click();
    void FastStartCom_Click();
    void AboutCom_Click();

    // main/connection.cpp. IconTimer_Timer is the 250 ms step of the status
    // picture: in code "1" the five connection frames in turn, the label
    // written with the first; in code "2" the still no-port picture. Port item
    // 1..9 (an index outside is taken as the nearer end) and speed item 0..3:
    // while the link is up each asks first; Cancel changes nothing, OK closes
    // the link. Either then stores the choice and moves the check mark.
    void IconTimer_Timer();
    void ConnectCom_Click();
    void DisconnectCom_Click();
    void ComSelect_Click(int16_t index);
    void BaudSelect_Click(int16_t index);

    // main/poll_step.cpp: the tick of BargraphTimer (see poll_step.h).
    void BargraphTimer_Timer();

    // main/view_menus.cpp. ViewDisplayCom index 1 coefficient display, 2
    // spectrum analyzer, 3 displays off; LevelSlider and ZeroLevel index 0..3
    // for inputs 1..4.
    void ViewDisplayCom_Click(int16_t index);
    void Command1_Click();  // "&Spectrum Analyzer"
    void Command2_Click();  // "Co&efficient Display"
    void PanelEnableCom_Click();
    void LevelSlider_Change(int16_t index);
    void LevelSlider_Scroll(int16_t index);
    void ZeroLevel_Click(int16_t index);

    // main/aux_memory.cpp: memory index 0..9, a fresh AuxCtl shown modal.
    void MemorySelect_Click(int16_t index);

    // main/dsp_controls.cpp. Stage index 1..4, equalizer index 1..2.
    void BWButton_Click(int16_t index);
    void ConfigButton_Click(int16_t index);
    void StageButton_Click(int16_t index);
    // Settings > DSP Settings: the DSP Settings dialog (DSPSetup), modal.
    void DSPChangeCom_Click();
    void StageSelectButton_Click(int16_t index);
    void FilterCombo_Click(int16_t index);
    void StageControlButton_Click(int16_t index);
    void EqualizerSelectButton_Click(int16_t index);
    void EQCombo_Click(int16_t index);
    void EqualizerControlButton_Click(int16_t index);

    // main/stage_switches.cpp. Stage 1..4, equalizer 1..2.
    void FilterOutButton_Click(int16_t stage);
    void EqInOutButton_Click(int16_t eq);
    void InputHPFButton_Click();
    void OutputHPFButton_Click();
    void LimiterButton_Click();
    void AGCButton_Click();
    void ProcessBypassButton_Click();
    void FreezeButton_Click(int16_t stage);
    void AdaptFreezeButton_Click();
    void StageClear_Click(int16_t stage);
    // Clears every stage of an adaptive type (2CH or 1CH Adaptive), whatever
    // the stage count.
    void FilterClearButton_Click();
    // The signal-path dialogs: AGCSetup and LimiterSetup loaded afresh, the
    // two high-pass dialogs (IHPFSetup, OHPFSetup) shown as they stand.
    void AGCSetupButton_Click();
    void LimiterSetupButton_Click();
    void Command22_Click();
    void Command23_Click();
    // The path-delay dialog (PathCorrection) as it stands, the headphone
    // dialog (HeadphoneControl) loaded afresh.
    void Command20_Click();
    void Command21_Click();
    // Settings > Enable Panel Headphone Controls: flips the headphone
    // dialog's "Enable Panel Controls" box (the dialog loaded hidden when it
    // is not loaded, and left loaded), then runs the box's handler once more.
    void PanelHeadphoneEnableCom_Click();

    // Brings every control in line with the settings after they changed
    // wholesale, and lets each control window of the present stage and
    // equalizer types re-read its settings (loaded hidden, unloaded again).
    void ConfigRavazaControl();
    // Shows or hides a stage's "Clear" and "Freeze" buttons and shapes its
    // In/Out button by the stage's filter type. stage is 1..4.
    void ConfigureFilterStageButtons(const int16_t& stage);
    // Back to the state without a live display (the analyzer's Close).
    void RestoreRavazaControl();

    // What the other windows ask of the main window (main/main_window_controls.h).
    QString switchCaption(SignalSwitch which, int16_t index = 0) const override;
    bool switchEnabled(SignalSwitch which, int16_t index = 0) const override;
    bool switchReadsOut(SignalSwitch which, int16_t index = 0) const override;
    void pressSwitch(SignalSwitch which, int16_t index = 0) override;
    void captionFreezeButton(int16_t stage, const QString& caption) override;
    void checkPanelHeadphoneControl(bool checked) override;
    void pressOption(OptionButtons which, int index) override;
    QString optionCaption(OptionButtons which, int index) const override;
    void takeFocus() override;
    void restoreAfterLiveDisplay() override;
    double meterHeightTwips() const override;
    double meterScaleHeight() const override;
    QString stageFrameCaption(int16_t stage) const override;
    bool stageFrameHidden(int16_t stage) const override;
    QString stageTypeText(int16_t stage) const override;
    QString equalizerFrameCaption(int16_t equalizer) const override;
    bool equalizerFrameHidden(int16_t equalizer) const override;
    QString equalizerTypeText(int16_t equalizer) const override;
    QString gainLabelText(int input) const override;

    // The first steps of the load, up to the layout: flags cleared, status
    // code, type names into the combos, the layout. Tests that need the
    // window's controls without a start-up run only these.
    void prepareWindow();

    // Outer size of the window in twips, as the layout and the fit to the
    // screen see it (title bar, menu bar and borders included).
    QSize outerSizeTwips() const { return outerTwips_; }
    // Sets the outer size: the client area grows or shrinks with it.
    void setOuterSizeTwips(const QSize& twips);
    // Start-up's last placement steps, for a screen of the given size in twips.
    QPoint centredPositionTwips(const QSize& screenTwips) const;
    void fitToScreen(const QSize& screenTwips);

    // Menu bar.
    QMenuBar* MenuBar = nullptr;
    QMenu* FileCom = nullptr;
    QAction* NewCom = nullptr;
    QAction* StoreCom = nullptr;
    QAction* RecallCom = nullptr;
    QAction* DescriptCom = nullptr;
    QAction* ExitCom = nullptr;
    QMenu* SettingsCom = nullptr;
    QAction* ConnectCom = nullptr;
    QAction* DisconnectCom = nullptr;
    QAction* seperator1 = nullptr;
    QMenu* LocalConnectSetup = nullptr;
    QMenu* ComPortCom = nullptr;
    core::Table<QAction*, 1, 9> ComSelect;
    QMenu* BaudRateCom = nullptr;
    core::Table<QAction*, 0, 3> BaudSelect;
    QAction* DSPChangeCom = nullptr;
    QAction* seperator3 = nullptr;
    QAction* PanelEnableCom = nullptr;
    QAction* PanelHeadphoneEnableCom = nullptr;
    QMenu* ViewCom = nullptr;
    core::Table<QAction*, 1, 3> ViewDisplayCom;
    QMenu* StandAloneCom = nullptr;
    core::Table<QAction*, 0, 9> MemorySelect;
    QMenu* ReportGeneratorCom = nullptr;
    QAction* PrinterPrintCom = nullptr;
    QAction* FilePrintCom = nullptr;
    QAction* AppendFilePrintCom = nullptr;
    QAction* PrintScreenCom = nullptr;
    QMenu* HelpCom = nullptr;
    QAction* HelpContentsCom = nullptr;
    QAction* FastStartCom = nullptr;
    QAction* HelpPrintScreenCom = nullptr;
    QAction* AboutCom = nullptr;

    // The client area below the menu bar; every control sits in it.
    QWidget* Client = nullptr;

    // Input levels.
    QGroupBox* InputFrame = nullptr;
    QLabel* LeftInLabel = nullptr;
    QLabel* RightInLabel = nullptr;
    QLabel* LRefInLabel = nullptr;
    QLabel* RRefInLabel = nullptr;
    MeterBox* Bargraph1 = nullptr;
    MeterBox* Bargraph2 = nullptr;
    MeterBox* Bargraph5 = nullptr;
    MeterBox* Bargraph6 = nullptr;
    core::Table<QLabel*, 0, 14> LeftBarGraphLabel;
    core::Table<QLabel*, 0, 14> MiddleBarGraphLabel;
    core::Table<QLabel*, 0, 14> RightBarGraphLabel;
    core::Table<QLabel*, 0, 3> GainLabel;
    core::Table<ui::ScrollBar*, 0, 3> LevelSlider;
    core::Table<QPushButton*, 0, 3> ZeroLevel;
    QPushButton* LimiterButton = nullptr;
    QPushButton* LimiterSetupButton = nullptr;
    QPushButton* InputHPFButton = nullptr;
    QPushButton* Command22 = nullptr;

    // DSP setup.
    QGroupBox* BandwidthFrame = nullptr;
    ui::OptionGroup BWButton;      // 0..5
    QGroupBox* ConfigFrame = nullptr;
    ui::OptionGroup ConfigButton;  // 0..2
    QGroupBox* DSPStageFrame = nullptr;
    ui::OptionGroup StageButton;   // 0..7; button i stands for i + 1 filter stages
    QLabel* OversizeIndicator = nullptr;

    // Filter stages 1..8 (5..8 are never shown) and equalizers 1..2.
    core::Table<QGroupBox*, 1, 8> StageFrame;
    core::Table<QComboBox*, 1, 8> FilterCombo;
    core::Table<QPushButton*, 1, 8> StageSelectButton;
    core::Table<QPushButton*, 1, 8> StageControlButton;
    core::Table<QPushButton*, 1, 8> FilterOutButton;
    core::Table<QPushButton*, 1, 8> FreezeButton;
    core::Table<QPushButton*, 1, 8> StageClear;
    core::Table<QGroupBox*, 1, 2> EqFrame;
    core::Table<QComboBox*, 1, 2> EQCombo;
    core::Table<QPushButton*, 1, 2> EqualizerSelectButton;
    core::Table<QPushButton*, 1, 2> EqualizerControlButton;
    core::Table<QPushButton*, 1, 2> EqInOutButton;

    // Processor and display buttons.
    QPushButton* FilterClearButton = nullptr;
    QPushButton* AdaptFreezeButton = nullptr;
    QPushButton* ProcessBypassButton = nullptr;
    QPushButton* Command2 = nullptr;  // coefficient display
    QPushButton* Command1 = nullptr;  // spectrum analyzer
    QPushButton* Command20 = nullptr; // path delays
    QPushButton* Command21 = nullptr; // headphones

    // Status and identity.
    ui::Picture* InfoPicture = nullptr;
    QLabel* InfoLabel = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LegalNoticeLabel = nullptr;

    // Output levels.
    QGroupBox* OutputFrame = nullptr;
    QLabel* LeftOutLabel = nullptr;
    QLabel* RightOutLabel = nullptr;
    MeterBox* Bargraph3 = nullptr;
    MeterBox* Bargraph4 = nullptr;
    core::Table<QLabel*, 0, 14> OutputBarGraphLabel;
    QPushButton* OutputHPFButton = nullptr;
    QPushButton* Command23 = nullptr;
    QPushButton* AGCButton = nullptr;
    QPushButton* AGCSetupButton = nullptr;

    // Invisible controls. The connection status code (the status timer's tag)
    // is kept by the link, see link/link_indicators.h.
    QTimer* IconTimer = nullptr;      // 250 ms, status picture
    QTimer* BargraphTimer = nullptr;  // 50 ms, poll step
    CommonDialogState CMDialog1;

private:
    void createMenus();
    void createInputGroup();
    void createDspSetupGroups();
    void createStageGroups();
    void createButtonsAndStatus();
    void createOutputGroup();
    void ArrangeMainWindow();
    void applyOuterSize();

    QSize outerTwips_;
};

#endif
