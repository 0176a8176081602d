#include "link/display_windows.h"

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
