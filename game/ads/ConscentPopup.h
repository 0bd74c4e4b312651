#pragma once
// The privacy-consent popup of the boot scene. Until the player accepts it once, the
// splash stays disabled and the cross-promotion object inactive, so no download and no
// ad request leaves the machine; the choice is stored before either starts. Later
// launches pass straight through.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class ConscentPopup : public sky::Component {
    SKY_TYPE(ConscentPopup, sky::Component)
public:
    static constexpr const char* kConsentKey = "ConsentPopUp";

    sky::Ref<sky::Component> camera_;      // the boot scene's splash
    sky::Ref<sky::GameObject> jovManager;  // the cross-promotion object

    void onEnable() override;

    void InitPopup();
    void ConscentAccept();
    void PrivacyPolicy();
};

}  // namespace stunts
