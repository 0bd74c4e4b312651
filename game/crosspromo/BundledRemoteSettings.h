#pragma once
// The game's own copy of the remote settings, targeting groups, catalogue and icons
// (assets/remote), served from a local file server on 127.0.0.1 so the very same
// download chain runs when no server is configured or none answers on a first launch.
#include <string>

namespace stunts {

class BundledRemoteSettings {
public:
    // Starts the server on first use; "" when the bundled folder is missing or no port
    // could be had.
    static std::string baseUrl();
    static bool isBundled(const std::string& baseAddress);
    static void stop();  // tests
};

}  // namespace stunts
