/*
 * Checks that logged lines stay in memory, can be searched by substring, and show an error's level
 * before its text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

TEST(Log, RingKeepsLinesForTests) {
    sky::Log::setEcho(false);
    sky::Log::clear();
    sky::Log::debug("first line");
    sky::Log::error("broken thing");
    EXPECT_TRUE(sky::Log::contains("first"));
    EXPECT_TRUE(sky::Log::contains("error: broken"));
    EXPECT_FALSE(sky::Log::contains("absent"));
    EXPECT_EQ(sky::Log::lines().size(), 2u);
}
