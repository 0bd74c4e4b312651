#pragma once
// On the cross-promotion object: waits for the remote settings, copies the ad-unit ids
// and this game's store link into the store, and only then switches the ads object on,
// so the mediation controller finds its ids when it starts. Both objects outlive the
// boot scene.
//
// Offline: a cache file of an earlier launch serves at once; on a first launch whose
// chain fails the chain runs once more against the game's bundled files.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/crosspromo/JOV_Lib/JOV_Data.h"

namespace stunts {

namespace JOV_Lib {
class JOV_Settings;
}

class JOV_Ads : public sky::Component {
    SKY_TYPE(JOV_Ads, sky::Component)
public:
    static constexpr const char* kInitializedKey = "Initiilzed";
    // Longer values from the server are not ad-unit ids or store links; they are dropped.
    static constexpr size_t kMaxRemoteValueLength = 200;
    static constexpr size_t kMaxLinkLength = 512;

    sky::Ref<JOV_Lib::JOV_Settings> JOV_Settings_instance;
    sky::Ref<sky::GameObject> adsManager;
    JOV_Lib::RemoteSettings_JOV remote_set_;
    bool servedFromCache = false;   // the values came from an earlier launch's cache
    bool triedBundled = false;      // the bundled files were asked for after a failure

    void start() override;

    void GetRemoteSettings();
    void GetRemoteValues();
    std::string NewGameLink();
    void ShowNewGameAd();

private:
    sky::Routine LoadData();
    void ActivateAds();
    bool FallBackAfterFailure();
};

}  // namespace stunts
