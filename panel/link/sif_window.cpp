/*
 * Reaches the CtlSIF window through the window registry, either loading it or only finding it if
 * already loaded.
 */
#include "link/sif_window.h"

#include "ui/form.h"

SifSpectrumWindow* sifWindowForDrawing()
{
    return ui::Windows::loadInterface<SifSpectrumWindow>(kSifWindowName);
}

SifSpectrumWindow* loadedSifWindow()
{
    return ui::Windows::findInterface<SifSpectrumWindow>(kSifWindowName);
}
