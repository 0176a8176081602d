// The simulated unit as a program of its own, for trying the updater by hand:
// it prints the pty to point a COMn variable at and runs until interrupted.
//
//   sim_boot_loader [--boot] [--pace] [--version DIGITS] [--image FILE]
//
// --boot starts in boot mode (otherwise it answers the version request with
// "!VER100" and DIGITS, default 331), --pace makes every byte take its time at
// the line's speed, --image writes the image it received when it ends.
#include "sim_boot_loader.h"

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    bool bootMode = false;
    bool pace = false;
    std::string digits = "331";
    std::string imagePath;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--boot") {
            bootMode = true;
        } else if (option == "--pace") {
            pace = true;
        } else if (option == "--version" && i + 1 < argc) {
            digits = argv[++i];
        } else if (option == "--image" && i + 1 < argc) {
            imagePath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--boot] [--pace] [--version DIGITS] [--image FILE]\n", argv[0]);
            return 2;
        }
    }

    // Block the signals before the loader's thread starts, then wait for one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::SimBootLoader loader;
    loader.setMode(bootMode ? sim::SimBootLoader::Mode::Boot : sim::SimBootLoader::Mode::Application);
    loader.setPacing(pace);
    sim::SimBootLoader::VersionScript version;
    version.reply = sim::versionReply("100", digits);
    loader.setVersionScript(version);
    std::printf("%s\n", loader.devicePath().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);

    const sim::Bytes image = loader.image();
    std::printf("version requests: %d, blocks kept: %d, EOT: %d\n", loader.versionRequests(), loader.blocksKept(),
        loader.eotWrites());
    if (!imagePath.empty()) {
        std::ofstream out(imagePath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s: %s\n", imagePath.c_str(), std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
