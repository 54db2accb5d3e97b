#include "Game/UI/UIComponents.h"

#include "Game/GameTestSupport.h"
#include "UIFramework/Controls/Button.h"

namespace GameTests
{
    using namespace ZuvevEngine;
    using Game::Gradient;

    class UIComponentsTests : public GameTest
    {
    protected:
        static constexpr Color32 kStart{200, 100, 0, 255};
        static constexpr Color32 kEnd{0, 0, 100, 255};
        static constexpr Color32 kHalf{100, 50, 50, 255};
        static constexpr Color32 kOwn{10, 20, 30, 40};

        // (0, 0), (0, 10), (10, 10), (10, 0), in the vertices' own colour; a
        // flat quad has every y at 5.
        static UI::VertexHelper* Quad(bool flat)
        {
            UI::VertexHelper* vh = Vu2Rid::New<UI::VertexHelper>();
            const float low = flat ? 5.0F : 0.0F;
            const float high = flat ? 5.0F : 10.0F;
            vh->AddVert(Vector3(0, low, 0), kOwn, Vector2(0, 0));
            vh->AddVert(Vector3(0, high, 0), kOwn, Vector2(0, 1));
            vh->AddVert(Vector3(10, high, 0), kOwn, Vector2(1, 1));
            vh->AddVert(Vector3(10, low, 0), kOwn, Vector2(1, 0));
            vh->AddTriangle(0, 1, 2);
            vh->AddTriangle(2, 3, 0);
            return vh;
        }
        static UIVertex At(UI::VertexHelper* vh, int32_t i)
        {
            UIVertex v{};
            vh->PopulateUIVertex(v, i);
            return v;
        }
        static std::string Bytes(Color32 c)
        {
            return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
        }
        Gradient* MakeGradient(int32_t type, float offset)
        {
            Gradient* gradient = MakeWith<Gradient>("Gradient");
            gradient->GradientType = type;
            gradient->Offset = offset;
            gradient->StartColor = kStart;
            gradient->EndColor = kEnd;
            return gradient;
        }
    };

    TEST_F(UIComponentsTests, Gradient_ReplacesEachVertexColour_AlongItsAxis)
    {
        struct Case
        {
            const char* name;
            int32_t type;
            float offset;
            bool flat;
            bool enabled;
            Color32 expected[4];
        };
        const Case cases[] = {
            {"vertical", Gradient::kVertical, 0.0F, false, true, {kEnd, kStart, kStart, kEnd}},
            {"horizontal", Gradient::kHorizontal, 0.0F, false, true, {kEnd, kEnd, kStart, kStart}},
            {"offset shifts down the axis, clamped below", Gradient::kVertical, 0.5F, false, true, {kEnd, kHalf, kHalf, kEnd}},
            {"type 2 leaves the mesh alone", 2, 0.0F, false, true, {kOwn, kOwn, kOwn, kOwn}},
            {"disabled leaves the mesh alone", Gradient::kVertical, 0.0F, false, false, {kOwn, kOwn, kOwn, kOwn}},
            {"zero span, default offset", Gradient::kVertical, 0.0F, true, true, {kEnd, kEnd, kEnd, kEnd}},
            {"zero span takes t = -offset", Gradient::kVertical, -0.5F, true, true, {kHalf, kHalf, kHalf, kHalf}},
            {"zero span, t clamped above", Gradient::kVertical, -3.0F, true, true, {kStart, kStart, kStart, kStart}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Gradient* gradient = MakeGradient(c.type, c.offset);
            gradient->set_enabled(c.enabled);
            UI::VertexHelper* vh = Quad(c.flat);
            const UIVertex before = At(vh, 2);
            gradient->ModifyMesh(vh);
            ASSERT_EQ(4, vh->get_currentVertCount());
            EXPECT_EQ(6, vh->get_currentIndexCount());
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_EQ(Bytes(c.expected[i]), Bytes(At(vh, i).color)) << "vertex " << i;
            const UIVertex after = At(vh, 2);
            EXPECT_EQ(before.position.x, after.position.x);
            EXPECT_EQ(before.position.y, after.position.y);
            EXPECT_EQ(before.uv0.x, after.uv0.x);
            EXPECT_EQ(before.uv0.y, after.uv0.y);
            vh->Dispose();
        }
    }

    TEST_F(UIComponentsTests, Gradient_OnAMeshWithoutVertices_DoesNothing)
    {
        Gradient* gradient = MakeGradient(Gradient::kVertical, 0.0F);
        UI::VertexHelper* vh = Vu2Rid::New<UI::VertexHelper>();
        gradient->ModifyMesh(vh);
        EXPECT_EQ(0, vh->get_currentVertCount());
        EXPECT_EQ(0, vh->get_currentIndexCount());
        vh->Dispose();
    }

    TEST_F(UIComponentsTests, Gradient_Defaults_AreVerticalFromBlackToWhite)
    {
        Gradient* gradient = MakeWith<Gradient>("Gradient");
        EXPECT_EQ(Gradient::kVertical, gradient->GradientType);
        EXPECT_EQ(0.0F, gradient->Offset);
        EXPECT_EQ(Bytes(Color32(255, 255, 255, 255)), Bytes(gradient->StartColor));
        EXPECT_EQ(Bytes(Color32(0, 0, 0, 255)), Bytes(gradient->EndColor));
    }

    TEST_F(UIComponentsTests, LocalizeMe_PicksFrenchAtFourteen_AndTurnsBreakMarkersIntoLineBreaks)
    {
        struct Case
        {
            int32_t language;
            const char* expected;
        };
        BuildScene();
        for (const Case& c : {Case{Game::kLanguageFrench, "Meilleur\nscore\n!"}, Case{0, "Best\nscore"}, Case{13, "Best\nscore"}})
        {
            SCOPED_TRACE(c.language);
            m_Logic->language = c.language;
            GameObject* label = Make("Label");
            UI::Text* text = label->AddComponent<UI::Text>();
            Game::LocalizeMe* localize = label->AddComponent<Game::LocalizeMe>();
            localize->defaultText = Vu2Rid::NewString("Best<br>score");
            localize->frenchText = Vu2Rid::NewString("Meilleur<br>score<br>!");
            localize->Awake();
            localize->Start();
            ASSERT_NE(nullptr, text->get_text());
            EXPECT_EQ(c.expected, text->get_text()->ToUTF8());
        }
    }

    TEST_F(UIComponentsTests, ButtonScaleOnClick_ScalesOnlyAnInteractableButton)
    {
        for (const bool interactable : {true, false})
        {
            SCOPED_TRACE(interactable);
            GameObject* object = Make("Pressable");
            UI::Button* button = object->AddComponent<UI::Button>();
            Game::ButtonScaleOnClick* scale = object->AddComponent<Game::ButtonScaleOnClick>();
            scale->normalScale = Vector3(2.0F, 2.0F, 2.0F);
            scale->Start();
            EXPECT_EQ(2.0F, object->get_transform()->get_localScale().x);
            button->set_interactable(interactable);
            scale->OnPointerDown(nullptr);
            const float pressed = interactable ? 1.1F : 2.0F;
            EXPECT_FLOAT_EQ(pressed, object->get_transform()->get_localScale().y);
            object->get_transform()->set_localScale(Vector3(3.0F, 3.0F, 3.0F));
            scale->OnPointerUp(nullptr);
            EXPECT_EQ(interactable ? 2.0F : 3.0F, object->get_transform()->get_localScale().z);
        }
        Game::ButtonScaleOnClick* alone = MakeWith<Game::ButtonScaleOnClick>("NoButton");
        alone->Start();
        alone->OnPointerDown(nullptr);
        EXPECT_EQ(1.0F, alone->get_transform()->get_localScale().x) << "no button, no press";
    }
}
