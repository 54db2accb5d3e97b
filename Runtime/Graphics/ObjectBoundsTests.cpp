#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/ObjectBounds.h"
#include "Runtime/Graphics/Texture2D.h"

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
    // A 20 x 40 pixel sprite at 10 pixels a unit with its pivot at the left
    // edge: local centre (1, 0, 0), extents (1, 2, 0.1).
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(20, 40, kTexFormatRGBA32, 0, 1, -1, 0));
    Sprite* sprite = CreateObjectFromCode<Sprite>();
    sprite->Initialize(texture, Rectf(0, 0, 20, 40), Vector2f(0.0F, 0.5F), 10.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
    Add<SpriteRenderer>(go, SpriteRenderer::GetClassIDStatic()).SetSprite(sprite);

    AABB box;
    ASSERT_TRUE(CalculateWorldAABB(go, box));
    ExpectBox(AABB(Vector3f(10.0F, 2.0F, 0.0F), Vector3f(4.0F, 2.0F, 0.2F)), box);
    ExpectBox(box, CalculateWorldAABB(go));
    ASSERT_TRUE(CalculateLocalAABB(go, box));
    ExpectBox(AABB(Vector3f(1.0F, 0.0F, 0.0F), Vector3f(1.0F, 2.0F, 0.1F)), box);
    DestroySingleObject(sprite);
    DestroySingleObject(texture);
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
