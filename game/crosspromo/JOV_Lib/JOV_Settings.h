#pragma once
// The maker's cross-promotion module. When enabled it downloads this game's remote
// settings, then its targeting group, then the maker's catalogue, strictly one after the
// other; keeps the three in the cache file; queues icon ads of the promoted games; and
// answers the placements' questions from what it read back from the cache file.
// A failed step stops the chain for this launch; the cache of an earlier launch still
// serves the remote settings.
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RgbaImage.h"
#include "game/crosspromo/JOV_Lib/JOV_Data.h"
#include "game/crosspromo/JOV_Lib/JOV_Settings_Data.h"

namespace stunts::JOV_Lib {

class JOV_Settings : public sky::Component {
    SKY_TYPE(JOV_Settings, sky::Component)
public:
    static constexpr const char* kSettingsAsset = "JOV_Settings";
    static constexpr const char* kLastAdLoadedKey = "lastAdLoaded_Jov";
    // Logical names of the three downloads.
    static constexpr const char* kRemoteSettingsFile = "AppRemoteSettings";
    static constexpr const char* kCreativeGroupFile = "CreativeGroup";
    static constexpr const char* kAppsListFile = "AppsList";
    static constexpr float kNextIconDelay = 3.0f;   // between caching steps
    static constexpr float kQueueFullDelay = 10.0f; // while the queue is over its limit
    // Icons are decoded no larger than a placement shows them.
    static constexpr int kIconSide = 512;
    // The queue never holds more pixels than this; the oldest icons go first.
    static constexpr size_t kMaxIconBytes = 16u << 20;

    std::string error_;                    // last progress marker or error text
    std::string isInitializing = "none";  // "true" after a complete chain, "false" after a failure
    std::shared_ptr<JOV_Settings_Data> jOV_Settings_;
    bool isInitialized = false;            // chain done and the cache file written and read back
    sky::RgbaImage texture_;                   // the most recent icon
    JOV_Data jOV_Data_;                    // assembled from the downloads
    std::vector<Ad_Details_Loaded> iconCached_Ads;  // oldest first
    int maxLimit_IconCached_Ads = 5;
    JOV_Data file_Data_Loaded;             // the cache file as read back; every lookup uses it
    std::vector<std::string> targeted_Apps;  // the promotion list, once targeted_AppsBuilt
    bool targeted_AppsBuilt = false;
    std::string newGame;                   // promoted by the new-game button

    void awake() override;
    void onEnable() override;

    std::optional<RemoteSettings_JOV> GetRemoteSettings();
    void ShowNewGameAd();
    std::string GetNewGameAdLink() const;
    std::optional<Ad_Details_Loaded> GetIconGameAd();  // each icon ad is handed out once
    std::string GetRateGameLink() const;
    std::string GetGameName() const;
    std::optional<JOV_Data> GetData_JOV() const;

    // The icon caching loop; it runs for the rest of the object's life, once.
    void CacheAllAds();
    void CacheIconAd();

    // Icon downloads started and not yet finished; they count against the queue limit,
    // so the queue holds at most maxLimit_IconCached_Ads + 1 icons however slow the server.
    int iconDownloadsInFlight() const { return *iconsInFlight_; }
    // Pixel bytes the queue holds.
    size_t iconQueueBytes() const;

    // ShowNewGameAd hands the store link to this; the presentation layer installs the
    // platform's address opener. Only http and https links are handed over.
    using AddressOpener = std::function<void(const std::string& address)>;
    void setAddressOpener(AddressOpener opener) { addressOpener_ = std::move(opener); }

private:
    sky::Routine DownloadFile(std::string url, std::string fileName);
    void OnFileDownloaded(const std::string& fileName, const std::string& text);
    void DownloadFailed(const std::string& fileName, const std::string& error);
    void ParseFailed(const std::string& detail);
    sky::Routine SaveAndReadBack();
    sky::Routine CachingLoop();
    sky::Routine LoadImage(AppData_Struct gameId);
    void BuildTargetedApps();
    const AppData_Struct* FindGame(const std::string& name) const;

    void QueueIcon(Ad_Details_Loaded ad);

    sky::RoutineHandle cachingLoop_;
    // The cache file being written on a worker (one at a time: a second save waits).
    std::shared_ptr<std::future<std::string>> saving_;
    // Shared with the download routines, which may outlive this object by a frame.
    std::shared_ptr<int> iconsInFlight_ = std::make_shared<int>(0);
    AddressOpener addressOpener_;
};

}  // namespace stunts::JOV_Lib
