/*
 * Cuts the application id out of a store link by plain text matching, without checking that the
 * link belongs to the store.
 */
#include "game/crosspromo/GameId.h"

#include <string_view>

#include "engine/core/Log.h"

namespace stunts {

std::string GameId::ID(const std::string& gamelink) { return AndroidID(gamelink); }

std::string GameId::AndroidID(const std::string& gamelink) {
    const std::string_view t = kAndroidTemplate;
    sky::Log::debug(std::to_string(t.size()) + " - " + std::to_string(gamelink.size()));
    if (gamelink.empty()) return "";
    size_t p = 0;
    std::string result;
    // For a link ending in "details?id=com.a.b&hl=en" the template waits at "&" while "com.a.b" is
    // kept, then swallows the tail.
    for (char c : gamelink) {
        if (p < t.size() && c == t[p]) ++p;
        else result += c;
    }
    return result;
}

std::string GameId::IOS_ID(const std::string& gamelink) {
    const size_t slash = gamelink.rfind('/');
    std::string last = slash == std::string::npos ? gamelink : gamelink.substr(slash + 1);
    // "id123" becomes "123"; a link ending in a slash gives an empty id.
    for (size_t at = last.find("id"); at != std::string::npos; at = last.find("id")) last.erase(at, 2);
    return last;
}

}  // namespace stunts
