/*
 * Uses one moved, turned and scaled parent to check that a child's world and local values convert
 * both ways.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

TEST(TransformTest, WorldAndLocalSpaces) {
    Engine engine;
    auto* parent = CreateGameObject("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerZ(90);
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = CreateGameObject("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    Vec3 p = child->transform().Position();
    // The local (1, 0) is scaled to (2, 0), turned to (0, 2) and moved by 10 to (10, 2).
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(child->transform().EulerZ(), 90, 1e-5);
    child->transform().SetPosition({10, 4, 0});
    // The offset (0, 4) from the parent turns back to (4, 0) and halves to (2, 0).
    EXPECT_NEAR(child->transform().LocalPosition().x, 2, 1e-5);
    // Re-parenting keeps the world pose.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().Position().y, 4, 1e-5);
    EXPECT_NEAR(child->transform().LocalScale().x, 2, 1e-5);
}
