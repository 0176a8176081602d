/*
 * Maps the analyzer's bandwidth index to its bandwidth in Hz as text; index 0 and any index
 * outside 1..5 give 3234.
 */
#include "settings/analyzer_bandwidth.h"

QString analyzerBandwidthText(int16_t bandwidthIndex)
{
    switch (bandwidthIndex) {
    case 1:
        return QStringLiteral("5391");
    case 2:
        return QStringLiteral("6469");
    case 3:
        return QStringLiteral("8086");
    case 4:
        return QStringLiteral("10781");
    case 5:
        return QStringLiteral("16172");
    default:
        return QStringLiteral("3234");
    }
}
