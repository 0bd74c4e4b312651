/*
 * Serves the link texts from one settings record that is loaded on demand. Every accessor goes
 * through links(), so the first call of any of them triggers the load and the others share its
 * result.
 */
#include "game/state/Constant.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"

namespace stunts {

SKY_REGISTER(ConstantLinks) {
    t.field("moreGames", &ConstantLinks::moreGames);
    t.field("rateUs", &ConstantLinks::rateUs);
    t.field("privacyPolicy", &ConstantLinks::privacyPolicy);
    t.field("facebookShare", &ConstantLinks::facebookShare);
    t.field("facebookLike", &ConstantLinks::facebookLike);
}

namespace {
const ConstantLinks& links() {
    // A static local is initialised once, so a missing record is reported once and the empty
    // substitute stays for the rest of the run. It also keeps the record alive, which the returned
    // string references depend on.
    static const std::shared_ptr<ConstantLinks> loaded = [] {
        auto l = sky::Resources::load<ConstantLinks>("Constant links");
        if (!l) {
            sky::Log::error("Constant: the settings \"Constant links\" are missing; links stay empty");
            l = std::make_shared<ConstantLinks>();
        }
        return l;
    }();
    return *loaded;
}
}  // namespace

const std::string& Constant::m_MoreGames() { return links().moreGames; }
const std::string& Constant::m_RateUS() { return links().rateUs; }
const std::string& Constant::m_PrivacyPolicy() { return links().privacyPolicy; }
const std::string& Constant::m_FacebookShare() { return links().facebookShare; }
const std::string& Constant::m_FacebookLike() { return links().facebookLike; }

}  // namespace stunts
