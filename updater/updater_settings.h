// The wizard's one settings record, shared by all its pages for one run. Nothing
// of it is kept between runs.
#ifndef UPDATER_UPDATER_SETTINGS_H
#define UPDATER_UPDATER_SETTINGS_H

#include <QString>

#include <cstdint>

namespace romwright {

struct UpdaterSettings {
    int16_t Port = -1;       // serial port 1..9, -1 until the port page chose one
    int32_t Baud = 38400;    // line speed of the version query
    int16_t Product = -1;    // 0 KYVO II, 1 VELQ, -1 until chosen
    int32_t ImageSize = -1;  // image length once a file passed the check
    QString FilePath;        // the chosen firmware file
    float FileVersion = 0;   // version written in the file's header
};

} // namespace romwright

#endif
