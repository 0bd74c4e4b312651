/*
 * Holds the one full-screen ad on display and runs it from open() to close(): advance() counts it
 * down, while draw() paints it and turns mouse clicks into close() or clickThrough(). They share
 * the single optional behind current(), and an empty optional means that no ad is showing. Ad
 * events are posted to AdEventQueue instead of being raised here; HouseAds::tick() calls advance()
 * and then delivers the queue. draw() paints the banners too, but passes their taps on only while
 * no full-screen ad is up.
 */
#include "engine/sdk/ads/AdsOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Log.h"
#include "engine/sdk/ads/AdEmit.h"
#include "engine/sdk/ads/AdEventQueue.h"
#include "engine/sdk/ads/BannerView.h"
#include "engine/sdk/ads/HouseAds.h"
#include "engine/ui/Ui.h"

namespace sky {
namespace {
struct Showing {
    std::shared_ptr<AdUnit> unit;  // kept alive until closed, even if the game dropped it
    ShowOutcome outcome = ShowOutcome::Interactive;
    double remaining = 0;
    // Set when the countdown reaches 0, whatever the format; earned follows only for a rewarded
    // ad.
    bool finished = false;
    bool earned = false;
    bool clickedThrough = false;
    ImU32 colour = IM_COL32(40, 44, 70, 255);
};

std::optional<Showing>& current() {
    static std::optional<Showing> s;
    return s;
}

// Reads exactly six hex digits of either case, red first and without a leading '#': "FF8000" gives
// 255, 128, 0 at full opacity. Another length or a single bad digit gives the fallback, so open()
// keeps the default card colour.
ImU32 parseColour(const std::string& hex, ImU32 fallback) {
    if (hex.size() != 6) return fallback;
    unsigned v = 0;
    for (char c : hex) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0) return fallback;
        v = v * 16 + (unsigned)d;
    }
    return IM_COL32((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 255);
}

// The event holds a shared_ptr, so the ad lives until its handlers have run, even though close()
// has let go of it by then.
void postFor(const std::shared_ptr<AdUnit>& unit, void (*emit)(AdUnit&)) {
    AdEventQueue::post([unit, emit] { emit(*unit); });
}

// Only x is centred; y is the top edge of the text.
void centredText(ImDrawList& list, float size, float cx, float y, ImU32 col, const char* text) {
    ImFont* font = ImGui::GetFont();
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    list.AddText(font, size, ImVec2(cx - extent.x * 0.5f, y), col, text);
}

// Scales with the window height but never below 1. At 1920 x 1080 the scale is 1.5, so a 320 x 50
// banner becomes 480 x 75 and spans x 720 to 1200. The width is capped at the window's; the height
// is not reduced with it.
AdsOverlay::Rect bannerRect(const BannerView& b, int width, int height) {
    float scale = std::max(1.0f, height / 720.0f);
    float w = std::min((float)width, b.size().width * scale), h = b.size().height * scale;
    float x0 = (width - w) * 0.5f;
    float y0 = b.position() == AdPosition::Top ? 0.0f : height - h;
    return {x0, y0, x0 + w, y0 + h};
}

void drawBanners(ImDrawList& list, int width, int height, bool takeClicks) {
    ImGuiIO& io = ImGui::GetIO();
    for (auto& banner : HouseAds::bannersOnScreen()) {
        AdsOverlay::Rect r = bannerRect(*banner, width, height);
        list.AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), IM_COL32(30, 30, 40, 235));
        list.AddRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), IM_COL32(255, 200, 40, 255));
        float size = (r.y1 - r.y0) * 0.4f;
        centredText(list, size, (r.x0 + r.x1) * 0.5f, (r.y0 + r.y1 - size) * 0.5f, IM_COL32_WHITE, "Ad  -  Skyway Stunts");
        if (takeClicks && io.MouseClicked[0] && r.contains(io.MousePos.x, io.MousePos.y)) HouseAds::tapBanner(*banner);
    }
}

// Text sizes, offsets and rounded corners are fractions of the card's height, so they follow the
// card when layout() shrinks it.
void drawCard(ImDrawList& list, const AdsOverlay::Layout& l, const Showing& s) {
    const AdsOverlay::Rect& c = l.card;
    float h = c.y1 - c.y0, cx = (c.x0 + c.x1) * 0.5f;
    bool rewarded = s.unit->format() == AdFormat::Rewarded;
    list.AddRectFilled(ImVec2(l.screen.x0, l.screen.y0), ImVec2(l.screen.x1, l.screen.y1), IM_COL32(0, 0, 0, 200));
    list.AddRectFilled(ImVec2(c.x0, c.y0), ImVec2(c.x1, c.y1), s.colour, h * 0.04f);
    list.AddRect(ImVec2(c.x0, c.y0), ImVec2(c.x1, c.y1), IM_COL32(255, 255, 255, 200), h * 0.04f, 0, 2.0f);

    centredText(list, h * 0.07f, cx, c.y0 + h * 0.06f, IM_COL32(255, 255, 255, 190),
                rewarded ? "Rewarded video" : "Advertisement");
    centredText(list, h * 0.11f, cx, c.y0 + h * 0.18f, IM_COL32_WHITE, "SKYWAY STUNTS");
    if (!s.finished) {
        char number[16];
        // Rounding up keeps a 1 on screen until the countdown ends. The small subtraction stops
        // rounding noise from showing a number too high: 3.0000000001 still reads 3.
        std::snprintf(number, sizeof number, "%d", (int)std::ceil(s.remaining - 1e-9));
        centredText(list, h * 0.32f, cx, c.y0 + h * 0.36f, IM_COL32_WHITE, number);
        centredText(list, h * 0.06f, cx, c.y0 + h * 0.8f, IM_COL32(255, 255, 255, 200),
                    rewarded ? "Watch to the end to earn your reward" : "You can close this ad at any time");
    } else {
        centredText(list, h * 0.12f, cx, c.y0 + h * 0.45f, IM_COL32(255, 230, 80, 255),
                    rewarded ? "Reward earned!" : "Thanks for watching");
        centredText(list, h * 0.06f, cx, c.y0 + h * 0.8f, IM_COL32(255, 255, 255, 200), "Close the ad to continue");
    }

    const AdsOverlay::Rect& b = l.closeButton;
    ImVec2 centre((b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f);
    float r = (b.x1 - b.x0) * 0.5f;
    // The button looks dim while closing would forfeit the reward, but it works all the same:
    // draw() does not look at this flag.
    bool bright = s.finished || !rewarded;
    list.AddCircleFilled(centre, r, bright ? IM_COL32(0, 0, 0, 220) : IM_COL32(0, 0, 0, 120));
    ImU32 cross = bright ? IM_COL32_WHITE : IM_COL32(255, 255, 255, 120);
    float a = r * 0.45f;
    list.AddLine(ImVec2(centre.x - a, centre.y - a), ImVec2(centre.x + a, centre.y + a), cross, 2.5f);
    list.AddLine(ImVec2(centre.x - a, centre.y + a), ImVec2(centre.x + a, centre.y - a), cross, 2.5f);
}

// A full-screen ad takes every press meant for the game's UI under it.
[[maybe_unused]] const bool blocksUi = [] {
    Ui::addInputBlocker(AdsOverlay::isShowing, "is under the ad that is showing");
    return true;
}();
}  // namespace

bool AdsOverlay::isShowing() { return current().has_value(); }
AdFormat AdsOverlay::format() { return current() ? current()->unit->format() : AdFormat::Interstitial; }
double AdsOverlay::remaining() { return current() ? current()->remaining : 0.0; }
bool AdsOverlay::countdownFinished() { return current() && current()->finished; }
bool AdsOverlay::rewardEarned() { return current() && current()->earned; }

// Call it only when isShowing() is false, as HouseAds::show() makes sure; a second open() would
// replace the current ad without a closed event.
void AdsOverlay::open(std::shared_ptr<AdUnit> unit, ShowOutcome outcome, double seconds, std::string colourHex) {
    Showing s;
    s.unit = std::move(unit);
    s.outcome = outcome;
    s.remaining = seconds;
    s.colour = parseColour(colourHex, s.colour);
    current() = std::move(s);
    Log::debug(std::string("House ad: showing a ") + adFormatName(current()->unit->format()) + " ad");
}

void AdsOverlay::close() {
    if (!current()) return;
    // The unit and the flag are taken out before reset() destroys the Showing that holds them.
    std::shared_ptr<AdUnit> unit = std::move(current()->unit);
    bool earned = current()->earned;
    current().reset();
    // An ad that was destroyed while on screen must stay Destroyed; turning it into Used would let
    // it load again.
    if (unit->state_ == AdState::Showing) unit->state_ = AdState::Used;
    Log::debug(std::string("House ad: closed ") + (earned ? "after the payout" : "before the end"));
    postFor(unit, AdEmit::closed);
}

// Counts once per showing: further taps on the card post nothing.
void AdsOverlay::clickThrough() {
    if (!current() || current()->clickedThrough) return;
    current()->clickedThrough = true;
    postFor(current()->unit, AdEmit::leftApplication);
}

// Does at most one step per call. A scripted Close ends the ad on the first call, before any
// countdown, so it never pays. Otherwise the call that ends the countdown returns, and a scripted
// Complete closes on the next one: with 5 seconds and steps of 0.5, the tenth call finishes and
// the eleventh closes. An Interactive ad stays open until close() is called.
void AdsOverlay::advance(float dt) {
    if (!current()) return;
    Showing& s = *current();
    if (s.outcome == ShowOutcome::Close) return close();
    if (!s.finished) {
        s.remaining -= dt;
        // A leftover of up to a microsecond counts as zero, so rounding in the summed steps does
        // not cost an extra frame.
        if (s.remaining > 1e-6) return;
        s.remaining = 0;
        s.finished = true;
        if (s.unit->format() == AdFormat::Rewarded) {
            s.earned = true;
            ++HouseAds::mutableCounters().rewardsEarned;
            // Copied now, so the event pays what was set when the countdown ended, even if the
            // settings change before delivery.
            Reward reward = HouseAds::settings().reward;
            std::shared_ptr<AdUnit> unit = s.unit;
            AdEventQueue::post([unit, reward] { AdEmit::earnedReward(*unit, reward); });
        }
        return;
    }
    // Scripted viewers close the ad the frame after it ended.
    if (s.outcome == ShowOutcome::Complete) close();
}

// Drops the ad without a closed event and without touching the unit's state.
void AdsOverlay::reset() { current().reset(); }

// At 1280 x 720 the card reaches its cap of 640 x 400 and spans (320, 160) to (960, 560). The
// close button is then 44 wide with a margin of 13.2, which puts it at (902.8, 173.2) to (946.8,
// 217.2). Its side never drops below 28, so it stays easy to hit on a small card.
AdsOverlay::Layout AdsOverlay::layout(int width, int height) {
    Layout l;
    float w = (float)width, h = (float)height;
    l.screen = {0, 0, w, h};
    float cw = std::min(w * 0.8f, 640.0f), ch = std::min(h * 0.75f, 400.0f);
    l.card = {(w - cw) * 0.5f, (h - ch) * 0.5f, (w + cw) * 0.5f, (h + ch) * 0.5f};
    float side = std::max(28.0f, ch * 0.11f), margin = side * 0.3f;
    l.closeButton = {l.card.x1 - margin - side, l.card.y0 + margin, l.card.x1 - margin, l.card.y0 + margin + side};
    return l;
}

void AdsOverlay::draw(ImDrawList& list, int width, int height) {
    // Banners come first so that the dimmed screen covers them. Whether they take clicks is
    // settled before the close button is handled, so the click that closes an ad cannot also tap a
    // banner.
    drawBanners(list, width, height, !current());
    if (!current()) return;
    Layout l = layout(width, height);
    drawCard(list, l, *current());
    // Every click while an ad shows belongs to the ad.
    ImGuiIO& io = ImGui::GetIO();
    if (!io.MouseClicked[0]) return;
    // The button lies inside the card, so it is tested first; otherwise closing would count as a
    // click-through. A click outside the card does nothing.
    if (l.closeButton.contains(io.MousePos.x, io.MousePos.y)) close();
    else if (l.card.contains(io.MousePos.x, io.MousePos.y)) clickThrough();
}

}  // namespace sky
