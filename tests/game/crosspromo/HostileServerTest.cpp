// A server that answers every icon slowly with a 4096 x 4096 picture cannot make the icon
// queue grow without bound: downloads in flight count against the limit (at most limit +
// 1 icons), icons are decoded to fit 512 x 512, and the queue's pixels stay under its cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "PromoTestSupport.h"
#include "engine/core/Time.h"

using namespace stunts;

namespace {

using JOV_Lib::JOV_Settings;
using promotest::Reply;

class HostileServer : public promotest::PromoFixture {
protected:
    // Every icon of the catalogue becomes one big picture, answered after `delay`.
    void serveHugeIcons(std::chrono::milliseconds delay) {
        promotest::serveCatalogue(server, "Skyway Stunts");
        const std::string huge = promotest::png(200, 30, 30, 4096, 4096);
        for (const char* path : {"/icons/harbor_0.png", "/icons/tank_0.png", "/icons/tank_1.png", "/icons/canyon_0.png",
                                 "/icons/canyon_1.png", "/icons/canyon_2.png"})
            server.set(path, Reply{200, huge, "image/png", delay});
    }
    JOV_Settings* initialized() {
        JOV_Settings* s = launch();
        EXPECT_TRUE(runUntil([&] { return chainEnded(*s); }));
        EXPECT_TRUE(s->isInitialized) << s->error_;
        return s;
    }
    struct Peak {
        size_t icons = 0, bytes = 0;
        int side = 0;
    };
    void note(const JOV_Settings& s, Peak& peak) {
        peak.icons = std::max(peak.icons, s.iconCached_Ads.size());
        peak.bytes = std::max(peak.bytes, s.iconQueueBytes());
        for (const auto& ad : s.iconCached_Ads) peak.side = std::max({peak.side, ad.texture.width, ad.texture.height});
        peak.side = std::max({peak.side, s.texture_.width, s.texture_.height});
    }
};

TEST_F(HostileServer, SlowHugeIconsStayWithinLimitPlusOne) {
    // Each icon takes 1.5 s of wall time while the game runs 6 game-seconds in that time:
    // two caching steps pass while one download is still under way.
    serveHugeIcons(std::chrono::milliseconds(1500));
    JOV_Settings* s = initialized();
    Peak peak;
    const double end = sky::Time::time() + 90;
    while (sky::Time::time() < end) {
        engine->frames(1, 0.1f);
        note(*s, peak);
        EXPECT_LE(s->iconCached_Ads.size() + static_cast<size_t>(s->iconDownloadsInFlight()), 6u);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    settle();
    note(*s, peak);
    EXPECT_EQ(peak.icons, 6u) << "the queue fills to limit + 1 and no further";
    EXPECT_EQ(peak.side, JOV_Settings::kIconSide);
    EXPECT_LE(peak.bytes, 6u * 512 * 512 * 4);
    ASSERT_FALSE(s->iconCached_Ads.empty());
    EXPECT_EQ(s->iconCached_Ads.front().texture.rgba[0], 200);  // the picture, scaled, not cut
    RecordProperty("peak_icon_queue_bytes", std::to_string(peak.bytes));
}

TEST_F(HostileServer, TheQueueDropsItsOldestIconsBeyondItsByteCap) {
    serveHugeIcons(std::chrono::milliseconds(0));
    JOV_Settings* s = initialized();
    s->maxLimit_IconCached_Ads = 40;  // only the byte cap holds the queue now
    Peak peak;
    for (int step = 0; step < 20; ++step) {
        runFor(3.0);
        note(*s, peak);
    }
    // 1 MiB an icon at 512 x 512: 16 fit under the cap.
    EXPECT_LE(peak.bytes, JOV_Settings::kMaxIconBytes);
    EXPECT_EQ(s->iconCached_Ads.size(), JOV_Settings::kMaxIconBytes / (512 * 512 * 4));
}

}  // namespace
