/*
 * Builds the cross-promotion records from parsed JSON and lists their fields for the engine's
 * reflection. Each fromJson looks values up by literal key, and AppsList hands every entry of its
 * array on to AppData_Struct. The same names are spelled out again in the reflect functions and in
 * JOV_DataGraph, so a renamed or added field has to be changed in all of these places.
 */
#include "game/crosspromo/JOV_Lib/JOV_Data.h"

#include "engine/core/Reflect.h"
#include "engine/serial/json/JsonRecord.h"

namespace stunts::JOV_Lib {

RemoteSettings_JOV RemoteSettings_JOV::fromJson(const sky::JsonRecord& json) {
    RemoteSettings_JOV s;
    s.videoAdsIOS = json.getString("videoAdsIOS");
    s.videoAdsGP = json.getString("videoAdsGP");
    s.mediationIOSAppID = json.getString("mediationIOSAppID");
    s.mediationIOSInterstitial = json.getString("mediationIOSInterstitial");
    s.mediationIOSRewarded = json.getString("mediationIOSRewarded");
    s.mediationIOSBanner = json.getString("mediationIOSBanner");
    s.mediationIOSNative = json.getString("mediationIOSNative");
    s.mediationGPAppID = json.getString("mediationGPAppID");
    s.mediationGPInterstitial = json.getString("mediationGPInterstitial");
    s.mediationGPRewarded = json.getString("mediationGPRewarded");
    s.mediationGPBanner = json.getString("mediationGPBanner");
    s.mediationGPNative = json.getString("mediationGPNative");
    // This creativeGroup is a string, the name of the group file to fetch next;
    // JOV_Data::creativeGroup is the record of lists read from that file.
    s.creativeGroup = json.getString("creativeGroup");
    return s;
}

void RemoteSettings_JOV::reflect(sky::RecordBuilder<RemoteSettings_JOV>& r) {
    r.field("videoAdsIOS", &RemoteSettings_JOV::videoAdsIOS);
    r.field("videoAdsGP", &RemoteSettings_JOV::videoAdsGP);
    r.field("mediationIOSAppID", &RemoteSettings_JOV::mediationIOSAppID);
    r.field("mediationIOSInterstitial", &RemoteSettings_JOV::mediationIOSInterstitial);
    r.field("mediationIOSRewarded", &RemoteSettings_JOV::mediationIOSRewarded);
    r.field("mediationIOSBanner", &RemoteSettings_JOV::mediationIOSBanner);
    r.field("mediationIOSNative", &RemoteSettings_JOV::mediationIOSNative);
    r.field("mediationGPAppID", &RemoteSettings_JOV::mediationGPAppID);
    r.field("mediationGPInterstitial", &RemoteSettings_JOV::mediationGPInterstitial);
    r.field("mediationGPRewarded", &RemoteSettings_JOV::mediationGPRewarded);
    r.field("mediationGPBanner", &RemoteSettings_JOV::mediationGPBanner);
    r.field("mediationGPNative", &RemoteSettings_JOV::mediationGPNative);
    r.field("creativeGroup", &RemoteSettings_JOV::creativeGroup);
}

CreativeGroup CreativeGroup::fromJson(const sky::JsonRecord& json) {
    // The braces fill the struct by position. Both members are string lists, so swapping the two
    // calls would still compile and would give each platform the other's games.
    return {json.getStringList("appNames_GP"), json.getStringList("appNames_IOS")};
}

void CreativeGroup::reflect(sky::RecordBuilder<CreativeGroup>& r) {
    r.field("appNames_GP", &CreativeGroup::appNames_GP);
    r.field("appNames_IOS", &CreativeGroup::appNames_IOS);
}

AppData_Struct AppData_Struct::fromJson(const sky::JsonRecord& json) {
    // Filled by position as well: three strings in a row, so their order must stay that of the
    // declaration.
    return {json.getString("name"), json.getString("playStoreLink"), json.getString("appStoreLink"),
            json.getStringList("imageUrls")};
}

void AppData_Struct::reflect(sky::RecordBuilder<AppData_Struct>& r) {
    r.field("name", &AppData_Struct::name);
    r.field("playStoreLink", &AppData_Struct::playStoreLink);
    r.field("appStoreLink", &AppData_Struct::appStoreLink);
    r.field("imageUrls", &AppData_Struct::imageUrls);
}

AppsList AppsList::fromJson(const sky::JsonRecord& json) {
    AppsList list;
    // Server order and duplicate names are kept; JOV_Settings::FindGame later takes the first
    // match.
    for (const sky::JsonRecord& game : json.getRecordList("gameList")) list.gameList.push_back(AppData_Struct::fromJson(game));
    return list;
}

void AppsList::reflect(sky::RecordBuilder<AppsList>& r) { r.field("gameList", &AppsList::gameList); }

// The cache file does not depend on this list: JOV_DataGraph writes the three members from its own
// names.
void JOV_Data::reflect(sky::RecordBuilder<JOV_Data>& r) {
    r.field("remoteSettings_JOV", &JOV_Data::remoteSettings_JOV);
    r.field("appsList", &JOV_Data::appsList);
    r.field("creativeGroup", &JOV_Data::creativeGroup);
}

// The texture is not listed, so a reader of these fields sees an icon's label and link but not its
// pixels.
void Ad_Details_Loaded::reflect(sky::RecordBuilder<Ad_Details_Loaded>& r) {
    r.field("label", &Ad_Details_Loaded::label);
    r.field("appURL", &Ad_Details_Loaded::appURL);
}

}  // namespace stunts::JOV_Lib
