/*
 * Looks up the coefficient display and spectrum analyzer windows through the window registry and
 * casts them to the interfaces the link layer uses. The analyzer's Run/Freeze state is kept in
 * Settings.AnalyzerRunFlag.
 */
#include "link/display_windows.h"

#include "settings/settings.h"
#include "ui/form.h"

CoefDisplayLabelling* coefDisplayForLabelling()
{
    return dynamic_cast<CoefDisplayLabelling*>(ui::Windows::load(kCoefDisplayWindow));
}

AnalyzerLabelling* analyzerForLabelling()
{
    return dynamic_cast<AnalyzerLabelling*>(ui::Windows::load(kAnalyzerWindow));
}

AnalyzerHandBack* loadedAnalyzerForHandBack()
{
    return ui::Windows::findInterface<AnalyzerHandBack>(kAnalyzerWindow);
}

void toggleAnalyzerRun()
{
    Settings.AnalyzerRunFlag = Settings.AnalyzerRunFlag == 1 ? int16_t{0} : int16_t{1};
}

QString analyzerRunCaption()
{
    return Settings.AnalyzerRunFlag == 1 ? QStringLiteral("Run") : QStringLiteral("Freeze");
}
