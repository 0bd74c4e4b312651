#pragma once
// Store links of the maker's games turned into the store's application id, which the
// attribution service wants.
#include <string>

namespace stunts {

class GameId {
public:
    // The Android store's details address with an empty id, then the language.
    static constexpr const char* kAndroidTemplate = "https://play.store.test/store/apps/details?id=&hl=en";

    static std::string ID(const std::string& gamelink);
    // Walks the link against the template: characters that match the template's next one
    // are dropped, the rest is the id. Once the template is used up, the rest of the
    // link is all id.
    static std::string AndroidID(const std::string& gamelink);
    // The last path piece of an iOS store link without its "id" letters.
    static std::string IOS_ID(const std::string& gamelink);
};

}  // namespace stunts
