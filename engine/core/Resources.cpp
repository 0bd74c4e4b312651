/*
 * Finds named content files, turns them into assets through registered loaders and keeps the
 * results. A load checks the cache first, then the loader table, then the disk, where the loader's
 * extensions are tried in order. Loaders and cache are process-wide state, so a kind must be
 * registered before its first load.
 */
#include "engine/core/Resources.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace sky {
namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};
// A function-local static is built on first call, so a registration made during static
// initialization finds a ready map.
std::map<std::string, LoaderEntry>& loaders() {
    static std::map<std::string, LoaderEntry> l;
    return l;
}
std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> gCache;
std::filesystem::path gAssetsDir = SKYWAY_ASSETS_DIR;

std::filesystem::path findFile(const std::string& kind, std::string_view name) {
    auto it = loaders().find(kind);
    if (it == loaders().end()) return {};
    for (const auto& ext : it->second.extensions) {
        // Extensions are appended as given, dot included. The first existing file wins: with
        // {".a", ".b"}, "Cars/Car0" tries Cars/Car0.a before Cars/Car0.b.
        auto p = Resources::safeJoin(Resources::resourcesDir(), std::string(name) + ext);
        if (!p.empty() && std::filesystem::is_regular_file(p)) return p;
    }
    return {};
}
}  // namespace

void Resources::setAssetsDir(const std::filesystem::path& dir) {
    gAssetsDir = dir;
    // Cache keys hold only kind and name, so entries from the old folder would otherwise answer
    // for the new one.
    gCache.clear();
}
const std::filesystem::path& Resources::assetsDir() { return gAssetsDir; }

void Resources::registerLoader(const std::string& kind, std::vector<std::string> extensions, Loader loader) {
    loaders()[kind] = {std::move(extensions), std::move(loader)};
}

std::filesystem::path Resources::safeJoin(const std::filesystem::path& dir, std::string_view name) {
    std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || rel.has_root_name()) return {};
    for (const auto& part : rel)
        if (part == ".." || part == ".") return {};
    return dir / rel;
}

std::shared_ptr<Asset> Resources::load(const std::string& kind, std::string_view name) {
    auto key = std::make_pair(kind, std::string(name));
    if (auto it = gCache.find(key); it != gCache.end()) return it->second;
    auto lit = loaders().find(kind);
    if (lit == loaders().end()) {
        Log::error("Resources: no loader for " + kind + " assets (\"" + std::string(name) + "\")");
        return nullptr;
    }
    std::filesystem::path file = findFile(kind, name);
    if (file.empty()) {
        Log::error("Resources: no " + kind + " named \"" + std::string(name) + "\" in " + resourcesDir().string());
        return nullptr;
    }
    std::shared_ptr<Asset> a = lit->second.loader(file, std::string(name));
    // A null result isn't stored, so the next load of that name runs the loader again.
    if (a) gCache[key] = a;
    return a;
}

bool Resources::exists(const std::string& kind, std::string_view name) { return !findFile(kind, name).empty(); }

void Resources::clearCache() { gCache.clear(); }

}  // namespace sky
