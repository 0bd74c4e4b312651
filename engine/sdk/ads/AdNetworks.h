#pragma once
// The mediated networks' adapters, as far as the game talks to them: their consent
// setters, network B's age restriction and adapter start. The desktop build has no
// network to forward to; each call is recorded so tests and scenarios can check what
// the networks were told, in order.
//   A  the video network: GDPR consent metadata
//   B  has-user-consent flag, age-restricted-user flag, adapter initialisation
//   C  consent flag
//   D  a consent dictionary of string entries
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sky {

class AdNetworks {
public:
    using Dictionary = std::vector<std::pair<std::string, std::string>>;

    static void setNetworkAGdprConsent(bool consent);
    static void setNetworkBHasUserConsent(bool consent);
    static void setNetworkBAgeRestrictedUser(bool restricted);
    static void initializeNetworkB();
    static void setNetworkCConsent(bool consent);
    static void setNetworkDConsent(const Dictionary& consent);

    // What a network was last told about consent ("A" to "D"); empty when never told.
    // Network D counts as consenting when its dictionary says "gdpr" = "1".
    static std::optional<bool> consent(const std::string& network);
    static std::optional<bool> networkBAgeRestricted();
    static bool networkBInitialized();
    static const Dictionary& networkDDictionary();
    // "A consent true", "B consent true", "B age-restricted false", "B initialise",
    // "C consent true", "D consent gdpr_consent_available=true gdpr=1"
    static const std::vector<std::string>& calls();
    static void reset();
};

}  // namespace sky
