// The race's own rules, without a map: the place as the HUD words it, and the race line
// (where a car is along it, a lap later on the same street, how fast its bends allow).
#include "MissionFixture.h"

#include "engine/core/Instantiate.h"
#include "game/missions/RaceCourse.h"
#include "game/missions/RaceRoute.h"

namespace missiontest {
namespace {

TEST(RaceCourseText, PlacesReadAsThePlayerSaysThem) {
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},  {11, "11th"},
                                                 {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {111, "111th"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(RaceCourse::ordinal(place), text) << place;
}

class RaceRouteTest : public MissionTest {
protected:
    // Two laps of a 100 m square, each corner a 10 m arc of five points as the map's races have.
    RaceRoute* square() {
        sky::GameObject* g = sky::createGameObject("Route");
        g->setActive(false);
        auto* r = g->addComponent<RaceRoute>();
        const glm::vec3 corners[] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
        for (int lap = 0; lap < 2; ++lap)
            for (int c = 0; c < 4; ++c) {
                glm::vec3 a = corners[c], b = corners[(c + 1) % 4], n = corners[(c + 2) % 4];
                glm::vec3 in = glm::normalize(b - a), out = glm::normalize(n - b);
                r->points.push_back(a + in * 10.0f);
                for (int k = 0; k <= 4; ++k) {
                    float t = k / 4.0f;
                    glm::vec3 p0 = b - in * 10.0f, p2 = b + out * 10.0f;
                    r->points.push_back((1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * b + t * t * p2);
                }
            }
        r->pace = {10, 12, 14};
        g->setActive(true);
        return r;
    }
};

TEST_F(RaceRouteTest, ACarIsPlacedOnTheLapItIsDriving) {
    RaceRoute* r = square();
    float lap = 0;  // once round: where the line's first point comes round again
    for (float s = 100; s < r->length() && lap == 0; s += 1)
        if (glm::length(r->at(s) - r->at(0)) < 0.6f) lap = s;
    ASSERT_GT(lap, 300);
    size_t hint = 0;
    const glm::vec3 onFirstStreet{1, 0, 50};
    float first = r->project(onFirstStreet, hint);
    EXPECT_NEAR(first, 40, 1.5f);
    // Driven round once: the same street counts as the second lap.
    for (float s = first; s < first + lap; s += 20) r->project(r->at(s), hint);
    EXPECT_NEAR(r->project(onFirstStreet, hint), first + lap, 2.0f);
    // Far off the line, from scratch, it is the nearest street of the first lap.
    size_t fresh = 0;
    EXPECT_NEAR(r->project({-40, 0, 50}, fresh), first, 2.0f);
}

TEST_F(RaceRouteTest, BendsAheadSetTheSpeedAndStraightsDoNot) {
    RaceRoute* r = square();
    const float atCorner = 80;  // 80 m along: the first corner
    EXPECT_LT(r->safeSpeed(atCorner - 1, 6), 15.0f);
    EXPECT_GT(r->safeSpeed(atCorner - 60, 6), r->safeSpeed(atCorner - 20, 6));
    EXPECT_GT(r->safeSpeed(atCorner - 20, 6), r->safeSpeed(atCorner - 1, 6));
}

}  // namespace
}  // namespace missiontest
