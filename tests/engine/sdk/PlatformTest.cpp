// Opening external pages: only web addresses leave the game, headless runs record them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/Platform.h"

namespace {

TEST(PlatformUrls, OnlyHttpAndHttpsAddressesAreOpened) {
    sky::Log::setEcho(false);
    sky::Platform::reset();
    // Besides the schemes, the table covers an upper-case scheme, an address with nothing after
    // the slashes, and white space at the start, in the middle and as a line break.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://skyway-games.example.com/privacy-policy", true},
        {"http://social.example.com/skywaygames", true},
        {"HTTPS://PLAY.EXAMPLE.COM/store", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=skyway.stunts", false},
        {"ftp://example.com/", false},
        {"https://example.com/a b", false},  // a space would split the address for the opener
        {"https://example.com/\n--flag", false},
        {" https://example.com/", false},
    };
    // Filled from the table in the order of the calls, so comparing whole lists shows that a
    // refused address leaves no entry and an accepted one is kept as written, upper case included.
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(sky::Platform::openUrl(c.url), c.opened);
        if (c.opened) expected.push_back(c.url);
    }
    EXPECT_EQ(sky::Platform::openedUrls(), expected);
    EXPECT_TRUE(sky::Log::contains("Not opening \"file:///etc/passwd\": only http and https addresses are opened"));
    EXPECT_TRUE(sky::Log::contains("Open URL (headless, not opened): http://social.example.com/skywaygames"));
    // The list is static, so it is emptied here for whatever runs next in the same process.
    sky::Platform::reset();
    EXPECT_TRUE(sky::Platform::openedUrls().empty());
}

}  // namespace
