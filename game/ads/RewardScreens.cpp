/*
 * Reaches a loaded screen by class name and calls one of its methods by name, so the caller needs
 * no header of that screen. The reward's name serves the log lines only and plays no part in the
 * lookup.
 */
#include "game/ads/RewardScreens.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

sky::Component* findRewardScreen(std::string_view className) {
    for (sky::Component* c : sky::allActiveComponents())
        if (c->type().isA(className)) return c;
    return nullptr;
}

bool callRewardScreen(std::string_view className, std::string_view method, std::string_view reward) {
    sky::Component* screen = findRewardScreen(className);
    if (!screen) {
        sky::Log::debug("Reward " + std::string(reward) + " skipped: no " + std::string(className) + " is loaded");
        return false;
    }
    // A false result is read as the screen having no method of that name.
    if (!screen->callMethod(method)) {
        sky::Log::warning("Reward " + std::string(reward) + " skipped: " + screen->describe() + " has no " +
                          std::string(method));
        return false;
    }
    return true;
}
