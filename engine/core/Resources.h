#pragma once
// Content loaded by name from assets/resources/: templates, data assets, and every asset
// kind another layer registers a loader for (materials, clips, sprites, cube maps...).
// Names may contain spaces and folders ("Cars/Car0"); they never leave the folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace sky {

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& name)>;

    // The assets folder (holds scenes/ and resources/); set by the app.
    static void setAssetsDir(const std::filesystem::path& dir);
    static const std::filesystem::path& assetsDir();
    static std::filesystem::path resourcesDir() { return assetsDir() / "resources"; }

    // A loader reads files of the given extensions for one asset kind.
    static void registerLoader(const std::string& kind, std::vector<std::string> extensions, Loader loader);

    // nullptr (and a log line) when there is no such resource or it is of another kind.
    static std::shared_ptr<Asset> load(const std::string& kind, std::string_view name);
    template <class T>
    static std::shared_ptr<T> load(std::string_view name) {
        return std::dynamic_pointer_cast<T>(load(T::kAssetKind, name));
    }
    // Whether a resource file of that kind exists under that name.
    static bool exists(const std::string& kind, std::string_view name);

    static void clearCache();

    // Safe resolution of a content name inside a folder; empty on "..", absolute paths and the like.
    static std::filesystem::path safeJoin(const std::filesystem::path& dir, std::string_view name);
};

}  // namespace sky
