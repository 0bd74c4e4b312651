/*
 * Puts a short-lived text line on a screen when no rewarded video is ready. videoReadyOrNotice
 * asks the ads facade and falls back to show, which finds or builds the line, fills its countdown
 * and activates it. From then on update counts down and deactivates the object, which stays in
 * place for the next press.
 */
#include "game/ads/NoVideoNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"

namespace stunts {

SKY_REGISTER(NoVideoNotice) { t.field("remaining", &NoVideoNotice::remaining); }

void NoVideoNotice::update() {
    remaining -= sky::Time::unscaledDeltaTime();
    if (remaining <= 0.0f) gameObject().setActive(false);
}

void NoVideoNotice::show(sky::GameObject& screen) {
    // The object's name is the only link to an earlier line, so a screen's child with this name
    // must carry a NoVideoNotice.
    sky::Transform* existing = screen.transform().find(kObjectName);
    sky::GameObject* line = existing ? &existing->gameObject() : nullptr;
    if (!line) {
        line = sky::createGameObject(kObjectName);
        line->transform().setParent(&screen.transform(), false);
        auto* rect = line->addComponent<sky::RectTransform>();
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 0.0f};
        rect->pivot = {0.5f, 0.0f};
        // With a height of 50 and the pivot at its bottom, the line covers 150 to 200 units above
        // the screen's lower edge.
        rect->anchoredPosition = {0.0f, 150.0f};
        rect->sizeDelta = {0.0f, 50.0f};
        auto* text = line->addComponent<sky::Text>();
        text->text = kMessage;
        text->fontSize = 28;
        text->fontStyle = sky::FontStyle::Bold;
        text->alignment = sky::TextAnchor::MiddleCenter;
        text->color = sky::Color{1.0f, 0.82f, 0.4f, 1.0f};
        text->raycastTarget = false;
        line->addComponent<NoVideoNotice>();
    }
    // Needed for a new line too: remaining starts at 0, and the first update would hide the line
    // at once.
    line->getComponent<NoVideoNotice>()->remaining = kSeconds;
    line->setActive(true);
    sky::Log::debug(std::string(kMessage) + " (" + screen.path() + ")");
}

bool NoVideoNotice::videoReadyOrNotice(sky::GameObject& screen) {
    AdsManager* ads = AdsManager::instance.get();
    // A missing facade counts as no video, so the player still gets the notice.
    if (ads && ads->HasRewardedVideo()) return true;
    show(screen);
    return false;
}

}  // namespace stunts
