#pragma once
// The cross-promotion settings stored with the game (resource "JOV_Settings"): this
// game's catalogue name and where the maker's server keeps the three files. Addresses
// left empty follow the server address; --promo-url and `promo serve` replace the
// server for the whole process. With no server at all the default source serves (the
// game's own bundled files).
#include <functional>
#include <string>

#include "engine/core/DataAsset.h"

namespace stunts::JOV_Lib {

class JOV_Settings_Data : public sky::DataAsset {
    SKY_TYPE(JOV_Settings_Data, sky::DataAsset)
public:
    static constexpr const char* kRemoteSettingsDir = "wp-content/appsremotesettings/";
    static constexpr const char* kCreativesDir = "wp-content/creatives/";
    static constexpr const char* kAppsListFile = "wp-content/AppsList.txt";

    std::string gameName;            // must match the catalogue and the targeting lists
    std::string serverBaseAddress;   // the maker's server, ending in "/"
    std::string urlRemoteSettings;   // directory of the remote-settings files, ending in "/"
    std::string urlCreativesGroups;  // directory of the targeting-group files, ending in "/"
    std::string urlllApps;           // the catalogue file

    // The addresses in force: those of the override server when one is set, else the
    // fields above, an empty one following serverBaseAddress.
    std::string remoteSettingsAddress() const;
    std::string creativesGroupsAddress() const;
    std::string appsListAddress() const;
    std::string baseAddress() const;

    // Points every settings asset, loaded or not, at another server ("" clears it).
    static void setServerOverride(const std::string& baseAddress);
    static const std::string& serverOverride();

    // The base address used when neither an override nor serverBaseAddress is set; ""
    // when the provider has none either.
    using DefaultServer = std::function<std::string()>;
    static void setDefaultServer(DefaultServer provider);
    // True when an override or the asset names a server.
    bool serverConfigured() const;

private:
    std::string address(const std::string& field, const char* suffix) const;
};

}  // namespace stunts::JOV_Lib
