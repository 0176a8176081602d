/*
 * Keeps the process-wide list of stage and equalizer window identities, keyed by form name, along
 * with the helper that writes one report line. Registering a name that is already present replaces
 * that entry in place, so order follows first registration, and lookups by type return the first
 * identity whose kind and code both match.
 */
#include "filters/window_identity.h"

#include <algorithm>
#include <string_view>

namespace {

std::vector<WindowIdentity>& identities()
{
    // Built on first use, so registration that runs during static initialisation still finds the
    // list in place.
    static std::vector<WindowIdentity> registered;
    return registered;
}

} // namespace

void AddReportLine(const QString& text, QString& report, int16_t indent)
{
    // A negative indent adds no blanks.
    report += QString(std::max<int>(indent, 0), QLatin1Char(' '));
    report += text;
    report += QLatin1Char('\r');
}

void registerWindowIdentity(const WindowIdentity& identity)
{
    std::vector<WindowIdentity>& all = identities();
    const auto same = std::find_if(all.begin(), all.end(), [&identity](const WindowIdentity& s) {
        return std::string_view(s.formName) == identity.formName;
    });
    if (same != all.end())
        *same = identity;
    else
        all.push_back(identity);
}

const std::vector<WindowIdentity>& windowIdentities()
{
    return identities();
}

const WindowIdentity* windowIdentityForType(ServedKind serves, int16_t typeCode)
{
    for (const WindowIdentity& identity : identities()) {
        if (identity.serves == serves && identity.typeCode == typeCode)
            return &identity;
    }
    return nullptr;
}
