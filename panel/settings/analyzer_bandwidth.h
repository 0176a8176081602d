// The analyzer's bandwidth as the spectrum windows write it at the right end
// of their frequency axis.
#ifndef PANEL_SETTINGS_ANALYZER_BANDWIDTH_H
#define PANEL_SETTINGS_ANALYZER_BANDWIDTH_H

#include <QString>

#include <cstdint>

// The bandwidth in Hz for a BandwidthIndex: 1 "5391", 2 "6469", 3 "8086",
// 4 "10781", 5 "16172", any other index "3234".
QString analyzerBandwidthText(int16_t bandwidthIndex);

#endif
