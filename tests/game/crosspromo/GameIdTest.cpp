// Store ids from store links, as the attribution service wants them.
#include <gtest/gtest.h>

#include <string>

#include "game/crosspromo/GameId.h"

using stunts::GameId;

namespace {

TEST(GameId, AndroidIdsFromBothLinkShapesAndFromLinksWithoutAnId) {
    struct Case {
        const char* link;
        const char* id;
    } cases[] = {
        {"https://play.store.test/store/apps/details?id=com.example.canyondriftracer&hl=en", "com.example.canyondriftracer"},
        {"https://play.store.test/store/apps/details?id=com.example.canyondriftracer", "com.example.canyondriftracer"},
        {"https://play.store.test/store/apps/details?id=", ""},
        {"https://play.store.test/store/apps/details?id=&hl=en", ""},
        {"", ""},
        // Once the template is used up, the rest of the link stays in the id.
        {"https://play.store.test/store/apps/details?id=a.b&hl=en&x=1", "a.b&x=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(GameId::AndroidID(c.link), c.id);
        EXPECT_EQ(GameId::ID(c.link), c.id);
    }
    EXPECT_EQ(std::string(GameId::kAndroidTemplate).size(), 52u);
}

TEST(GameId, IosIdIsTheLastPieceWithoutItsIdLetters) {
    EXPECT_EQ(GameId::IOS_ID("https://apps.store.test/app/skyway-stunts/id1000000001"), "1000000001");
    EXPECT_EQ(GameId::IOS_ID("id42"), "42");
    EXPECT_EQ(GameId::IOS_ID(""), "");
}

}  // namespace
