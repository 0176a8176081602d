// Stand-ins for the windows that lower layers reach through an interface (the
// main window for the setup-file reader and the link, the spectral inverse
// window for the poll step): each registers itself under the real window's
// name and loads, so the code under test finds it as it would find the window;
// it goes again, unregistered, with the stand-in object. Header only: the
// stand-ins need no meta-object of their own (they are found by interface).
#ifndef TESTS_PANEL_SUPPORT_INTERFACE_STAND_INS_H
#define TESTS_PANEL_SUPPORT_INTERFACE_STAND_INS_H

#include "link/main_window_link.h"
#include "link/sif_window.h"
#include "settings/main_window.h"
#include "ui/form.h"

#include <QColor>
#include <QString>

#include <functional>
#include <string>

// Registers `Window` under `name` for as long as it lives, with the window
// loaded; the window's callbacks are set through window().
template <class Window>
class RegisteredStandIn {
public:
    explicit RegisteredStandIn(const char* name) : name_(name)
    {
        ui::Windows::unload(name_);
        ui::Windows::registerWindow(name_, [] { return new Window; });
        window_ = dynamic_cast<Window*>(ui::Windows::load(name_));
    }
    ~RegisteredStandIn()
    {
        ui::Windows::unregisterWindow(name_);
        delete ui::Windows::find(name_);
    }
    RegisteredStandIn(const RegisteredStandIn&) = delete;
    RegisteredStandIn& operator=(const RegisteredStandIn&) = delete;

    Window& window() { return *window_; }
    Window* operator->() { return window_; }

private:
    std::string name_;
    Window* window_ = nullptr;
};

// The main window as the setup-file reader and the link see it.
class MainWindowInterfacesStandIn : public ui::Form, public MainCaptionDisplay, public MainWindowLink {
public:
    MainWindowInterfacesStandIn() : ui::Form(kMainWindowName) {}

    void showMainCaption(const QString& caption) override
    {
        if (onCaption)
            onCaption(caption);
    }
    void linkIndicatorsChanged() override
    {
        if (onLinkIndicators)
            onLinkIndicators();
    }
    void unitSampleRateModeChanged() override
    {
        if (onSampleRateModeChange)
            onSampleRateModeChange();
    }
    int32_t pollIntervalMilliseconds() const override { return pollInterval; }

    std::function<void(const QString&)> onCaption;
    std::function<void()> onLinkIndicators;
    std::function<void()> onSampleRateModeChange;
    int32_t pollInterval = kDefaultPollIntervalMilliseconds;
};

struct MainWindowStandIn : RegisteredStandIn<MainWindowInterfacesStandIn> {
    MainWindowStandIn() : RegisteredStandIn(kMainWindowName) {}
};

// The spectral inverse window as the poll step and the link see it.
class SifWindowInterfaceStandIn : public ui::Form, public SifSpectrumWindow {
public:
    SifWindowInterfaceStandIn() : ui::Form(kSifWindowName) {}

    void DrawSIFSpectrumGrid() override
    {
        if (onGrid)
            onGrid();
    }
    void UpdateSIFLabels() override
    {
        if (onLabels)
            onLabels();
    }
    void SpectrumDisplayLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const QColor& color) override
    {
        if (onLine)
            onLine(x1, y1, x2, y2, color);
    }
    void sifLabelsChanged() override
    {
        if (onLabelsChanged)
            onLabelsChanged();
    }

    std::function<void()> onGrid;
    std::function<void()> onLabels;
    std::function<void(int16_t, int16_t, int16_t, int16_t, const QColor&)> onLine;
    std::function<void()> onLabelsChanged;
};

struct SifWindowStandIn : RegisteredStandIn<SifWindowInterfaceStandIn> {
    SifWindowStandIn() : RegisteredStandIn(kSifWindowName) {}
};

#endif
