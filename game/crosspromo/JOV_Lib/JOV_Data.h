#pragma once
// The records of the maker's remote settings, targeting groups and catalogue, as they
// are downloaded (JSON, one key per field) and kept in the cache file. Strings default
// to "" and lists to empty lists.
#include <string>
#include <vector>

#include "engine/core/RgbaImage.h"

namespace sky {
template <class R>
class RecordBuilder;
class JsonRecord;
}  // namespace sky

namespace stunts::JOV_Lib {

struct RemoteSettings_JOV {
    std::string videoAdsIOS;
    std::string videoAdsGP;
    std::string mediationIOSAppID;
    std::string mediationIOSInterstitial;
    std::string mediationIOSRewarded;
    std::string mediationIOSBanner;
    std::string mediationIOSNative;
    std::string mediationGPAppID;
    std::string mediationGPInterstitial;
    std::string mediationGPRewarded;
    std::string mediationGPBanner;
    std::string mediationGPNative;
    std::string creativeGroup;  // targeting-group file to load, without ".txt"

    static RemoteSettings_JOV fromJson(const sky::JsonRecord& json);
    static void reflect(sky::RecordBuilder<RemoteSettings_JOV>& r);
    bool operator==(const RemoteSettings_JOV&) const = default;
};

struct CreativeGroup {
    std::vector<std::string> appNames_GP;   // Android and every platform but iPhone
    std::vector<std::string> appNames_IOS;  // iPhone

    static CreativeGroup fromJson(const sky::JsonRecord& json);
    static void reflect(sky::RecordBuilder<CreativeGroup>& r);
    bool operator==(const CreativeGroup&) const = default;
};

struct AppData_Struct {
    std::string name;
    std::string playStoreLink;
    std::string appStoreLink;
    std::vector<std::string> imageUrls;

    static AppData_Struct fromJson(const sky::JsonRecord& json);
    static void reflect(sky::RecordBuilder<AppData_Struct>& r);
    bool operator==(const AppData_Struct&) const = default;
};

struct AppsList {
    std::vector<AppData_Struct> gameList;

    static AppsList fromJson(const sky::JsonRecord& json);
    static void reflect(sky::RecordBuilder<AppsList>& r);
    bool operator==(const AppsList&) const = default;
};

// The cache root: exactly these three members, in this order.
struct JOV_Data {
    RemoteSettings_JOV remoteSettings_JOV;
    AppsList appsList;
    CreativeGroup creativeGroup;

    static void reflect(sky::RecordBuilder<JOV_Data>& r);
    bool operator==(const JOV_Data&) const = default;
};

// One downloaded icon ad waiting for a placement (memory only).
struct Ad_Details_Loaded {
    std::string label;   // the game's catalogue name
    std::string appURL;  // its store link for the running platform
    sky::RgbaImage texture;

    static void reflect(sky::RecordBuilder<Ad_Details_Loaded>& r);  // label and appURL
};

}  // namespace stunts::JOV_Lib
