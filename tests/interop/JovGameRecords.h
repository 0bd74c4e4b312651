/*
 * Copies the cache records between the game's structs and the test mirror. mirror() reads a
 * JOV_Data into a JovData and works out the list capacities from the item counts; gameRecords()
 * goes the other way and drops the capacities, which the game's vectors have no place for. The
 * remote settings travel by position, so the field order in both functions must stay that of
 * kRemoteFields.
 */
#pragma once
// The game's cache records (JOV_Lib::JOV_Data) to and from the test mirror in
// JovGraph.h. The game's lists grow one item at a time, so their capacity is the one
// the platform's list reaches that way.
#include <cstdint>

#include "game/crosspromo/JOV_Lib/JOV_Data.h"
#include "JovGraph.h"

namespace jovtest {

using namespace stunts;

// Doubles from four until the count fits: 5 items give 8, 9 give 16, and an empty list gives 0.
inline int32_t grownCapacity(size_t count) {
    int32_t cap = count ? 4 : 0;
    while (static_cast<size_t>(cap) < count) cap *= 2;
    return cap;
}

inline StringList mirrorList(const std::vector<std::string>& items) { return {items, grownCapacity(items.size())}; }

inline JovData mirror(const JOV_Lib::JOV_Data& d) {
    const JOV_Lib::RemoteSettings_JOV& r = d.remoteSettings_JOV;
    JovData m;
    // The settings have no names in the mirror. Swapping two entries still compiles, but files
    // each string under the other's name.
    m.remote = {r.videoAdsIOS,          r.videoAdsGP,          r.mediationIOSAppID,  r.mediationIOSInterstitial,
                r.mediationIOSRewarded, r.mediationIOSBanner,  r.mediationIOSNative, r.mediationGPAppID,
                r.mediationGPInterstitial, r.mediationGPRewarded, r.mediationGPBanner, r.mediationGPNative,
                r.creativeGroup};
    for (const JOV_Lib::AppData_Struct& a : d.appsList.gameList)
        m.games.push_back({a.name, a.playStoreLink, a.appStoreLink, mirrorList(a.imageUrls)});
    m.gamesCapacity = grownCapacity(d.appsList.gameList.size());
    m.appNamesGP = mirrorList(d.creativeGroup.appNames_GP);
    m.appNamesIOS = mirrorList(d.creativeGroup.appNames_IOS);
    return m;
}

inline JOV_Lib::JOV_Data gameRecords(const JovData& m) {
    JOV_Lib::JOV_Data d;
    JOV_Lib::RemoteSettings_JOV& r = d.remoteSettings_JOV;
    // Pointers into d, in the order mirror() lists the fields. The loop below indexes them with
    // m.remote's index, so there must be one for each element of that array.
    std::string* fields[] = {&r.videoAdsIOS,          &r.videoAdsGP,          &r.mediationIOSAppID,
                             &r.mediationIOSInterstitial, &r.mediationIOSRewarded, &r.mediationIOSBanner,
                             &r.mediationIOSNative,   &r.mediationGPAppID,    &r.mediationGPInterstitial,
                             &r.mediationGPRewarded,  &r.mediationGPBanner,   &r.mediationGPNative,
                             &r.creativeGroup};
    for (size_t i = 0; i < m.remote.size(); ++i) *fields[i] = m.remote[i];
    for (const AppData& a : m.games)
        d.appsList.gameList.push_back({a.name, a.playStoreLink, a.appStoreLink, a.imageUrls.items});
    // A mirror with 7 names and capacity 10 comes back from mirror() with capacity 8.
    d.creativeGroup.appNames_GP = m.appNamesGP.items;
    d.creativeGroup.appNames_IOS = m.appNamesIOS.items;
    return d;
}

}  // namespace jovtest
