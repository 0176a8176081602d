// The two live display windows as the lower layers reach them: by name through
// the window registry, through the small interfaces each display implements.
// While a display is not registered (not built into the program), the lookups
// give nullptr and the callers leave that display alone.
#ifndef PANEL_LINK_DISPLAY_WINDOWS_H
#define PANEL_LINK_DISPLAY_WINDOWS_H

#include <QString>

namespace ui {
class OptionGroup;
}

// What the labelling needs of the coefficient display window (CoefDisp); the
// display window implements it. Option i of FilterSelectControl (0..7) stands
// for stage i + 1.
class CoefDisplayLabelling {
public:
    virtual ~CoefDisplayLabelling() = default;
    // The hidden "Display Init" button: selects option 0 and rebuilds.
    virtual void pressDisplayInit() = 0;
    virtual ui::OptionGroup& FilterSelectControl() = 0;
    // Redraws the display at once.
    virtual void repaintDisplay() = 0;
};

// What the labelling needs of the spectrum analyzer window (SpecDisp).
class AnalyzerLabelling {
public:
    virtual ~AnalyzerLabelling() = default;
    // The hidden marker-init button: re-initialises the signal lists and the
    // averager for the present configuration and stage count.
    virtual void pressMarkerInitButton() = 0;
};

// What the spectral inverse filter window needs of the spectrum analyzer
// window when it gives the analyzer back at its unload.
class AnalyzerHandBack {
public:
    virtual ~AnalyzerHandBack() = default;
    // Erases the analyzer's picture; its next timer ticks redraw it.
    virtual void clearPicture() = 0;
    // Shows the averager's run state (AnalyzerRunFlag) on its Run/Freeze
    // button again.
    virtual void showRunState() = 0;
};

inline constexpr char kCoefDisplayWindow[] = "CoefDisp";
inline constexpr char kAnalyzerWindow[] = "SpecDisp";

// The display windows, loaded hidden when they are not loaded; nullptr while
// no such window is registered.
CoefDisplayLabelling* coefDisplayForLabelling();
AnalyzerLabelling* analyzerForLabelling();
// The spectrum analyzer only when it is loaded; nullptr otherwise.
AnalyzerHandBack* loadedAnalyzerForHandBack();

// The averager's Run/Freeze button, in the analyzer and in the spectral
// inverse filter window: a press flips AnalyzerRunFlag between running (1)
// and frozen (0); the caption names the state it is in.
void toggleAnalyzerRun();
QString analyzerRunCaption();

#endif
