/*
 * Keeps a registry of window specs keyed by form name, with the same report-line helper as the
 * identity registry. A spec whose form name is already present overwrites the old entry and keeps
 * its position. windowSpecForType returns the first spec whose kind and type code both match, or
 * nullptr.
 */
#include "filters/window_spec.h"

#include <algorithm>
#include <string_view>

namespace {

std::vector<WindowSpec>& specs()
{
    static std::vector<WindowSpec> registered;
    return registered;
}

} // namespace

void AddReportLine(const QString& text, QString& report, int16_t indent)
{
    report += QString(std::max<int>(indent, 0), QLatin1Char(' '));
    report += text;
    report += QLatin1Char('\r');
}

void registerWindowSpec(const WindowSpec& spec)
{
    std::vector<WindowSpec>& all = specs();
    const auto same = std::find_if(all.begin(), all.end(), [&spec](const WindowSpec& s) {
        return std::string_view(s.formName) == spec.formName;
    });
    if (same != all.end())
        *same = spec;
    else
        all.push_back(spec);
}

const std::vector<WindowSpec>& windowSpecs()
{
    return specs();
}

// The pointer returned points into the vector and is valid only until the next registration
// appends to it.
const WindowSpec* windowSpecForType(ServedKind serves, int16_t typeCode)
{
    for (const WindowSpec& spec : specs()) {
        if (spec.serves == serves && spec.typeCode == typeCode)
            return &spec;
    }
    return nullptr;
}
