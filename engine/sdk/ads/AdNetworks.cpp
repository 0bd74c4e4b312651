/*
 * Keeps the last value each setter was given and appends a line of text per call to one shared
 * list. A repeated call overwrites the value but adds another line, so the list shows the whole
 * sequence until reset. Nothing is locked, so calls must not overlap across threads.
 */
#include "engine/sdk/ads/AdNetworks.h"

#include "engine/core/Log.h"

namespace sky {
namespace {
struct State {
    std::optional<bool> a, b, c, d, bAgeRestricted;
    bool bInitialized = false;
    AdNetworks::Dictionary dDictionary;
    std::vector<std::string> calls;
};

State& state() {
    static State s;
    return s;
}

const char* text(bool v) { return v ? "true" : "false"; }

void record(std::string call) {
    Log::debug("Ad network " + call);
    // Moved last, because the log line above still needs the text.
    state().calls.push_back(std::move(call));
}
}  // namespace

void AdNetworks::setNetworkAGdprConsent(bool consent) {
    state().a = consent;
    record(std::string("A consent ") + text(consent));
}

void AdNetworks::setNetworkBHasUserConsent(bool consent) {
    state().b = consent;
    record(std::string("B consent ") + text(consent));
}

void AdNetworks::setNetworkBAgeRestrictedUser(bool restricted) {
    state().bAgeRestricted = restricted;
    record(std::string("B age-restricted ") + text(restricted));
}

void AdNetworks::initializeNetworkB() {
    state().bInitialized = true;
    record("B initialise");
}

void AdNetworks::setNetworkCConsent(bool consent) {
    state().c = consent;
    record(std::string("C consent ") + text(consent));
}

void AdNetworks::setNetworkDConsent(const Dictionary& consent) {
    State& s = state();
    s.dDictionary = consent;
    // Starts at false so that a dictionary without "gdpr", even an empty one, reads as refused and
    // not as never told.
    s.d = false;
    std::string call = "D consent";
    for (const auto& [k, v] : consent) {
        call += " " + k + "=" + v;
        // Keys may repeat and the last one wins: "1" then "0" ends false. A value of "true" also
        // gives false.
        if (k == "gdpr") s.d = v == "1";
    }
    record(call);
}

std::optional<bool> AdNetworks::consent(const std::string& network) {
    const State& s = state();
    if (network == "A") return s.a;
    if (network == "B") return s.b;
    if (network == "C") return s.c;
    if (network == "D") return s.d;
    return std::nullopt;
}

std::optional<bool> AdNetworks::networkBAgeRestricted() { return state().bAgeRestricted; }
bool AdNetworks::networkBInitialized() { return state().bInitialized; }
const AdNetworks::Dictionary& AdNetworks::networkDDictionary() { return state().dDictionary; }
const std::vector<std::string>& AdNetworks::calls() { return state().calls; }
// Assigns into the same object, so references returned earlier by calls() stay valid and now show
// an empty list.
void AdNetworks::reset() { state() = State{}; }

}  // namespace sky
