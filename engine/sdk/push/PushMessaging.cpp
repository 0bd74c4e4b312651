/*
 * Keeps token and message subscribers in one shared state and calls them through deliver(), which
 * the public calls reach only by way of ServiceTasks, so no handler runs inside a subscribe or
 * deliverMessage() call. The first token subscription starts the issue of a token, and the first
 * message subscription queues the messages listed in the settings. Both kinds of subscription draw
 * their ids from one counter.
 */
#include "engine/sdk/push/PushMessaging.h"

#include <algorithm>
#include <exception>
#include <random>

#include "engine/core/Log.h"
#include "engine/sdk/analytics/AnalyticsHub.h"
#include "engine/sdk/analytics/ServiceTasks.h"

namespace sky {
namespace {
struct State {
    std::vector<std::pair<PushMessaging::SubscriptionId, PushMessaging::TokenHandler>> tokenHandlers;
    std::vector<std::pair<PushMessaging::SubscriptionId, PushMessaging::MessageHandler>> messageHandlers;
    // Starts at 1 because deliver() takes the id 0 to mean every subscriber.
    PushMessaging::SubscriptionId nextId = 1;
    std::string token;
    // True from the scheduling of issueToken() until it runs, so several early subscribers share
    // one token.
    bool tokenPending = false;
    // Stays set until reset(), so a later message subscription does not queue the listed messages
    // again.
    bool scriptedStarted = false;
};

State& state() {
    static State s;
    return s;
}

// Drawn from the system's generator, not the game's seeded one: a token must not be
// guessable, and drawing it must not change the game's random sequence.
std::string newToken() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 16; ++i) {
        // One draw gives four bytes, lowest first, two digits each: 0x12345678 becomes "78563412".
        // Sixteen draws make 128 characters.
        uint32_t v = rd();
        for (int k = 0; k < 4; ++k, v >>= 8) {
            t.push_back(hex[(v >> 4) & 15]);
            t.push_back(hex[v & 15]);
        }
    }
    return t;
}

template <class Handlers, class Arg>
void deliver(Handlers State::*list, const Arg& arg, PushMessaging::SubscriptionId only = 0) {
    auto copy = state().*list;  // handlers may unsubscribe while we go
    for (auto& [id, handler] : copy) {
        if (only && id != only) continue;
        // The copy can still hold a handler that an earlier one has just unsubscribed, so the live
        // lists are asked before each call. Handlers added during the delivery are not in the copy
        // and miss it.
        if (!PushMessaging::subscribed(id)) continue;
        try {
            handler(arg);
        } catch (const std::exception& e) {
            Log::error(std::string("A push handler failed: ") + e.what());
        }
    }
}

void issueToken() {
    State& s = state();
    // The flag and token are updated before delivery, so a handler that subscribes another one
    // finds the token present and does not start a second issue.
    s.tokenPending = false;
    s.token = newToken();
    Log::debug("Push messaging: registration token issued");
    deliver(&State::tokenHandlers, s.token);
}

void startScriptedMessages() {
    for (const auto& m : AnalyticsHub::settings().pushMessages) {
        PushMessage msg{m.from, m.messageId, m.data};
        ServiceTasks::after(m.after, [msg] { deliver(&State::messageHandlers, msg); });
    }
}
}  // namespace

PushMessaging::SubscriptionId PushMessaging::subscribeTokenReceived(TokenHandler handler) {
    State& s = state();
    SubscriptionId id = s.nextId++;
    s.tokenHandlers.emplace_back(id, std::move(handler));
    if (!s.token.empty()) {
        // Captures only the id and looks up handler and token when it runs, so unsubscribing
        // before then cancels the call.
        ServiceTasks::after(0, [id] { deliver(&State::tokenHandlers, state().token, id); });
    } else if (!s.tokenPending) {
        s.tokenPending = true;
        ServiceTasks::after(AnalyticsHub::settings().pushTokenDelay, issueToken);
    }
    return id;
}

PushMessaging::SubscriptionId PushMessaging::subscribeMessageReceived(MessageHandler handler) {
    State& s = state();
    SubscriptionId id = s.nextId++;
    s.messageHandlers.emplace_back(id, std::move(handler));
    if (!s.scriptedStarted) {
        s.scriptedStarted = true;
        startScriptedMessages();
    }
    return id;
}

void PushMessaging::unsubscribe(SubscriptionId id) {
    State& s = state();
    std::erase_if(s.tokenHandlers, [id](const auto& h) { return h.first == id; });
    std::erase_if(s.messageHandlers, [id](const auto& h) { return h.first == id; });
}

bool PushMessaging::subscribed(SubscriptionId id) {
    const State& s = state();
    auto match = [id](const auto& h) { return h.first == id; };
    return std::any_of(s.tokenHandlers.begin(), s.tokenHandlers.end(), match) ||
           std::any_of(s.messageHandlers.begin(), s.messageHandlers.end(), match);
}

// The receivers are those subscribed when the task runs, not those subscribed at this call.
void PushMessaging::deliverMessage(PushMessage message) {
    ServiceTasks::after(0, [m = std::move(message)] { deliver(&State::messageHandlers, m); });
}

bool PushMessaging::hasToken() { return !state().token.empty(); }

void PushMessaging::reset() {
    // Ids keep counting, so an id kept from an earlier run never names a new subscription.
    auto next = state().nextId;
    state() = State{};
    state().nextId = next;
}

}  // namespace sky
