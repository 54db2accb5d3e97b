#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
    class SpriteTest : public SceneTest::SceneFixture
    {
    protected:
        template<class T>
        T& Make()
        {
            T* object = CreateObjectFromCode<T>();
            m_Made.push_back(object->GetInstanceID());
            return *object;
        }
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            SceneTest::SceneFixture::TearDown();
        }

    private:
        std::vector<int> m_Made;
    };

    Polygon2DPath MakePath(std::initializer_list<Vector2f> points)
    {
        Polygon2DPath path;
        for (const Vector2f& p : points)
            path.push_back(p);
        return path;
    }

    void ExpectNear(const Vector4f& expected, const Vector4f& actual)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-6F);
        EXPECT_NEAR(expected.y, actual.y, 1e-6F);
        EXPECT_NEAR(expected.z, actual.z, 1e-6F);
        EXPECT_NEAR(expected.w, actual.w, 1e-6F);
    }
}

TEST_F(SpriteTest, PolygonGenerateFrom_ScalesTheOutlineToUnitsAndAddsOffset)
{
    Sprite& sprite = Make<Sprite>();
    sprite.SetPixelsToUnits(100.0F);
    Polygon2DPaths outline;
    outline.push_back(MakePath({Vector2f(0, 0), Vector2f(100, 0), Vector2f(100, 200)}));
    outline.push_back(MakePath({Vector2f(50, 50), Vector2f(60, 50), Vector2f(60, 60)}));
    sprite.SetOutline(outline);

    Polygon2D polygon;
    EXPECT_EQ(polygon.GenerateFrom(sprite, Vector2f(0, 0), 0.5F, 0, true), 0);
    ASSERT_EQ(polygon.GetPathCount(), 2);
    EXPECT_EQ(polygon.GetPath(0)[2], Vector2f(1, 2));

    polygon.GenerateFrom(sprite, Vector2f(1, -1), 0.5F, 0, true);
    EXPECT_TRUE(CompareApproximately(polygon.GetPath(1)[0], Vector2f(1.5F, -0.5F), 1e-6F));
}

TEST_F(SpriteTest, Initialize_DrawsTheRectangleOfTheTexture_WithUVsInsideAndAroundTheBorder)
{
    Texture2D& texture = Make<Texture2D>();
    ASSERT_TRUE(texture.InitTexture(100, 50, kTexFormatRGBA32, 0, 1, -1, 0));
    Sprite& sprite = Make<Sprite>();
    sprite.Initialize(&texture, Rectf(10, 0, 40, 50), Vector2f(0, 0), 10.0F, 1, kSpriteMeshTypeFullRect, Vector4f(5, 10, 15, 20), false, nullptr);

    const SpriteRenderData& data = sprite.GetRenderDataForPlayMode();
    EXPECT_EQ(&texture, (Texture2D*)data.texture);
    EXPECT_FALSE(data.IsPackedTightly());
    ExpectNear(Vector4f(0.1F, 0.0F, 0.5F, 1.0F), sprite.GetOuterUVs(true));
    ExpectNear(Vector4f(0.15F, 0.2F, 0.35F, 0.6F), sprite.GetInnerUVs(true));
    ExpectNear(Vector4f(0, 0, 0, 0), sprite.GetPadding(true));
    // 4 x 5 units with the pivot at the lower left.
    const AABB bounds = sprite.GetBounds(Vector2f(0, 0), false, false);
    EXPECT_EQ(Vector3f(2.0F, 2.5F, 0.0F), bounds.GetCenter());

    sprite.SetPacking(Rectf(0, 0, 8, 8), true, false);
    EXPECT_TRUE(sprite.GetRenderDataForPlayMode().IsPackedTightly());
    sprite.SetPacking(Rectf(0, 0, 8, 8), true, true);
    EXPECT_FALSE(sprite.GetRenderDataForPlayMode().IsPackedTightly());

    DestroySingleObject(&texture);
    ExpectNear(Vector4f(0, 0, 0, 0), sprite.GetOuterUVs(true));
}
