// skyway-promoserver DIR [PORT]: serves a remote-settings folder (such as
// assets/remote) on 127.0.0.1 until interrupted. Run the game with
// --promo-url set to the printed address.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/LocalFileServer.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: skyway-promoserver DIR [PORT]\n";
        return 2;
    }
    int port = 0;
    if (argc == 3) {
        char* end = nullptr;
        const long value = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || value < 1 || value > 65535) {
            std::cerr << "skyway-promoserver: PORT must be 1 to 65535\n";
            return 2;
        }
        port = static_cast<int>(value);
    }

    // Block the stop signals before the server's threads start, so that only
    // sigwait below receives them. A shell starts background jobs with SIGINT
    // ignored, which would discard it, so the default disposition comes back first.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sky::Log::setEcho(false);
    sky::LocalFileServer server(argv[1]);
    if (!server.start(port)) {
        std::cerr << server.error() << "\n";
        return 1;
    }
    std::cout << "Serving " << server.root().string() << " at " << server.baseUrl() << "\n"
              << "  skyway --promo-url " << server.baseUrl() << "\n"
              << "Press Ctrl+C to stop." << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
