#pragma once
// Key names shared across the game, and the five link fields. The links are settings:
// they come from the data asset "Constant links" the first time the class is used.
#include <string>

#include "engine/core/DataAsset.h"

namespace stunts {

class Constant {
public:
    static inline const std::string levelCompleted = "LevelCompleted";
    static inline const std::string totalPlayerUnlocked = "TotalPlayerUnlocked";
    static inline const std::string levelSelected = "LevelSelected";
    static inline const std::string playerSelected = "PlayerSelected";
    static inline const std::string playerCash = "PlayerCash";
    static inline const std::string playerUnlocked = "PlayerUnlocked";
    static inline const std::string stopButtonPressed = "StopButtonPressed";
    static inline const std::string rateGame = "RateGame";
    static inline const std::string enableCount = "EnableCount";
    static inline const std::string tutorial = "Tutorial";
    static inline const std::string rateURL = "RateURL";
    static inline const std::string Quality = "Quality";
    static inline const std::string isQualitySet = "IsQualitySet";
    static inline const std::string Shadow = "Shadow";
    static inline const std::string SoundVolume = "Sound";
    static inline const std::string Vibration = "Vibration";
    static inline const std::string AndriodAppId = "AndriodAppId";
    static inline const std::string IosAppId = "IosAppId";
    static inline const std::string AndriodBanner = "AndriodBanner";
    static inline const std::string IosBanner = "IosBanner";
    static inline const std::string AndriodInterstitial = "AndriodInterstitial";
    static inline const std::string IosInterstitial = "IosInterstitial";
    static inline const std::string AndroidRewarded = "AndroidRewarded";
    static inline const std::string IosRewarded = "IosRewarded";
    static inline const std::string Andriod_UAds = "Andriod_UAds";
    static inline const std::string Ios_UAds = "Ios_UAds";

    // Link fields, read from the settings on first use.
    static const std::string& m_MoreGames();
    static const std::string& m_RateUS();
    static const std::string& m_PrivacyPolicy();
    static const std::string& m_FacebookShare();
    static const std::string& m_FacebookLike();
};

// The settings record behind the link fields (assets/resources/Constant links.json).
class ConstantLinks : public sky::DataAsset {
    SKY_TYPE(ConstantLinks, sky::DataAsset)
public:
    std::string moreGames;
    std::string rateUs;
    std::string privacyPolicy;
    std::string facebookShare;
    std::string facebookLike;
};

}  // namespace stunts
