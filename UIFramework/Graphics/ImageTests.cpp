#include "UIFramework/Graphics/Image.h"

#include <set>

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "UIFramework/Controls/Selectable.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"
#include "UIFramework/Graphics/VertexHelper.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    using ZuvevEngine::Vector2;

    class ImageTests : public GraphicsTest
    {
    protected:
        void SetUp() override
        {
            GraphicsTest::SetUp();
            m_Canvas = MakeCanvas()->get_gameObject();
            m_Helper = Vu2Rid::New<CT::VertexHelper>();
        }

        // A w x h-pixel sprite at 100 pixels per unit with the border (l, b, r, t).
        ZuvevEngine::Sprite* MakeSprite(float w, float h, float border = 0.0F)
        {
            ZuvevEngine::Texture2D* texture = Vu2Rid::New<ZuvevEngine::Texture2D>(static_cast<int32_t>(w), static_cast<int32_t>(h));
            ZuvevEngine::Sprite* sprite = ZuvevEngine::Sprite::Create(texture, ZuvevEngine::Rect(0.0F, 0.0F, w, h), Vector2(0.5F, 0.5F));
            ::Sprite& native = *static_cast<::Sprite*>(::Object::IDToPointer(sprite->GetInstanceID()));
            native.Initialize(&*static_cast<::Texture2D*>(::Object::IDToPointer(texture->GetInstanceID())), Rectf(0.0F, 0.0F, w, h),
                              Vector2f(0.5F, 0.5F), 100.0F, 0, kSpriteMeshTypeFullRect, Vector4f(border, border, border, border), false, nullptr);
            return sprite;
        }
        CT::Image* MakeImage(float w, float h, ZuvevEngine::Sprite* sprite, CT::Image::Type type)
        {
            ZuvevEngine::GameObject* go = Make("Image", m_Canvas);
            ZuvevEngine::RectTransform* rect = go->AddComponent<ZuvevEngine::RectTransform>();
            Place(rect, 0.0F, 0.0F, w, h);
            CT::Image* image = go->AddComponent<CT::Image>();
            image->set_sprite(sprite);
            image->set_type(type);
            return image;
        }
        std::vector<ZuvevEngine::UIVertex> Populate(CT::Image* image)
        {
            image->OnPopulateMesh(m_Helper);
            std::vector<ZuvevEngine::UIVertex> vertices(static_cast<size_t>(m_Helper->get_currentVertCount()));
            for (size_t i = 0; i < vertices.size(); ++i)
                m_Helper->PopulateUIVertex(vertices[i], static_cast<int32_t>(i));
            return vertices;
        }
        static std::set<float> Xs(const std::vector<ZuvevEngine::UIVertex>& vertices)
        {
            std::set<float> xs;
            for (const ZuvevEngine::UIVertex& v : vertices)
                xs.insert(v.position.x);
            return xs;
        }

        ZuvevEngine::GameObject* m_Canvas = nullptr;
        CT::VertexHelper* m_Helper = nullptr;
    };

    TEST_F(ImageTests, Sliced_BordersMeetInANarrowRect_WithoutTheCentreEightQuads_WithoutABorderOneQuad)
    {
        CT::Image* sliced = MakeImage(15.0F, 100.0F, MakeSprite(100.0F, 100.0F, 10.0F), CT::Image::Type::Sliced);
        std::vector<ZuvevEngine::UIVertex> vertices = Populate(sliced);
        EXPECT_EQ(36U, vertices.size());
        EXPECT_EQ((std::set<float>{0.0F, 7.5F, 15.0F}), Xs(vertices)) << "borders of 0.1 x 100 units scaled to 7.5";

        sliced->set_fillCenter(false);
        EXPECT_EQ(32U, Populate(sliced).size());

        CT::Image* plain = MakeImage(15.0F, 100.0F, MakeSprite(100.0F, 100.0F), CT::Image::Type::Sliced);
        EXPECT_EQ(4U, Populate(plain).size());
    }

    TEST_F(ImageTests, Tiled_RepeatsTheTile_TheLastColumnShowsItsProportionalPart)
    {
        // Power-of-two edges: the UVs are fractions of the texture's device size.
        CT::Image* tiled = MakeImage(320.0F, 128.0F, MakeSprite(128.0F, 128.0F), CT::Image::Type::Tiled);
        std::vector<ZuvevEngine::UIVertex> vertices = Populate(tiled);
        ASSERT_EQ(12U, vertices.size()) << "three columns, one row";
        EXPECT_EQ((std::set<float>{0.0F, 128.0F, 256.0F, 320.0F}), Xs(vertices));
        EXPECT_FLOAT_EQ(0.5F, vertices[10].uv0.x) << "the last tile's right u is the middle of the inner range";
    }

    TEST_F(ImageTests, SimpleKeepingAspect_NativeSize_AndFillSetters)
    {
        CT::Image* image = MakeImage(100.0F, 100.0F, MakeSprite(200.0F, 100.0F), CT::Image::Type::Simple);
        static_cast<ZuvevEngine::RectTransform*>(image->get_transform())->set_pivot(Vector2(0.5F, 0.5F));
        image->set_preserveAspect(true);
        std::vector<ZuvevEngine::UIVertex> vertices = Populate(image);
        ASSERT_EQ(4U, vertices.size());
        EXPECT_FLOAT_EQ(-50.0F, vertices[0].position.x);
        EXPECT_FLOAT_EQ(-25.0F, vertices[0].position.y);
        EXPECT_FLOAT_EQ(50.0F, vertices[2].position.x);
        EXPECT_FLOAT_EQ(25.0F, vertices[2].position.y);

        CT::Image* native = MakeImage(10.0F, 10.0F, MakeSprite(64.0F, 32.0F), CT::Image::Type::Simple);
        ZuvevEngine::RectTransform* rect = static_cast<ZuvevEngine::RectTransform*>(native->get_transform());
        rect->set_anchorMax(Vector2(1.0F, 1.0F));
        native->SetNativeSize();
        EXPECT_FLOAT_EQ(64.0F, rect->get_sizeDelta().x);
        EXPECT_FLOAT_EQ(32.0F, rect->get_sizeDelta().y);
        EXPECT_FLOAT_EQ(rect->get_anchorMin().x, rect->get_anchorMax().x);
        EXPECT_FLOAT_EQ(64.0F, native->get_preferredWidth());

        native->set_fillAmount(1.5F);
        EXPECT_FLOAT_EQ(1.0F, native->get_fillAmount());
        native->set_fillOrigin(2);
        native->set_fillMethod(native->get_fillMethod());
        EXPECT_EQ(2, native->get_fillOrigin()) << "the same method keeps the origin";
        native->set_fillMethod(CT::Image::FillMethod::Horizontal);
        EXPECT_EQ(0, native->get_fillOrigin());
    }

    TEST_F(ImageTests, ASpriteSwapSetsTheOverrideSprite_TheNormalStateClearsIt)
    {
        ZuvevEngine::Sprite* own = MakeSprite(10.0F, 10.0F);
        ZuvevEngine::Sprite* pressed = MakeSprite(10.0F, 10.0F);
        CT::Image* image = MakeImage(100.0F, 100.0F, own, CT::Image::Type::Simple);
        CT::Selectable* s = image->get_gameObject()->AddComponent<CT::Selectable>();
        ASSERT_EQ(image, s->get_image());
        s->set_transition(CT::Selectable::Transition::SpriteSwap);
        CT::SpriteState state = s->get_spriteState();
        state.set_pressedSprite(pressed);
        s->set_spriteState(state);
        s->DoStateTransition(CT::Selectable::SelectionState::Pressed, false);
        EXPECT_EQ(pressed, image->get_overrideSprite());
        s->DoStateTransition(CT::Selectable::SelectionState::Normal, false);
        EXPECT_EQ(own, image->get_overrideSprite());
    }

    TEST_F(ImageTests, AlphaThreshold_RejectsAlphaBelowIt_AcceptsItExactly_AndAnUnreadableTextureLogsAndAccepts)
    {
        struct Case
        {
            float alpha;
            bool readable;
            bool expected;
        };
        const Case cases[] = {{0.4F, true, false}, {0.5F, true, true}, {0.0F, false, true}};
        for (const Case& c : cases)
        {
            ZuvevEngine::Sprite* sprite = MakeSprite(4.0F, 4.0F);
            ZuvevEngine::Texture2D* texture = sprite->get_texture();
            for (int32_t x = 0; x < 4; ++x)
                for (int32_t y = 0; y < 4; ++y)
                    texture->SetPixel(x, y, ZuvevEngine::Color(1.0F, 1.0F, 1.0F, c.alpha));
            static_cast<::Texture2D*>(::Object::IDToPointer(texture->GetInstanceID()))->SetIsReadable(c.readable);
            CT::Image* image = MakeImage(100.0F, 100.0F, sprite, CT::Image::Type::Simple);
            image->set_eventAlphaThreshold(0.5F);
            LogCapture log;
            EXPECT_EQ(c.expected, image->IsRaycastLocationValid(Vector2(50.0F, 50.0F), nullptr)) << c.alpha;
            EXPECT_EQ(!c.readable, log.Contains("cannot be sampled for the alpha hit test")) << c.alpha;
        }
    }

    TEST_F(ImageTests, Fills_BarsAndWedges)
    {
        using M = CT::Image::FillMethod;
        struct Case
        {
            const char* what;
            M method;
            int32_t origin;
            bool clockwise;
            float amount;
            size_t vertices;
            int index;                // a vertex to check, or -1
            float x, y, u;
        };
        const Case cases[] = {
            {"below 0.001: nothing", M::Radial360, 0, true, 0.0009F, 0, -1, 0, 0, 0},
            {"horizontal from the right", M::Horizontal, 1, true, 0.25F, 4, 0, 75.0F, 0.0F, 0.75F},
            {"horizontal from the right, far end", M::Horizontal, 1, true, 0.25F, 4, 2, 100.0F, 100.0F, 1.0F},
            {"radial 90 half: vertex 3 onto vertex 2", M::Radial90, 0, true, 0.5F, 4, 3, 100.0F, 100.0F, 1.0F},
            {"radial 90 quarter: tan 22.5 of the width", M::Radial90, 0, true, 0.25F, 4, 2, 41.421356F, 100.0F, 0.41421356F},
            {"radial 360 quarter: quadrant 0 whole", M::Radial360, 0, true, 0.25F, 4, 2, 50.0F, 50.0F, 0.5F},
            {"radial 360 at 0.3: part of quadrant 1 too", M::Radial360, 0, true, 0.3F, 8, 4, 0.0F, 50.0F, 0.0F},
            {"radial 180 counter-clockwise half: the right half whole", M::Radial180, 0, false, 0.5F, 4, 0, 50.0F, 0.0F, 0.5F},
            {"amount 1: the uncut quad", M::Radial90, 0, true, 1.0F, 4, 3, 100.0F, 0.0F, 1.0F},
            {"0.9995 on an odd corner: vertex 2 lowered a little", M::Radial90, 1, false, 0.9995F, 4, 2, 100.0F, 99.921463F, 1.0F},
        };
        ZuvevEngine::Sprite* sprite = MakeSprite(128.0F, 128.0F);  // drawn into a 100 x 100 rectangle
        for (const Case& c : cases)
        {
            CT::Image* image = MakeImage(100.0F, 100.0F, sprite, CT::Image::Type::Filled);
            image->set_fillMethod(c.method);
            image->set_fillOrigin(c.origin);
            image->set_fillClockwise(c.clockwise);
            image->set_fillAmount(c.amount);
            std::vector<ZuvevEngine::UIVertex> vertices = Populate(image);
            ASSERT_EQ(c.vertices, vertices.size()) << c.what;
            if (c.index < 0)
                continue;
            const ZuvevEngine::UIVertex& v = vertices[static_cast<size_t>(c.index)];
            EXPECT_NEAR(c.x, v.position.x, 1e-3F) << c.what;
            EXPECT_NEAR(c.y, v.position.y, 1e-3F) << c.what;
            EXPECT_NEAR(c.u, v.uv0.x, 1e-5F) << c.what;
        }
    }
}
