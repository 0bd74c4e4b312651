/*
 * Checks and trims campaign data, then logs each accepted call and appends it to an in-memory
 * history. Both entry points test the id first and build the record from capped copies, so the
 * log, the history and the link all show the same trimmed values. calls() returns the live list by
 * reference, so later calls and reset() change what its holder sees.
 */
#include "engine/sdk/attribution/Attribution.h"

#include "engine/core/Log.h"
#include "engine/core/PercentEncode.h"

namespace sky {

namespace {

std::vector<AttributionCall>& history() {
    static std::vector<AttributionCall> calls;
    return calls;
}

// The limit counts bytes before percent-encoding, so the encoded form in a link can be longer.
std::string capped(const std::string& s) { return s.size() > Attribution::kMaxParamLength ? s.substr(0, Attribution::kMaxParamLength) : s; }


AttributionParams cappedParams(const AttributionParams& params) {
    AttributionParams out;
    for (const auto& [k, v] : params) {
        // The map iterates in name order, so with names a to j the entries a to h are kept. Names
        // that become equal after capping share one entry, and the later value wins.
        if (out.size() == Attribution::kMaxParams) break;
        out[capped(k)] = capped(v);
    }
    return out;
}

std::string describe(const AttributionCall& c) {
    std::string s = c.kind + " app=" + c.appId + " campaign=" + percentEncode(c.campaign);
    for (const auto& [k, v] : c.params) s += " " + percentEncode(k) + "=" + percentEncode(v);
    return s;
}

// An empty id is recorded as it is (a new-game button with no game chosen still calls).
bool accepted(const std::string& appId, const char* kind) {
    if (Attribution::validAppId(appId)) return true;
    Log::warning(std::string("attribution: refused ") + kind + " for an application id that is not a store id (" +
                 std::to_string(appId.size()) + " characters)");
    return false;
}

}  // namespace

// Exactly kMaxIdLength characters still pass, and so does an empty id, since the loop then finds
// nothing to refuse.
bool Attribution::validAppId(const std::string& appId) {
    if (appId.size() > kMaxIdLength) return false;
    for (unsigned char c : appId) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void Attribution::recordImpression(const std::string& appId, const std::string& campaign,
                                   const AttributionParams& params) {
    if (!accepted(appId, "impression")) return;
    AttributionCall call{"impression", appId, capped(campaign), cappedParams(params), ""};
    Log::debug("request: attribution " + describe(call));
    history().push_back(std::move(call));
}

void Attribution::attributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                        const AttributionParams& params,
                                        const std::function<void(const std::string& link)>& onLink) {
    if (!accepted(appId, "click")) return;
    AttributionCall call{"click", appId, capped(campaign), cappedParams(params), ""};
    // Each part is encoded here so that a '&' or '=' inside a value cannot split the referrer. The
    // whole is encoded again below to travel as one query value, so a %20 from this pass becomes
    // %2520 in the link.
    std::string referrer = "utm_campaign=" + percentEncode(call.campaign);
    for (const auto& [k, v] : call.params) referrer += "&" + percentEncode(k) + "=" + percentEncode(v);
    call.link = std::string(kStoreDetails) + appId + "&referrer=" + percentEncode(referrer);
    Log::debug("request: attribution " + describe(call));
    Log::debug("attribution: store link " + call.link);
    // Copied because call is moved away next; the copy also stays valid if onLink records another
    // call or resets the history.
    std::string link = call.link;
    history().push_back(std::move(call));
    if (onLink) onLink(link);
}

const std::vector<AttributionCall>& Attribution::calls() { return history(); }
void Attribution::reset() { history().clear(); }

}  // namespace sky
