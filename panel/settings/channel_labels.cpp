#include "settings/channel_labels.h"

#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <array>

namespace {

enum Configuration { Mono = 0, StereoLinked = 1, StereoIndependent = 2 };

void setCaptions(std::initializer_list<QLabel*> labels, std::initializer_list<const char*> captions)
{
    auto caption = captions.begin();
    for (QLabel* label : labels)
        label->setText(QLatin1String(*caption++));
}

void labelMainWindow(RavazaControl& w, int configuration, int stages)
{
    w.EqFrame(1)->setVisible(true);
    w.EqFrame(2)->setVisible(configuration == StereoIndependent);
    switch (configuration) {
    case StereoLinked:
        w.EqFrame(1)->setTitle(QStringLiteral("Left/Right EQ"));
        w.EqFrame(2)->setTitle(QStringLiteral("Not Available"));
        break;
    case StereoIndependent:
        w.EqFrame(1)->setTitle(QStringLiteral("Left Equalizer"));
        w.EqFrame(2)->setTitle(QStringLiteral("Right Equalizer"));
        break;
    default:
        w.EqFrame(1)->setTitle(QStringLiteral("Equalizer"));
        w.EqFrame(2)->setTitle(QStringLiteral("Not Available"));
        break;
    }

    // In stereo independent frames 3 and 4 are the right channel's first and
    // second stages.
    for (int n = 1; n <= 4; ++n) {
        const int channelStage = configuration == StereoIndependent && n > 2 ? n - 2 : n;
        w.StageFrame(n)->setVisible(channelStage <= stages);
    }
    static const std::array<const char*, 4> independent = {"Left Filter 1", "Left Filter 2", "Right Filter 1",
                                                            "Right Filter 2"};
    for (int n = 1; n <= 4; ++n) {
        QString caption;
        if (configuration == StereoLinked)
            caption = QStringLiteral("Left/Right Filt %1").arg(n);
        else if (configuration == StereoIndependent)
            caption = QLatin1String(independent[static_cast<std::size_t>(n - 1)]);
        else
            caption = QStringLiteral("Filter %1").arg(n);
        w.StageFrame(n)->setTitle(caption);
    }
    // Frames 5..8 are never shown; stereo independent leaves their captions.
    for (int n = 5; n <= 8; ++n) {
        if (configuration == Mono)
            w.StageFrame(n)->setTitle(QStringLiteral("Filter %1").arg(n));
        else if (configuration == StereoLinked)
            w.StageFrame(n)->setTitle(QStringLiteral("Not Available"));
    }

    if (configuration == Mono) {
        setCaptions({w.LeftInLabel, w.RightInLabel, w.LRefInLabel, w.RRefInLabel}, {"Pri", "Ref", "Ref2", "Ref3"});
        setCaptions({w.LeftOutLabel, w.RightOutLabel}, {"Out", " "});
    } else {
        setCaptions({w.LeftInLabel, w.RightInLabel, w.LRefInLabel, w.RRefInLabel}, {"Left", "Right", "LRef", "RRef"});
        setCaptions({w.LeftOutLabel, w.RightOutLabel}, {"Left", "Right"});
    }
    w.Bargraph4->setVisible(configuration != Mono);
}

void labelCoefDisplay(CoefDisplayLabelling& display, int configuration, int stages)
{
    ui::OptionGroup& options = display.FilterSelectControl();
    if (configuration == Mono) {
        for (int i = 0; i <= 3; ++i)
            options.button(i)->setVisible(i < stages);
        for (int i = 0; i <= 7; ++i)
            options.button(i)->setText(QStringLiteral("Filter %1").arg(i + 1));
        return;
    }
    // Options 0 and 1 are the left stages, 2 and 3 their right partners.
    for (int s = 1; s <= 2; ++s) {
        options.button(s - 1)->setVisible(s <= stages);
        options.button(s + 1)->setVisible(s <= stages);
    }
    static const std::array<const char*, 4> captions = {"Left Filter 1", "Left Filter 2", "Right Filter 1",
                                                        "Right Filter 2"};
    for (int i = 0; i <= 3; ++i)
        options.button(i)->setText(QLatin1String(captions[static_cast<std::size_t>(i)]));
}

} // namespace

CoefDisplayLabelling* coefDisplayForLabelling()
{
    return dynamic_cast<CoefDisplayLabelling*>(ui::Windows::load(kCoefDisplayWindow));
}

AnalyzerLabelling* analyzerForLabelling()
{
    return dynamic_cast<AnalyzerLabelling*>(ui::Windows::load(kAnalyzerWindow));
}

void LabelChannelControls()
{
    // Both displays start over for the new configuration first.
    if (AnalyzerLabelling* analyzer = analyzerForLabelling())
        analyzer->pressMarkerInitButton();
    CoefDisplayLabelling* display = coefDisplayForLabelling();
    if (display != nullptr)
        display->pressDisplayInit();

    const int configuration = Settings.ChannelConfiguration;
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
    const int option = Panel.CurrentStage - 1;
    if (options.selected() == option)
        return;
    options.clearAll();
    options.select(option);
    display->repaintDisplay();
}
