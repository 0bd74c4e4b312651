#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "support/TestSupport.h"

// Systems that mirror transforms (renderer caches, physics bodies) rely on a child's
// version moving when an ancestor moves.
TEST(TransformVersion, MovesWhenAnAncestorMoves) {
    skytest::EngineFixture engine;
    sky::GameObject* root = sky::createGameObject("Root");
    sky::GameObject* child = sky::createGameObject("Child");
    child->transform().setParent(&root->transform());
    uint64_t before = child->transform().version();
    root->transform().setPosition({1, 2, 3});
    EXPECT_GT(child->transform().version(), before);
    uint64_t afterRoot = child->transform().version();
    child->transform().setLocalPosition({0, 1, 0});
    EXPECT_GT(child->transform().version(), afterRoot);
    // neither an unrelated object nor a descendant moves the child
    sky::GameObject* other = sky::createGameObject("Other");
    sky::GameObject* grandchild = sky::createGameObject("Grandchild");
    grandchild->transform().setParent(&child->transform());
    uint64_t settled = child->transform().version();
    other->transform().setPosition({4, 5, 6});
    grandchild->transform().setLocalPosition({0, 0, 1});
    EXPECT_EQ(child->transform().version(), settled);
}
