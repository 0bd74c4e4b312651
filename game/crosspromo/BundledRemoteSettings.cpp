/*
 * Offers the bundled folder through a single local server shared by all callers. At program start
 * only the address function is registered as the default; the server itself starts when baseUrl()
 * is first called, and later calls reuse it while it runs.
 */
#include "game/crosspromo/BundledRemoteSettings.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/LocalFileServer.h"
#include "game/crosspromo/JOV_Lib/JOV_Settings_Data.h"

namespace stunts {

namespace {

// A static inside a function is built on first use, so it is ready whatever the order of static
// initialisation.
std::unique_ptr<sky::LocalFileServer>& server() {
    static std::unique_ptr<sky::LocalFileServer> s;
    return s;
}

const bool registered = [] {
    JOV_Lib::JOV_Settings_Data::setDefaultServer(&BundledRemoteSettings::baseUrl);
    return true;
}();

}  // namespace

std::string BundledRemoteSettings::baseUrl() {
    if (server() && server()->running()) return server()->baseUrl();
    auto s = std::make_unique<sky::LocalFileServer>(sky::Resources::assetsDir() / "remote");
    if (!s->start(0)) {
        sky::Log::error("bundled remote settings unavailable: " + s->error());
        return "";
    }
    sky::Log::debug("bundled remote settings served at " + s->baseUrl());
    // Stored only after a successful start, so after a failure the next call tries afresh.
    server() = std::move(s);
    return server()->baseUrl();
}

bool BundledRemoteSettings::isBundled(const std::string& baseAddress) {
    return server() && server()->running() && baseAddress == server()->baseUrl();
}

void BundledRemoteSettings::stop() {
    if (server()) server()->stop();
    server().reset();
}

}  // namespace stunts
