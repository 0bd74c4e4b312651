/*
 * Checks where UI rectangles land on the screen and what shape a partly filled image takes. The
 * layout tests build objects under a canvas, set anchors, pivot, size or transform, and compare
 * the result in screen pixels. Layout values have y pointing up while screen positions have y
 * pointing down, so expected numbers flip between the two. The fill tests call the geometry code
 * directly on a unit square.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/FillGeometry.h"

using namespace sky;

namespace {
// lo is the top left corner and hi the bottom right, in screen pixels. The small tolerance absorbs
// float rounding.
void expectRect(RectTransform* rt, glm::vec2 lo, glm::vec2 hi) {
    glm::vec2 a, b;
    rt->screenRect(a, b);
    EXPECT_NEAR(a.x, lo.x, 1e-3f);
    EXPECT_NEAR(a.y, lo.y, 1e-3f);
    EXPECT_NEAR(b.x, hi.x, 1e-3f);
    EXPECT_NEAR(b.y, hi.y, 1e-3f);
}
}  // namespace

TEST(UiLayout, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    skytest::UiFixture u;
    GameObject* c = u.canvas();
    // Centred 200x100 box moved 50 right and 20 up.
    GameObject* box = u.rect(c, "box", 0, 0, 0, 0);
    auto* rt = box->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {200, 100};
    // The screen centre is (640, 360), so the pivot lands at (690, 340), since up means a smaller
    // screen y. Half the size on each side gives 590 to 790 and 290 to 390.
    rt->anchoredPosition = {50, 20};
    expectRect(rt, {590, 290}, {790, 390});
    EXPECT_NEAR(rt->screenPosition().x, 690, 1e-3f);
    EXPECT_NEAR(rt->screenPosition().y, 340, 1e-3f);

    // Stretched across the bottom of its parent with a 10 unit margin and 40 high.
    GameObject* bar = u.rect(box, "bar", 0, 0, 0, 0);
    auto* b = bar->getComponent<RectTransform>();
    b->anchorMin = {0, 0};
    b->anchorMax = {1, 0};
    b->pivot = {0.5f, 0};
    // With anchors apart, sizeDelta is added to the parent's extent: 200 - 20 = 180 wide, centred
    // on 690, so 600 to 780. Vertically the anchors meet, so 40 is the height itself.
    b->sizeDelta = {-20, 40};
    b->anchoredPosition = {0, 0};
    expectRect(b, {600, 350}, {780, 390});
    EXPECT_NEAR(b->size().x, 180, 1e-3f);
    // setSize takes the wanted size and leaves the anchors alone, so the stored delta becomes 100
    // - 200 = -100.
    b->setSize({100, 40});
    EXPECT_NEAR(b->sizeDelta.x, -100, 1e-3f);
}

TEST(UiLayout, CanvasScalesFromTheReferenceResolution) {
    skytest::UiFixture u;
    GameObject* c = u.canvas();
    auto* canvas = c->getComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor({1280, 720}), 1.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor({1920, 1080}), 1.5f);
    // At 0 only the width counts, 2560 / 1280 = 2; at 1 only the height counts, 720 / 720 = 1.
    canvas->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor({2560, 720}), 2.0f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->scaleFactor({2560, 720}), 1.0f);
    canvas->matchWidthOrHeight = 0.5f;
    // Halfway the two factors blend geometrically: the square root of 2 * 1 is about 1.414, where
    // a plain average would give 1.5.
    EXPECT_NEAR(canvas->scaleFactor({2560, 720}), std::sqrt(2.0f), 1e-5f);

    // The same authored box covers the same part of a larger screen.
    GameObject* box = u.rect(c, "box", 100, 50, 200, 100);
    Ui::setScreenSize({1920, 1080});
    // The factor 1.5 turns the corners (100, 50) and (300, 150) into (150, 75) and (450, 225).
    expectRect(box->getComponent<RectTransform>(), {150, 75}, {450, 225});
    // The size is set through a static call and not on the fixture object, so it is put back
    // before the test ends.
    Ui::setScreenSize({1280, 720});
}

TEST(UiLayout, RotationAndScaleComeFromTheTransform) {
    skytest::UiFixture u;
    GameObject* c = u.canvas();
    GameObject* wheel = u.image(c, "wheel", 0, 0, 0, 0);
    auto* rt = wheel->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {200, 20};  // a horizontal bar through the centre
    // The bar covers x 540 to 740 and y 350 to 370, so the first point is inside and the second
    // lies 60 pixels above the centre, outside.
    EXPECT_TRUE(rt->containsScreenPoint({700, 360}));
    EXPECT_FALSE(rt->containsScreenPoint({640, 300}));
    // The quarter turn swaps the extents to x 630 to 650 and y 260 to 460, so the two answers swap
    // as well.
    wheel->transform().setLocalEulerAngles({0, 0, 90});  // counter-clockwise: now vertical
    EXPECT_FALSE(rt->containsScreenPoint({700, 360}));
    EXPECT_TRUE(rt->containsScreenPoint({640, 300}));
    EXPECT_EQ(Ui::raycast({640, 300}), wheel);
    wheel->transform().setLocalEulerAngles({0, 0, 0});
    wheel->transform().setLocalScale({2, 1, 1});
    // Doubling the width stretches the bar to x 440 to 840; unscaled it ended at 740, short of
    // this point.
    EXPECT_TRUE(rt->containsScreenPoint({830, 360}));
    // A zero scale has no inverse, so a screen point cannot be mapped back into the element.
    wheel->transform().setLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->containsScreenPoint({640, 360}));  // a collapsed element catches nothing
}

TEST(UiFill, FilledAreasFollowTheAmount) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        // Expected share of the unit square. The radial amounts are ones where a sweep by angle
        // covers the same share as the amount: half of Radial90 cuts along the diagonal and leaves
        // 0.5.
        float area;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.3f, 0.3f}, {FillMethod::Horizontal, 1, 0.3f, 0.3f},
        {FillMethod::Vertical, 0, 0.6f, 0.6f},   {FillMethod::Radial360, 0, 0.25f, 0.25f},
        {FillMethod::Radial360, 2, 0.5f, 0.5f},  {FillMethod::Radial360, 0, 0.75f, 0.75f},
        {FillMethod::Radial360, 0, 1.0f, 1.0f},  {FillMethod::Radial180, 0, 0.5f, 0.5f},
        {FillMethod::Radial90, 0, 0.5f, 0.5f},   {FillMethod::Radial90, 3, 1.0f, 1.0f},
        {FillMethod::Radial360, 1, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        auto fan = FillGeometry::polygon(c.method, c.origin, c.amount, true);
        EXPECT_NEAR(FillGeometry::area(fan), c.area, 1e-4f) << (int)c.method << " origin " << c.origin << " amount " << c.amount;
        for (auto& p : fan) {
            // Each corner must stay inside the unit square, since a polygon could have the right
            // area and still reach outside the image.
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1 + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1 + 1e-5f);
        }
    }
    // Horizontal from the left covers the left part; from the right the right part.
    auto left = FillGeometry::polygon(FillMethod::Horizontal, 0, 0.3f, true);
    // These checks depend on the corner order: index 1 is on the right edge of the left fill, at
    // 0.3, and index 0 on the left edge of the right fill, at 1 - 0.3 = 0.7.
    EXPECT_NEAR(left[1].x, 0.3f, 1e-6f);
    auto right = FillGeometry::polygon(FillMethod::Horizontal, 1, 0.3f, true);
    EXPECT_NEAR(right[0].x, 0.7f, 1e-6f);
    // A quarter clockwise from the bottom covers the bottom-left quadrant.
    auto quarter = FillGeometry::polygon(FillMethod::Radial360, 0, 0.25f, true);
    for (auto& p : quarter) EXPECT_LE(p.x, 0.5f + 1e-5f);
}

TEST(UiFill, ImageClampsItsFillAmount) {
    skytest::UiFixture u;
    auto* img = u.image(u.canvas(), "bar", 0, 0, 10, 10)->getComponent<Image>();
    // Amounts outside 0 to 1 are held at the nearer end: 1.7 reads back as 1 and -0.2 as 0.
    img->setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    img->setFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
}
