/*
 * Vets a web address, records it and, when opening is switched on, hands it to SDL. The switch
 * starts off and is set by a factory registered during static initialisation, which reads the loop
 * options and returns a null system because only that side effect is wanted. The state is static
 * and has no lock, so overlapping calls from several threads would race.
 */
#include "engine/sdk/Platform.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include <algorithm>
#include <cctype>

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

namespace sky {
namespace {
// Only web pages leave the game: a file:, intent: or shell-looking address from a setting
// must never reach the system's opener.
bool isWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme) return false;
    size_t host = url.find("//") + 2;
    if (host >= url.size()) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

// The windowed loop opens addresses for real; headless runs only record them.
const bool registered = (EngineSystem::registerFactory(-200, "platform", [](const LoopOptions& o) {
                             Platform::setOpensUrls(!o.headless);
                             return std::unique_ptr<EngineSystem>();
                         }),
                         true);
}  // namespace

std::string Platform::appVersion() { return SKYWAY_VERSION; }

bool Platform::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::warning("Not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    openedUrls_.push_back(url);
    if (!opensUrls_) {
        Log::debug("Open URL (headless, not opened): " + url);
        return true;
    }
    Log::debug("Open URL: " + url);
    // A failed open still returns true: the result means the address was accepted and recorded.
    if (SDL_OpenURL(url.c_str()) != 0) Log::warning("Open URL failed for " + url + ": " + SDL_GetError());
    return true;
}

const std::vector<std::string>& Platform::openedUrls() { return openedUrls_; }
void Platform::setOpensUrls(bool reallyOpen) { opensUrls_ = reallyOpen; }

// Leaves opensUrls_ as it was.
void Platform::reset() {
    current_ = RuntimePlatform::Desktop;
    targetFrameRate_ = -1;
    openedUrls_.clear();
}

}  // namespace sky
