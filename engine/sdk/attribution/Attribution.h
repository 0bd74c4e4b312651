#pragma once
// Stand-in for the install-attribution service the cross-promotion placements call: it
// records icon impressions and store clicks with their campaign parameters, and for a
// click generates the store link carrying them and hands it back. Nothing leaves the
// machine; every call is written to the log ("request: attribution ...") and kept in
// calls() for tests.
//
// Application ids and parameters come from the maker's server, so they are treated as
// outside input: an id that is not a plain store id (letters, digits, '.', '_') or is
// longer than kMaxIdLength is refused, parameter names and values are cut to
// kMaxParamLength and percent-encoded into the link; nothing of them is ever run.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sky {

using AttributionParams = std::map<std::string, std::string>;

struct AttributionCall {
    std::string kind;  // "impression" or "click"
    std::string appId;
    std::string campaign;
    AttributionParams params;  // as recorded (after capping)
    std::string link;          // the generated link of a click, "" otherwise
};

class Attribution {
public:
    static constexpr size_t kMaxIdLength = 150;
    static constexpr size_t kMaxParamLength = 100;
    static constexpr size_t kMaxParams = 8;
    // The store the generated links point at.
    static constexpr const char* kStoreDetails = "https://play.store.test/store/apps/details?id=";

    static void recordImpression(const std::string& appId, const std::string& campaign, const AttributionParams& params);
    // Records the click and calls onLink with the generated store link (at once, on the
    // caller's thread). A refused id records nothing and calls nothing.
    static void attributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                      const AttributionParams& params,
                                      const std::function<void(const std::string& link)>& onLink);

    static const std::vector<AttributionCall>& calls();
    static void reset();

    static bool validAppId(const std::string& appId);
};

}  // namespace sky
