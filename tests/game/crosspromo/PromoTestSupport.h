#pragma once
// A headless game with the cross-promotion module pointed at a loopback server whose
// answers each test sets: files by path, with a status, a delay or a hang, and the
// order in which requests started and ended.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/RgbaImage.h"
#include "engine/store/KeyValueStore.h"
#include "game/crosspromo/JOV_Lib/JOV_Settings.h"

namespace promotest {

using namespace stunts;

struct Reply {
    int status = 200;
    std::string body;
    std::string type = "text/plain";
    std::chrono::milliseconds delay{0};
    bool hang = false;  // never answers (until the test ends)
};

class PromoServer {
public:
    PromoServer();
    ~PromoServer();
    std::string base() const;  // "http://127.0.0.1:PORT/"

    void set(const std::string& path, Reply reply);
    void remove(const std::string& path);  // then 404
    void setDelay(const std::string& path, std::chrono::milliseconds delay);
    // "start PATH" and "end PATH", in the order they happened.
    std::vector<std::string> events() const;
    std::vector<std::string> requests() const;  // paths, in the order they arrived
    int hits(const std::string& path) const;

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> closing_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> events_;
    std::vector<std::string> requests_;
};

// A small PNG of one colour.
std::string png(uint8_t r, uint8_t g, uint8_t b, int width = 4, int height = 2);

// The server's usual content: remote settings naming the group "racers", a group of
// three other games plus this one, and a catalogue with icons under /icons/.
void serveCatalogue(PromoServer& server, const std::string& gameName);

class PromoFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings asset "JOV_Settings" with this game name and the server's address.
    void writeSettings(const std::string& gameName, const std::string& base);
    // A new cross-promotion object; its component starts the chain at once.
    JOV_Lib::JOV_Settings* launch();
    // Frames until cond holds; HTTP results are waited for in wall-clock time between
    // frames, so downloads take (almost) no game time.
    bool runUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Game time, with every download settled before each frame.
    void runFor(double seconds);
    void settle();
    bool chainEnded(const JOV_Lib::JOV_Settings& s) const { return s.isInitializing != "none"; }

    PromoServer server;
    skytest::TempDir data;
    std::unique_ptr<sky::KeyValueStore> store;
    std::unique_ptr<skytest::EngineFixture> engine;
};

}  // namespace promotest
