#pragma once
// An icon placement on a screen: shows the next queued icon of another of the maker's
// games with its name, records the impression, and opens that game's store page through
// the attribution service when tapped. Polls once a frame while no icon is queued.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Image;
class Text;
}  // namespace sky

namespace stunts {

class JOV_Ads;

class SetNativeAd : public sky::Component {
    SKY_TYPE(SetNativeAd, sky::Component)
public:
    // Catalogue names and links come from the server; longer ones are cut.
    static constexpr size_t kMaxNameLength = 60;
    static constexpr size_t kMaxLinkLength = 512;

    sky::Ref<JOV_Ads> jov_Ads;
    std::string screenName;
    sky::Ref<sky::GameObject> adHolder;
    sky::Ref<sky::Image> productIcon;
    sky::Ref<sky::Text> productName;
    std::string productLink;

    void onEnable() override;
    void onDisable() override;

    void OpenLink();
    void onOpenStoreLinkGenerated(const std::string& link);

    // The "Native" event's parameter: the shown name with spaces as "_".
    std::string eventName() const;

private:
    sky::Routine IsAdAvailable();
    bool TryShowNext();
    sky::RoutineHandle polling_;
};

}  // namespace stunts
