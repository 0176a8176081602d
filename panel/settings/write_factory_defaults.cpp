// Writes "Factory Defaults.zrd" for the build: the factory defaults of
// InitSettings in the setup-file format, with the protect flag set so that the
// Save dialog never overwrites the file the program falls back on.
//
// Usage: write_factory_defaults <output file>
#include "settings/settings.h"
#include "settings/setup_file.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    InitSettings();
    if (!WriteSetupFile(QString::fromLocal8Bit(argv[1]), 1)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
