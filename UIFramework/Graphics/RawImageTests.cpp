#include <gtest/gtest.h>

#include <vector>

#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasTestSupport.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"
#include "UIFramework/Graphics/RawImage.h"

namespace GraphicsTests
{
    using ZuvevEngine::Rect;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::UI::RawImage;

    class RawImageTests : public GraphicsTest
    {
    protected:
        void SetUp() override
        {
            GraphicsTest::SetUp();
        }
        void TearDown() override
        {
            GraphicsTest::TearDown();
            for (int id : m_Assets)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
        }
        ZuvevEngine::Texture2D* MakeTexture(int32_t width, int32_t height)
        {
            auto* texture = Vu2Rid::New<ZuvevEngine::Texture2D>(width, height);
            Keep(texture);
            return texture;
        }
        RawImage* MakeRawImage(ZuvevEngine::Canvas* canvas)
        {
            ZuvevEngine::GameObject* go = Make("Raw", canvas->get_gameObject());
            ZuvevEngine::RectTransform* rect = go->AddComponent<ZuvevEngine::RectTransform>();
            Place(rect, 10.0F, 20.0F, 100.0F, 50.0F);
            return go->AddComponent<RawImage>();
        }

        void Keep(ZuvevEngine::Object* asset) { m_Assets.push_back(asset->GetInstanceID()); }

    private:
        std::vector<int> m_Assets;
    };

    TEST_F(RawImageTests, TheNativeSize_IsTheTexturesPixelsUnderTheUVRect)
    {
        RawImage* image = MakeRawImage(MakeCanvas());
        ZuvevEngine::RectTransform* rect = image->get_rectTransform();
        rect->set_anchorMin(Vector2(0.25F, 0.5F));
        rect->set_anchorMax(Vector2(0.75F, 1.0F));
        image->set_texture(MakeTexture(256, 128));
        image->set_uvRect(Rect(0.5F, 0.0F, 0.5F, 1.0F));
        image->SetNativeSize();
        EXPECT_EQ(Vector2(128.0F, 128.0F), rect->get_sizeDelta());
        EXPECT_EQ(Vector2(0.25F, 0.5F), rect->get_anchorMax()) << "the maximum anchor moves to the minimum";
    }

    TEST_F(RawImageTests, TheTextureBound_IsTheOwnThenTheMaterialsThenWhite)
    {
        RawImage* image = MakeRawImage(MakeCanvas());
        ZuvevEngine::Texture* white = ZuvevEngine::Texture2D::get_whiteTexture();
        UIFrame();
        EXPECT_EQ(white, image->get_mainTexture()) << "no texture, the default material has none";
        EXPECT_EQ(UITest::TextureIDOf(white->GetInstanceID()), Native(image).GetTextureID());

        ZuvevEngine::Material* material = Vu2Rid::New<ZuvevEngine::Material>(image->get_material());
        Keep(material);
        ZuvevEngine::Texture2D* fromMaterial = MakeTexture(8, 8);
        material->set_mainTexture(fromMaterial);
        image->set_material(material);
        EXPECT_EQ(fromMaterial, image->get_mainTexture());
        ZuvevEngine::Texture2D* own = MakeTexture(4, 4);
        image->set_texture(own);
        EXPECT_EQ(own, image->get_mainTexture());
    }

    TEST_F(RawImageTests, TheMesh_IsOneQuadOverTheRect_WithTheUVRectsCorners)
    {
        RawImage* image = MakeRawImage(MakeCanvas());
        image->set_uvRect(Rect(0.25F, 0.5F, 0.5F, 0.25F));
        auto* vh = Vu2Rid::New<ZuvevEngine::UI::VertexHelper>();
        image->OnPopulateMesh(vh);
        ASSERT_EQ(4, vh->get_currentVertCount());
        EXPECT_EQ(6, vh->get_currentIndexCount());
        struct Corner
        {
            float x, y, u, v;
        };
        const Corner corners[] = {{0, 0, 0.25F, 0.5F}, {0, 50, 0.25F, 0.75F}, {100, 50, 0.75F, 0.75F}, {100, 0, 0.75F, 0.5F}};
        for (int32_t i = 0; i < 4; ++i)
        {
            ZuvevEngine::UIVertex v;
            vh->PopulateUIVertex(v, i);
            EXPECT_EQ(corners[i].x, v.position.x) << i;
            EXPECT_EQ(corners[i].y, v.position.y) << i;
            EXPECT_EQ(corners[i].u, v.uv0.x) << i;
            EXPECT_EQ(corners[i].v, v.uv0.y) << i;
        }
    }
}
