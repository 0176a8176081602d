/*
 * Writes the link's indicators into the global LinkIndicators and calls one replaceable hook only
 * when the check marks change; a new status code calls no hook.
 */
#include "link/link_indicators.h"

#include "core/errors.h"
#include "core/process_state.h"

#include <string>
#include <utility>

namespace {
LinkIndicatorsChanged changedHook;
const core::ResetRegistration changedHookReset{"link indicators hook", [] { changedHook = nullptr; }};
} // namespace

void setConnectionStatus(const QString& code)
{
    LinkIndicators.IconTimerTag = code;
}

void setConnectMenuChecks(bool linkUp)
{
    LinkIndicators.ConnectComChecked = linkUp;
    LinkIndicators.DisconnectComChecked = !linkUp;
    if (changedHook)
        changedHook();
}

LinkIndicatorsChanged setLinkIndicatorsHook(LinkIndicatorsChanged hook)
{
    // Returns the hook it replaces, so a caller can put that hook back later.
    return std::exchange(changedHook, std::move(hook));
}

QString ComSelectCaption(int16_t index)
{
    if (index < 1 || index > 9)
        throw core::SubscriptError("no ComSelect item " + std::to_string(index));
    return QStringLiteral("COM") + QString::number(index);
}
