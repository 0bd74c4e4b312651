/*
 * Runs a loopback HTTP server with scripted replies and drives a headless engine against it. The
 * request handler runs on the server's threads while a test changes replies and reads the logs
 * from its own, so the reply map and both logs share one mutex. serveCatalogue fills that map with
 * settings, group, catalogue and icon files that refer to one another. SetUp prepares the engine,
 * store, settings asset and boot scene before a test calls launch; the wait helpers then alternate
 * between waiting for HTTP results and stepping frames.
 */
#include "PromoTestSupport.h"

#include <stb_image_write.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/sdk/Platform.h"

namespace promotest {

using nlohmann::json;

// One pattern catches every GET. The handler copies its reply under the lock and waits without it,
// so a slow or hanging path doesn't block other requests or the setters. The constructor returns
// once the server is running, so a test can connect right away.
PromoServer::PromoServer() {
    http_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        {
            // The request is logged on arrival, before any delay. Because the reply is copied
            // here, a later set() or setDelay() affects new requests but not one already waiting.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(req.path);
            events_.push_back("start " + req.path);
            auto it = replies_.find(req.path);
            if (it == replies_.end()) reply.status = 404;
            else reply = it->second;
        }
        const auto until = std::chrono::steady_clock::now() + reply.delay;
        // Sleeps in 5 ms slices instead of one long sleep so that closing_ is noticed quickly;
        // with hang set, closing_ is the sole way out of this loop.
        while (!closing_ && (reply.hang || std::chrono::steady_clock::now() < until))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.status = reply.status;
        res.set_content(reply.body, reply.type);
        // The first lock ended with its block, so the mutex can be taken again here. "end" is
        // logged once the reply is filled in, just before the library sends it.
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back("end " + req.path);
    });
    // Binding comes before the thread starts, so the port is already known when base() is first
    // called. A failed bind throws instead of leaving tests to time out.
    port_ = http_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the promo test server cannot bind");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PromoServer::~PromoServer() {
    // Must be set before stop() and join(): a handler still in a hang or a long delay would
    // otherwise keep the listening thread from finishing.
    closing_ = true;
    http_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string PromoServer::base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void PromoServer::set(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = std::move(reply);
}

void PromoServer::remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.erase(path);
}

// For a path that has no reply yet, operator[] creates a default one, so the path then answers 200
// with an empty body instead of 404.
void PromoServer::setDelay(const std::string& path, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path].delay = delay;
}

// Returns a copy taken under the lock, so a test can walk it while requests are still arriving.
std::vector<std::string> PromoServer::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<std::string> PromoServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Counts arrivals, so requests answered with 404 and those still waiting are included.
int PromoServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const std::string& p : requests_) n += p == path;
    return n;
}

std::string png(uint8_t r, uint8_t g, uint8_t b, int width, int height) {
    std::vector<uint8_t> rgba;
    // Four bytes a pixel, fully opaque. The default 4 by 2 image takes 32 bytes, with a row stride
    // of 4 * 4 = 16.
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    std::string out;
    // The library hands the encoded bytes to a callback; the captureless lambda gets the output
    // string through the context pointer and appends to it.
    stbi_write_png_to_func(
        [](void* context, void* bytes, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

// The settings file is named after the game with spaces turned to underscores: "Skyway Stunts" is
// served at /wp-content/appsremotesettings/Skyway_Stunts.txt. The creativeGroup value "racers" in
// it has to match the name of the group file.
void serveCatalogue(PromoServer& server, const std::string& gameName) {
    std::string file = gameName;
    for (char& c : file)
        if (c == ' ') c = '_';
    json remote = {{"videoAdsIOS", "ios-video"},        {"videoAdsGP", "gp-video"},
                   {"mediationIOSAppID", "ios-app"},    {"mediationGPAppID", "gp-app"},
                   {"mediationGPBanner", "gp-banner"},  {"creativeGroup", "racers"}};
    server.set("/wp-content/appsremotesettings/" + file + ".txt", {200, remote.dump()});
    json group = {{"appNames_GP", {"Harbor Rush", gameName, "Tiny Tank Arena", "Canyon Drift"}},
                  {"appNames_IOS", {"Canyon Drift", "Harbor Rush"}}};
    server.set("/wp-content/creatives/racers.txt", {200, group.dump()});
    // Returns one catalogue entry and, as a side effect, registers its icons. Reds step by 10, so
    // icons 0, 1 and 2 of "canyon" are 10, 20 and 30 and a test can tell them apart. base() ends
    // in a slash, so the path is added without one, while the reply key needs it.
    auto game = [&](const std::string& name, const std::string& id, int icons) {
        json urls = json::array();
        for (int i = 0; i < icons; ++i) {
            const std::string path = "icons/" + id + "_" + std::to_string(i) + ".png";
            urls.push_back(server.base() + path);
            server.set("/" + path, {200, png(static_cast<uint8_t>(10 * (i + 1)), 0, 0), "image/png"});
        }
        return json{{"name", name},
                    {"playStoreLink", "https://play.store.test/store/apps/details?id=com.example." + id},
                    {"appStoreLink", "https://apps.store.test/app/" + id + "/id" + std::to_string(icons)},
                    {"imageUrls", urls}};
    };
    json list = {{"gameList",
                  {game(gameName, "self", 2), game("Harbor Rush", "harbor", 1), game("Tiny Tank Arena", "tank", 2),
                   game("Canyon Drift", "canyon", 3)}}};
    server.set("/wp-content/AppsList.txt", {200, list.dump()});
}

// The server is a member and is already listening here, so its address can go into the settings
// asset. The client options come last, once the engine exists.
void PromoFixture::SetUp() {
    engine = std::make_unique<skytest::EngineFixture>();
    sky::Paths::setDataDir(data.path());
    store = std::make_unique<sky::KeyValueStore>(data.path() / "prefs.db");
    sky::KeyValueStore::setCurrent(store.get());
    sky::Platform::reset();
    JOV_Lib::JOV_Settings_Data::setServerOverride("");
    writeSettings("Skyway Stunts", server.base());
    engine->writeScene(0, "Boot", json{{"objects", json::array()}});
    sky::SceneManager::loadSceneNow(0);
    sky::HttpOptions options;
    options.connectTimeout = std::chrono::milliseconds(2000);
    // Below runUntil's default limit of 10 s, which leaves a test room to see a request time out.
    options.totalTimeout = std::chrono::milliseconds(5000);
    sky::HttpClient::current()->setOptions(options);
}

void PromoFixture::TearDown() {
    // The engine goes first, while the store its objects may use is still alive; the current-store
    // pointer is cleared before the store itself is destroyed, so it never dangles.
    engine.reset();
    sky::KeyValueStore::setCurrent(nullptr);
    store.reset();
    sky::Platform::reset();
    JOV_Lib::JOV_Settings_Data::setServerOverride("");
}

void PromoFixture::writeSettings(const std::string& gameName, const std::string& base) {
    engine->writeResource("JOV_Settings",
                          json{{"dataAsset", "JOV_Settings_Data"},
                               {"fields", {{"gameName", gameName}, {"serverBaseAddress", base}}}});
}

JOV_Lib::JOV_Settings* PromoFixture::launch() {
    sky::GameObject* object = sky::createGameObject("JOV Manager");
    return object->addComponent<JOV_Lib::JOV_Settings>();
}

// The condition is tested before the deadline and before any frame, so one that already holds
// returns true with no game time spent. On timeout it returns false and leaves the assertion to
// the caller.
bool PromoFixture::runUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    sky::HttpClient& client = *sky::HttpClient::current();
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (client.pendingCount() > 0) client.waitForResult(std::chrono::milliseconds(20));
        engine->frames(1);
    }
    return true;
}

// Re-reads the pending count after each frame, so requests started by that frame are waited for
// too. Gives up quietly after 5 s, and runs no frame if nothing is pending.
void PromoFixture::settle() {
    sky::HttpClient& client = *sky::HttpClient::current();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.waitForResult(std::chrono::milliseconds(20));
        engine->frames(1);
    }
}

void PromoFixture::runFor(double seconds) {
    // Sixty frames to the second, rounded to the nearest: 0.33 s gives 19.8 + 0.5, cut to 20
    // frames.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        sky::HttpClient& client = *sky::HttpClient::current();
        // Renewed for each frame, so one stalled download can hold up several frames for about 5 s
        // of wall-clock time apiece.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (client.pendingCount() > 0 && !client.waitForResult(std::chrono::milliseconds(20)) &&
               std::chrono::steady_clock::now() < deadline) {
        }
        engine->frames(1);
    }
}

}  // namespace promotest
