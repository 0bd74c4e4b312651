/*
 * Fetches the cross-promotion data and keeps a small stock of icon ads ready. Enabling the
 * component starts a chain of three downloads, each begun by the successful parse of the one
 * before; the joined record is then saved to the cache file, read back and served from
 * file_Data_Loaded. After that an endless loop walks the targeted games, downloads one icon per
 * step and queues it until GetIconGameAd takes it, oldest first. Waiting is done in coroutines,
 * and only the file write runs on another thread. A failed step ends the chain and leaves its
 * reason in error_.
 */
#include "game/crosspromo/JOV_Lib/JOV_Settings.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/PercentEncode.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/sdk/Platform.h"
#include "engine/serial/json/JsonRecord.h"
#include "engine/store/KeyValueStore.h"
#include "game/crosspromo/JOV_Lib/JOV_Ads.h"

namespace stunts::JOV_Lib {

SKY_REGISTER(JOV_Settings) {
    t.field("error_", &JOV_Settings::error_);
    t.field("isInitializing", &JOV_Settings::isInitializing);
    t.field("jOV_Settings_", &JOV_Settings::jOV_Settings_);
    t.field("isInitialized", &JOV_Settings::isInitialized);
    t.field("jOV_Data_", &JOV_Settings::jOV_Data_);
    t.field("iconCached_Ads", &JOV_Settings::iconCached_Ads);
    t.field("maxLimit_IconCached_Ads", &JOV_Settings::maxLimit_IconCached_Ads);
    t.field("file_Data_Loaded", &JOV_Settings::file_Data_Loaded);
    t.field("targeted_Apps", &JOV_Settings::targeted_Apps);
    t.field("targeted_AppsBuilt", &JOV_Settings::targeted_AppsBuilt);
    t.field("newGame", &JOV_Settings::newGame);
    t.method("ShowNewGameAd", &JOV_Settings::ShowNewGameAd);
    t.method("CacheAllAds", &JOV_Settings::CacheAllAds);
    t.method("CacheIconAd", &JOV_Settings::CacheIconAd);
}

namespace {

// A download nobody waits for any more (the object went away mid-transfer) is dropped.
struct CancelUnfinished {
    std::shared_ptr<sky::HttpRequest> request;
    // Runs when the coroutine's frame goes, on a normal end as well as when it is destroyed while
    // waiting. A finished request is left alone.
    ~CancelUnfinished() {
        if (request && !request->isDone()) request->cancel();
    }
};

// Every platform other than iPhone, the editor and desktop included, takes the Google Play side of
// the data.
bool onIPhone() { return sky::Platform::current() == sky::RuntimePlatform::IPhone; }

const std::string& platformLink(const AppData_Struct& game) {
    return onIPhone() ? game.appStoreLink : game.playStoreLink;
}

// The server answered with a body that is not a picture.
bool isNotAnImage(const sky::HttpRequest& request) {
    // Depends on the exact wording of the client's error. A 200 with that text counts as a bad
    // picture; a 404 stays a failed download.
    return request.httpStatus() >= 200 && request.httpStatus() < 300 && request.error() == "no usable image";
}

bool isWebAddress(const std::string& link) { return link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0; }

}  // namespace

void JOV_Settings::awake() {
    // Placements of every scene reach the module, so it outlives the boot scene.
    sky::dontDestroyOnLoad(gameObject());
}

void JOV_Settings::onEnable() {
    // Enabling again runs the whole chain anew; until it finishes, GetRemoteSettings goes back to
    // the cache file.
    isInitialized = false;
    jOV_Settings_ = sky::Resources::load<JOV_Settings_Data>(kSettingsAsset);
    if (!jOV_Settings_) {
        sky::Log::error(std::string("JOV settings asset \"") + kSettingsAsset + "\" is missing; nothing is downloaded");
        return;
    }
    if (jOV_Settings_->gameName.empty()) {
        sky::Log::error("Game Name Is missing");
        return;
    }
    std::string fileName = jOV_Settings_->gameName;
    // Spaces become underscores before the encoding, so "My Game" asks for "My_Game.txt" and not
    // for a name with an escaped space.
    std::replace(fileName.begin(), fileName.end(), ' ', '_');
    startCoroutine(DownloadFile(jOV_Settings_->remoteSettingsAddress() + sky::percentEncode(fileName) + ".txt",
                                kRemoteSettingsFile));
}

// Both strings are taken by value: the coroutine is still running after the caller's temporaries
// are gone.
sky::Routine JOV_Settings::DownloadFile(std::string url, std::string fileName) {
    sky::HttpClient* client = sky::HttpClient::current();
    if (!client) {
        DownloadFailed(fileName, "no network in this build");
        co_return;
    }
    CancelUnfinished pending{client->getText(url)};
    std::shared_ptr<sky::HttpRequest> request = pending.request;
    sky::Log::debug("JOV downloading " + fileName + " from " + url);
    // Named, not a temporary: g++ 12 destroys a capturing lambda temporary inside a
    // co_await twice, which would drop a reference to the request too many.
    sky::WaitUntil finished{[request] { return request->isDone(); }};
    co_await finished;
    if (!request->ok()) {
        DownloadFailed(fileName, request->error());
        co_return;
    }
    OnFileDownloaded(fileName, request->text());
}

void JOV_Settings::OnFileDownloaded(const std::string& fileName, const std::string& text) {
    // An unknown name is ignored before parsing, so it neither changes the state nor sets an
    // error.
    if (fileName != kRemoteSettingsFile && fileName != kCreativeGroupFile && fileName != kAppsListFile) return;
    sky::JsonParseResult parsed = sky::JsonRecord::parse(text);
    if (!parsed) {
        ParseFailed(fileName + ": " + parsed.error);
        return;
    }
    const sky::JsonRecord& json = *parsed.record;

    if (fileName == kRemoteSettingsFile) {
        jOV_Data_.remoteSettings_JOV = RemoteSettings_JOV::fromJson(json);
        // The downloads cannot run side by side: this address contains the group name that has
        // only just arrived.
        startCoroutine(DownloadFile(jOV_Settings_->creativesGroupsAddress() +
                                        sky::percentEncode(jOV_Data_.remoteSettings_JOV.creativeGroup) + ".txt",
                                    kCreativeGroupFile));
    } else if (fileName == kCreativeGroupFile) {
        jOV_Data_.creativeGroup = CreativeGroup::fromJson(json);
        // On this path error_ marks progress, not failure. It still reads "AppsList" after a
        // successful run, so test isInitialized instead of an empty error_.
        error_ = "CreativeGroups";
        startCoroutine(DownloadFile(jOV_Settings_->appsListAddress(), kAppsListFile));
    } else {
        jOV_Data_.appsList = AppsList::fromJson(json);
        error_ = "AppsList";
        startCoroutine(SaveAndReadBack());
    }
}

sky::Routine JOV_Settings::SaveAndReadBack() {
    // The write and its flush to disk take milliseconds: they run on a worker, and the
    // result is taken up here on the main thread once the file is complete.
    if (std::shared_ptr<std::future<std::string>> earlier = saving_) {
        sky::WaitUntil earlierDone{[earlier] { return earlier->wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
        co_await earlierDone;
    }
    // The captures are evaluated here, before the worker starts, so it owns copies of the data and
    // the path and shares nothing with the component. The destructor of a future from std::async
    // waits for its task, so dropping the last reference during a write blocks until the write is
    // done.
    auto saving = std::make_shared<std::future<std::string>>(std::async(
        std::launch::async, [data = jOV_Data_, path = JOV_Ads::filePath()] { return JOV_Ads::SaveJOV_DataFile(data, path); }));
    saving_ = saving;
    // A wait of zero seconds only asks whether the result is there; get() below then returns
    // without holding up the frame.
    sky::WaitUntil written{[saving] { return saving->wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    co_await written;
    const std::string failed = saving->get();
    // Cleared only if saving_ still refers to this save and not to a later one.
    if (saving_ == saving) saving_.reset();
    if (!failed.empty()) {
        ParseFailed(failed);
        co_return;
    }
    std::string why;
    // What gets served is the file's content, not the downloaded copy, so a cache that cannot be
    // read back shows up now and not at a later offline launch.
    std::optional<JOV_Data> back = JOV_Ads::GetData(why);
    if (!back) {
        // An empty reason means that GetData found no file.
        ParseFailed(why.empty() ? JOV_Ads::filePath().string() + " vanished after writing" : why);
        co_return;
    }
    file_Data_Loaded = std::move(*back);
    // file_Data_Loaded has to be filled before this call, because the caching loop builds its list
    // of targeted games from it.
    CacheAllAds();
    isInitialized = true;
    // The text "true" means the chain has succeeded and "false" that it has failed, whatever the
    // member's name suggests.
    isInitializing = "true";
    sky::Log::debug("JOV settings, targeting group and catalogue cached");
}

void JOV_Settings::DownloadFailed(const std::string& fileName, const std::string& error) {
    error_ = "Could not download file: " + fileName + error;
    isInitializing = "false";
    sky::Log::error(error_);
}

// Save and read-back failures end up here too and leave the same general text in error_; the
// actual reason goes to the debug log.
void JOV_Settings::ParseFailed(const std::string& detail) {
    error_ = "Could not parse config file";
    isInitializing = "false";
    sky::Log::error(error_);
    sky::Log::debug("JOV: " + detail);
}

// Before the chain is done, each call reads the cache file on the calling thread. A hit also fills
// file_Data_Loaded, so GetRateGameLink can answer from the earlier launch's catalogue, while
// isInitialized stays false.
std::optional<RemoteSettings_JOV> JOV_Settings::GetRemoteSettings() {
    if (isInitialized) return file_Data_Loaded.remoteSettings_JOV;
    if (std::optional<JOV_Data> cached = JOV_Ads::GetData()) {
        file_Data_Loaded = std::move(*cached);
        return file_Data_Loaded.remoteSettings_JOV;
    }
    sky::Log::debug("JOV SDK not initialize");
    return std::nullopt;
}

// Exact, case-sensitive match; the first of several equal names wins. The pointer leads into
// file_Data_Loaded and must not be kept once that is replaced.
const AppData_Struct* JOV_Settings::FindGame(const std::string& name) const {
    for (const AppData_Struct& game : file_Data_Loaded.appsList.gameList)
        if (game.name == name) return &game;
    return nullptr;
}

std::string JOV_Settings::GetNewGameAdLink() const {
    if (newGame.empty()) return "";
    const AppData_Struct* game = FindGame(newGame);
    if (!game) {
        sky::Log::debug("JOV: the catalogue has no entry for " + newGame);
        return "";
    }
    return platformLink(*game);
}

void JOV_Settings::ShowNewGameAd() {
    if (newGame.empty()) return;
    const std::string link = GetNewGameAdLink();
    // The link is server data, so only http and https addresses are passed on to the opener.
    if (!isWebAddress(link)) {
        sky::Log::debug("JOV: no web address to open for " + newGame);
        return;
    }
    if (!addressOpener_) {
        sky::Log::debug("JOV: nothing opens addresses in this build: " + link);
        return;
    }
    addressOpener_(link);
}

// Looks this game up in the catalogue, where it remains even though BuildTargetedApps takes it out
// of the targeting list. Without an entry the result is "".
std::string JOV_Settings::GetRateGameLink() const {
    const AppData_Struct* game = FindGame(GetGameName());
    return game ? platformLink(*game) : "";
}

std::string JOV_Settings::GetGameName() const { return jOV_Settings_ ? jOV_Settings_->gameName : ""; }

std::optional<JOV_Data> JOV_Settings::GetData_JOV() const { return JOV_Ads::GetData(); }

// Hands the icon over to the caller and removes it from the queue, which lets the caching loop
// fetch another. An empty queue gives nothing instead of waiting.
std::optional<Ad_Details_Loaded> JOV_Settings::GetIconGameAd() {
    if (iconCached_Ads.empty()) return std::nullopt;
    Ad_Details_Loaded oldest = std::move(iconCached_Ads.front());
    iconCached_Ads.erase(iconCached_Ads.begin());
    return oldest;
}

void JOV_Settings::CacheAllAds() {
    // One loop per object: a second one would double the download rate.
    if (cachingLoop_ && !cachingLoop_.done()) return;
    cachingLoop_ = startCoroutine(CachingLoop());
}

sky::Routine JOV_Settings::CachingLoop() {
    // The test is "greater than", so the stock settles one above the limit: with a limit of 3, two
    // queued icons and one in flight still start a fourth, and at 4 the loop sleeps for
    // kQueueFullDelay.
    while (true) {
        // Downloads still under way count as the icons they will become.
        if (static_cast<int>(iconCached_Ads.size()) + *iconsInFlight_ > maxLimit_IconCached_Ads) {
            co_await sky::WaitForSeconds(kQueueFullDelay);
        } else {
            CacheIconAd();
            co_await sky::WaitForSeconds(kNextIconDelay);
        }
    }
}

void JOV_Settings::BuildTargetedApps() {
    sky::Log::debug("targeted_Apps is null initializing again wait...");
    // The platform's list itself loses this game, as the catalogue data is shared.
    std::vector<std::string>& list =
        onIPhone() ? file_Data_Loaded.creativeGroup.appNames_IOS : file_Data_Loaded.creativeGroup.appNames_GP;
    // With "B" as this game, the list A, B, C becomes A, C, and newGame becomes A. Only the first
    // occurrence is removed.
    if (auto self = std::find(list.begin(), list.end(), GetGameName()); self != list.end()) list.erase(self);
    targeted_Apps = list;
    // A separate flag is needed because an empty list is a valid result; testing for emptiness
    // would rebuild it at every step.
    targeted_AppsBuilt = true;
    if (!targeted_Apps.empty()) newGame = targeted_Apps.front();
}

void JOV_Settings::CacheIconAd() {
    if (!targeted_AppsBuilt) BuildTargetedApps();
    if (targeted_Apps.empty()) return;
    sky::KeyValueStore* store = sky::KeyValueStore::current();
    if (!store) {
        sky::Log::warning("JOV: no key-value store; icon rotation skipped");
        return;
    }
    const int count = static_cast<int>(targeted_Apps.size());
    int index = store->getInt(kLastAdLoadedKey, 0);
    // The index comes from the store and may date from an earlier launch with a longer list: a
    // stored 4 with three games left starts again at 0.
    if (index >= count || index < 0) {
        index = 0;
        store->setInt(kLastAdLoadedKey, 0);
    }

    const std::string& name = targeted_Apps[static_cast<size_t>(index)];
    if (const AppData_Struct* game = FindGame(name); !game)
        sky::Log::debug("JOV: the catalogue has no entry for " + name);
    else if (game->imageUrls.empty())
        sky::Log::debug("JOV: " + name + " has no icon addresses");
    else
        startCoroutine(LoadImage(*game));

    // The rotation moves on whatever became of this step.
    const int next = index + 1;
    // With three games the stored index runs 0, 1, 2, 0. It is written without waiting for the
    // download, so a game whose icon fails does not hold up the rest.
    store->setInt(kLastAdLoadedKey, next >= count ? 0 : next);
}

// Takes a copy of the game, as the catalogue entry may be replaced while the download is pending.
// The caller must make sure there is at least one image address, since index 0 is used without a
// check.
sky::Routine JOV_Settings::LoadImage(AppData_Struct gameId) {
    // The last address is kept out of the draw when there are two or more.
    const int count = static_cast<int>(gameId.imageUrls.size());
    const int i = count >= 2 ? sky::Random::range(0, count - 1) : 0;
    sky::HttpClient* client = sky::HttpClient::current();
    if (!client) {
        error_ = "Could not download creative no network in this build";
        co_return;
    }
    CancelUnfinished pending{client->getImage(gameId.imageUrls[static_cast<size_t>(i)], kIconSide)};
    std::shared_ptr<sky::HttpRequest> request = pending.request;
    // Counted from the request to its result, also when the object goes away meanwhile.
    struct InFlight {
        // Shared with the component, so the destructor below still has a counter to lower if the
        // component is destroyed first.
        std::shared_ptr<int> count;
        explicit InFlight(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        ~InFlight() { --*count; }
    } inFlight{iconsInFlight_};
    sky::WaitUntil finished{[request] { return request->isDone(); }};  // named: see DownloadFile
    co_await finished;
    if (!request->ok()) {
        error_ = isNotAnImage(*request) ? "Texture is null" : "Could not download creative " + request->error();
        sky::Log::debug("JOV: " + error_);
        co_return;
    }
    texture_ = request->image();
    QueueIcon(Ad_Details_Loaded{gameId.name, platformLink(gameId), request->image()});
}

size_t JOV_Settings::iconQueueBytes() const {
    size_t bytes = 0;
    for (const Ad_Details_Loaded& ad : iconCached_Ads) bytes += ad.texture.rgba.size();
    return bytes;
}

void JOV_Settings::QueueIcon(Ad_Details_Loaded ad) {
    iconCached_Ads.push_back(std::move(ad));
    // Bounds whatever the server sends: never more than one icon past the limit, never
    // more than kMaxIconBytes of pixels; the oldest icons make room.
    const size_t maxCount = static_cast<size_t>(std::max(0, maxLimit_IconCached_Ads) + 1);
    size_t bytes = iconQueueBytes();
    // With a limit of 3, maxCount is 4 and a fifth icon pushes out the oldest; a negative limit
    // counts as 0 and leaves room for one. The size() > 1 test keeps the newest icon even when it
    // alone exceeds kMaxIconBytes.
    while (iconCached_Ads.size() > 1 && (iconCached_Ads.size() > maxCount || bytes > kMaxIconBytes)) {
        // Subtracted before the erase, while the front is still the icon being dropped; this keeps
        // the total right without adding up the queue again.
        bytes -= iconCached_Ads.front().texture.rgba.size();
        sky::Log::debug("JOV: icon queue full; dropped the oldest icon (" + iconCached_Ads.front().label + ")");
        iconCached_Ads.erase(iconCached_Ads.begin());
    }
}

}  // namespace stunts::JOV_Lib
