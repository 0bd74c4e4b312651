#pragma once
// The full-screen house ad: a dimmed screen with a card, the countdown and a close
// button, drawn over the game in the window (headless it exists as state only). A
// rewarded ad pays out when its countdown ends; closing it earlier forfeits the reward.
// The countdown runs on real time: an ad watched from a frozen screen (time scale 0)
// still plays. While an ad shows, the overlay takes every click, so the game's input
// routing must ignore the pointer while isShowing() is true.
#include <memory>
#include <string>

#include "engine/sdk/ads/AdTypes.h"

struct ImDrawList;

namespace sky {

class AdUnit;

class AdsOverlay {
public:
    static bool isShowing();
    static AdFormat format();        // of the ad on screen
    static double remaining();       // seconds of countdown left
    static bool countdownFinished();
    static bool rewardEarned();      // the ad on screen has paid out

    // The player's close button: closes at once; a rewarded ad whose countdown has not
    // ended pays nothing.
    static void close();
    // A tap on the card: the advertiser's page would open (the left-application event).
    static void clickThrough();

    struct Rect {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    };
    struct Layout {
        Rect screen, card, closeButton;
    };
    static Layout layout(int width, int height);

    // The Overlay drawer: draws the ad on screen (and banners) and takes the clicks of
    // ImGui's mouse state. Needs a current ImGui frame.
    static void draw(ImDrawList& list, int width, int height);

    // For the backend.
    static void open(std::shared_ptr<AdUnit> unit, ShowOutcome outcome, double seconds, std::string colourHex);
    static void advance(float unscaledDt);
    static void reset();
};

}  // namespace sky
