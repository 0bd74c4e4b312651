/*
 * Works out where each of the three downloads comes from. A server override beats everything, then
 * an address field filled in on the asset, then the base address plus a fixed suffix. The override
 * and the default provider are held once for the whole process, so changing either affects every
 * asset from its next address query.
 */
#include "game/crosspromo/JOV_Lib/JOV_Settings_Data.h"

#include "engine/core/Reflect.h"

namespace stunts::JOV_Lib {

SKY_REGISTER(JOV_Settings_Data) {
    t.field("gameName", &JOV_Settings_Data::gameName);
    t.field("serverBaseAddress", &JOV_Settings_Data::serverBaseAddress);
    t.field("urlRemoteSettings", &JOV_Settings_Data::urlRemoteSettings);
    t.field("urlCreativesGroups", &JOV_Settings_Data::urlCreativesGroups);
    t.field("urlllApps", &JOV_Settings_Data::urlllApps);
}

namespace {
// A function-local static is built on first use, so code running during static initialisation can
// already reach it.
std::string& overrideAddress() {
    static std::string address;
    return address;
}

JOV_Settings_Data::DefaultServer& defaultServer() {
    static JOV_Settings_Data::DefaultServer provider;
    return provider;
}

std::string withSlash(std::string address) {
    if (!address.empty() && address.back() != '/') address += '/';
    return address;
}
}  // namespace

// The provider is tested before the call because calling an empty std::function throws. With no
// source at all the result is "", and address() then returns the bare suffix.
std::string JOV_Settings_Data::baseAddress() const {
    if (!serverOverride().empty()) return serverOverride();
    if (!serverBaseAddress.empty()) return withSlash(serverBaseAddress);
    return defaultServer() ? withSlash(defaultServer()()) : "";
}

bool JOV_Settings_Data::serverConfigured() const {
    return !serverOverride().empty() || !serverBaseAddress.empty() || !urlRemoteSettings.empty() ||
           !urlCreativesGroups.empty() || !urlllApps.empty();
}

void JOV_Settings_Data::setDefaultServer(DefaultServer provider) { defaultServer() = std::move(provider); }

// A filled field is returned as it stands, with no slash added.
std::string JOV_Settings_Data::address(const std::string& field, const char* suffix) const {
    if (serverOverride().empty() && !field.empty()) return field;
    return baseAddress() + suffix;
}

std::string JOV_Settings_Data::remoteSettingsAddress() const { return address(urlRemoteSettings, kRemoteSettingsDir); }
std::string JOV_Settings_Data::creativesGroupsAddress() const { return address(urlCreativesGroups, kCreativesDir); }
std::string JOV_Settings_Data::appsListAddress() const { return address(urlllApps, kAppsListFile); }

void JOV_Settings_Data::setServerOverride(const std::string& baseAddress) { overrideAddress() = withSlash(baseAddress); }
const std::string& JOV_Settings_Data::serverOverride() { return overrideAddress(); }

}  // namespace stunts::JOV_Lib
