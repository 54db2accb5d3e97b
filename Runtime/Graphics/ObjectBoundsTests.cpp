#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/ObjectBounds.h"

using namespace SceneTest;
using Zuvev::GameObject;

namespace
{
class ObjectBoundsTest : public SceneFixture
{
};

void ExpectBox(const AABB& expected, const AABB& actual)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(expected.GetCenter()[i], actual.GetCenter()[i], 1e-4F) << i;
        EXPECT_NEAR(expected.GetExtent()[i], actual.GetExtent()[i], 1e-4F) << i;
    }
}

TEST_F(ObjectBoundsTest, WorldAndLocalBoxesOfTheRenderer)
{
    GameObject& go = NewGameObject("Go");
    Transform& transform = go.GetComponentTransform();
    transform.SetLocalPosition(Vector3f(10.0F, 0.0F, 0.0F));
    transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 1.5707964F));
    transform.SetLocalScale(Vector3f(2.0F, 2.0F, 2.0F));
    Renderer& renderer = Add<Renderer>(go, SpriteRenderer::GetClassIDStatic());
    const AABB local(Vector3f(1.0F, 0.0F, 0.0F), Vector3f(1.0F, 2.0F, 3.0F));
    renderer.SetLocalAABB(local);

    AABB box;
    ASSERT_TRUE(CalculateWorldAABB(go, box));
    ExpectBox(AABB(Vector3f(10.0F, 2.0F, 0.0F), Vector3f(4.0F, 2.0F, 6.0F)), box);
    ExpectBox(box, CalculateWorldAABB(go));
    ASSERT_TRUE(CalculateLocalAABB(go, box));
    ExpectBox(local, box);
}

TEST_F(ObjectBoundsTest, NoRendererOrNoExtentGivesZeros)
{
    GameObject& bare = NewGameObject("Bare");
    GameObject& empty = NewGameObject("Empty");
    Add<Renderer>(empty, SpriteRenderer::GetClassIDStatic());
    for (GameObject* go : { &bare, &empty })
    {
        AABB box(Vector3f(1.0F, 1.0F, 1.0F), Vector3f(1.0F, 1.0F, 1.0F));
        EXPECT_FALSE(CalculateWorldAABB(*go, box));
        EXPECT_TRUE(box == AABB(Vector3f::zero, Vector3f::zero));
        box = AABB(Vector3f(1.0F, 1.0F, 1.0F), Vector3f(1.0F, 1.0F, 1.0F));
        EXPECT_FALSE(CalculateLocalAABB(*go, box));
        EXPECT_TRUE(box == AABB(Vector3f::zero, Vector3f::zero));
    }
}
} // namespace
