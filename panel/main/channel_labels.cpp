/*
 * Brings the per-stage controls in line with the channel configuration and stage count.
 * LabelChannelControls first re-initialises the analyzer and the coefficient display, then
 * relabels the display's filter options and the main window's frames and meter labels. It skips
 * any window that is not present. ShowStageInCoefDisplay selects the display option of the active
 * stage.
 */
#include "main/channel_labels.h"

#include "link/display_windows.h"
#include "main/ravaza_control.h"
#include "settings/channel_labels.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Pairs labels with captions in order, so captions needs at least as many entries as labels.
void setCaptions(std::initializer_list<QLabel*> labels, std::initializer_list<const char*> captions)
{
    auto caption = captions.begin();
    for (QLabel* label : labels)
        label->setText(QLatin1String(*caption++));
}

void labelMainWindow(RavazaControl& w, int16_t configuration, int stages)
{
    // Frame 1 is always shown. Frame 2 is shown only in stereo independent.
    w.EqFrame(1)->setVisible(true);
    w.EqFrame(2)->setVisible(configuration == kStereoIndependent);
    for (int n = 1; n <= 2; ++n)
        w.EqFrame(n)->setTitle(equalizerFrameCaption(n, configuration));

    // In stereo independent frames 3 and 4 are the right channel's first and
    // second stages.
    for (int n = 1; n <= 4; ++n) {
        // For example, in stereo independent with one stage, frames 1 and 3 map to stage 1 and
        // show, while frames 2 and 4 map to stage 2 and hide.
        const int channelStage = configuration == kStereoIndependent && n > 2 ? n - 2 : n;
        w.StageFrame(n)->setVisible(channelStage <= stages);
        w.StageFrame(n)->setTitle(stageFrameCaption(n, configuration));
    }
    // Frames 5..8 are never shown; stereo independent leaves their captions.
    if (configuration != kStereoIndependent) {
        for (int n = 5; n <= 8; ++n)
            w.StageFrame(n)->setTitle(stageFrameCaption(n, configuration));
    }

    // In mono the inputs are named primary and references, and the right output label is left
    // blank. The fourth bargraph shows only when the configuration is not mono.
    if (configuration == kMono) {
        setCaptions({w.LeftInLabel, w.RightInLabel, w.LRefInLabel, w.RRefInLabel}, {"Pri", "Ref", "Ref2", "Ref3"});
        setCaptions({w.LeftOutLabel, w.RightOutLabel}, {"Out", " "});
    } else {
        setCaptions({w.LeftInLabel, w.RightInLabel, w.LRefInLabel, w.RRefInLabel}, {"Left", "Right", "LRef", "RRef"});
        setCaptions({w.LeftOutLabel, w.RightOutLabel}, {"Left", "Right"});
    }
    w.Bargraph4->setVisible(configuration != kMono);
}

void labelCoefDisplay(CoefDisplayLabelling& display, int16_t configuration, int stages)
{
    ui::OptionGroup& options = display.FilterSelectControl();
    if (configuration == kMono) {
        // In mono with two stages, options 0 and 1 show and 2 and 3 hide. Options 4..7 keep their
        // visibility but get new captions.
        for (int i = 0; i <= 3; ++i)
            options.button(i)->setVisible(i < stages);
        for (int i = 0; i <= 7; ++i)
            options.button(i)->setText(coefDisplayOptionCaption(i, configuration));
        return;
    }
    // Options 0 and 1 are the left stages, 2 and 3 their right partners.
    for (int s = 1; s <= 2; ++s) {
        // With one stage, options 0 and 2 show and options 1 and 3 hide.
        options.button(s - 1)->setVisible(s <= stages);
        options.button(s + 1)->setVisible(s <= stages);
    }
    // Only options 0..3 are recaptioned outside mono.
    for (int i = 0; i <= 3; ++i)
        options.button(i)->setText(coefDisplayOptionCaption(i, configuration));
}

} // namespace

void LabelChannelControls()
{
    // Both displays start over for the new configuration first.
    if (AnalyzerLabelling* analyzer = analyzerForLabelling())
        analyzer->pressMarkerInitButton();
    CoefDisplayLabelling* display = coefDisplayForLabelling();
    if (display != nullptr)
        display->pressDisplayInit();

    const int16_t configuration = Settings.ChannelConfiguration;
    const int stages = Settings.DspStageCount;
    if (display != nullptr)
        labelCoefDisplay(*display, configuration, stages);
    // Gone once the program shuts down.
    if (RavazaControl* main = ui::Windows::loadAs<RavazaControl>())
        labelMainWindow(*main, configuration, stages);
}

void ShowStageInCoefDisplay()
{
    CoefDisplayLabelling* display = coefDisplayForLabelling();
    if (display == nullptr)
        return;
    ui::OptionGroup& options = display->FilterSelectControl();
    // CurrentStage counts from 1 and the options from 0, so stage 3 selects option 2.
    const int option = Panel.CurrentStage - 1;
    // Returning here avoids a repaint when the stage is already shown.
    if (options.selected() == option)
        return;
    // Clearing all options first leaves exactly the new one selected.
    options.clearAll();
    options.select(option);
    display->repaintDisplay();
}
