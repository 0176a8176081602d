#include "link/link_indicators.h"

#include "core/errors.h"
#include "link/main_window_link.h"

#include <string>

void setConnectionStatus(const QString& code)
{
    LinkIndicators.IconTimerTag = code;
}

void setConnectMenuChecks(bool linkUp)
{
    LinkIndicators.ConnectComChecked = linkUp;
    LinkIndicators.DisconnectComChecked = !linkUp;
    if (MainWindowLink* main = mainWindowForLink())
        main->linkIndicatorsChanged();
}

QString ComSelectCaption(int16_t index)
{
    if (index < 1 || index > 9)
        throw core::SubscriptError("no ComSelect item " + std::to_string(index));
    return QStringLiteral("COM") + QString::number(index);
}
