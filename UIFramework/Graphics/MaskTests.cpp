#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/Material.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"
#include "UIFramework/Graphics/Mask.h"
#include "UIFramework/Graphics/RectMask2D.h"
#include "UIFramework/Graphics/StencilProperties.h"

namespace GraphicsTests
{
    using ZuvevEngine::Rect;
    using ZuvevEngine::UI::ColorWriteMask;
    using ZuvevEngine::UI::CompareFunction;
    using ZuvevEngine::UI::Mask;
    using ZuvevEngine::UI::RectMask2D;
    using ZuvevEngine::UI::StencilMaterial;
    using ZuvevEngine::UI::StencilOp;
    namespace Props = ZuvevEngine::UI::StencilProperties;

    class MaskTests : public GraphicsTest
    {
    protected:
        void TearDown() override
        {
            StencilMaterial::ClearAll();
            GraphicsTest::TearDown();
        }

        // A graphic with a mask beside it, under parent.
        Mask* MakeMask(const char* name, ZuvevEngine::GameObject* parent)
        {
            TestGraphic* graphic = MakeGraphic(name, parent);
            return graphic->get_gameObject()->AddComponent<Mask>();
        }
        static Zuvev::Material* NativeMaterial(int instanceID) { return static_cast<Zuvev::Material*>(::Object::IDToPointer(instanceID)); }
        // "id op compare read write colour" of a stencil variant; "base" for the default material.
        static std::string Stencil(int instanceID)
        {
            Zuvev::Material* material = NativeMaterial(instanceID);
            if (material == nullptr)
                return "none";
            if (material->GetName() == std::string("Default UI Material"))
                return "base";
            std::string text;
            for (const char* property : {Props::kStencilRef, Props::kStencilOperation, Props::kStencilCompare, Props::kStencilReadMask,
                                         Props::kStencilWriteMask, Props::kColorMask})
                text += (text.empty() ? "" : " ") + std::to_string((int)material->GetFloat(DadedoRoz::FastPropertyName(property)));
            return text;
        }
        static std::string Drawn(ZuvevEngine::UI::Graphic* graphic)
        {
            const UI::CanvasRenderer& renderer = Native(graphic);
            return renderer.GetMaterialCount() == 0 ? "none" : Stencil(renderer.GetMaterialID(0));
        }
        static std::string Popped(ZuvevEngine::UI::Graphic* graphic)
        {
            const UI::CanvasRenderer& renderer = Native(graphic);
            return renderer.GetPopMaterialCount() == 0 ? "none" : Stencil(renderer.GetPopMaterialID(0));
        }
    };

    TEST_F(MaskTests, TheStencilTable_OneMaskAndOneInside)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        Mask* outer = MakeMask("Outer", canvas->get_gameObject());
        TestGraphic* child = MakeGraphic("Child", outer->get_gameObject());
        Mask* inner = MakeMask("Inner", outer->get_gameObject());
        TestGraphic* innerChild = MakeGraphic("InnerChild", inner->get_gameObject());
        UIFrame();
        struct Row
        {
            ZuvevEngine::UI::Graphic* graphic;
            const char* drawn;
            const char* popped;
        };
        // id, operation, comparison, read mask, write mask, colour mask.
        const Row rows[] = {
            {outer->get_graphic(), "1 2 8 255 255 15", "1 1 8 255 255 0"},
            {child, "1 0 3 1 0 15", "none"},
            {inner->get_graphic(), "3 2 3 1 3 15", "1 2 3 1 3 0"},
            {innerChild, "3 0 3 3 0 15", "none"},
        };
        for (const Row& row : rows)
        {
            EXPECT_EQ(row.drawn, Drawn(row.graphic)) << row.graphic->get_gameObject()->get_name()->ToUTF8();
            EXPECT_EQ(row.popped, Popped(row.graphic)) << row.graphic->get_gameObject()->get_name()->ToUTF8();
        }
        EXPECT_TRUE(Native(outer->get_graphic()).GetHasPopInstruction());

        outer->set_showMaskGraphic(false);
        UIFrame();
        EXPECT_EQ("1 2 8 255 255 0", Drawn(outer->get_graphic())) << "writes the stencil, no colour";
    }

    TEST_F(MaskTests, EightMasksNest_TheNinthLogsAndDrawsUnmasked)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::GameObject* parent = canvas->get_gameObject();
        Mask* masks[9] = {};
        for (int i = 0; i < 9; ++i)
        {
            masks[i] = MakeMask(("M" + std::to_string(i)).c_str(), parent);
            parent = masks[i]->get_gameObject();
        }
        LogCapture log;
        UIFrame();
        EXPECT_EQ("255 2 3 127 255 15", Drawn(masks[7]->get_graphic()));
        EXPECT_EQ("base", Drawn(masks[8]->get_graphic()));
        EXPECT_TRUE(log.Contains("nests at most eight deep")) << log.Text();
    }

    TEST_F(MaskTests, NotMaskable_DrawsWithTheBase_AndAMaskWithoutAGraphicDoesNotCount)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        Mask* mask = MakeMask("Mask", canvas->get_gameObject());
        TestGraphic* plain = MakeGraphic("Plain", mask->get_gameObject());
        plain->set_maskable(false);
        ZuvevEngine::GameObject* bare = Make("Bare", mask->get_gameObject());
        bare->AddComponent<ZuvevEngine::RectTransform>();
        bare->AddComponent<Mask>();
        TestGraphic* below = MakeGraphic("Below", bare);
        LogCapture log;
        UIFrame();
        EXPECT_EQ("base", Drawn(plain));
        EXPECT_EQ("1 0 3 1 0 15", Drawn(below)) << "only the mask with a graphic counts";
        EXPECT_FALSE(log.Contains("Exception")) << log.Text();
    }

    TEST_F(MaskTests, TwoGraphicsShareOneStencilMaterial_TheLastHolderDestroysIt)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        Mask* mask = MakeMask("Mask", canvas->get_gameObject());
        TestGraphic* a = MakeGraphic("A", mask->get_gameObject());
        TestGraphic* b = MakeGraphic("B", mask->get_gameObject());
        UIFrame();
        const int shared = Native(a).GetMaterialID(0);
        EXPECT_EQ(shared, Native(b).GetMaterialID(0));
        a->set_enabled(false);
        UIFrame();
        EXPECT_NE(nullptr, NativeMaterial(shared)) << "B still holds it";
        b->set_enabled(false);
        UIFrame();
        EXPECT_EQ(nullptr, NativeMaterial(shared));
    }

    TEST_F(MaskTests, Add_Id0WithAllColoursIsTheBase_WithNoColourAVariant)
    {
        ZuvevEngine::Material* base = ZuvevEngine::Canvas::GetDefaultCanvasMaterial();
        EXPECT_EQ(base, StencilMaterial::Add(base, 0, StencilOp::Keep, CompareFunction::Always, ColorWriteMask::All));
        ZuvevEngine::Material* variant = StencilMaterial::Add(base, 0, StencilOp::Keep, CompareFunction::Always, static_cast<ColorWriteMask>(0));
        ASSERT_NE(base, variant);
        EXPECT_EQ("0 0 8 255 255 0", Stencil(variant->GetInstanceID()));
        EXPECT_EQ(nullptr, StencilMaterial::Add(base, 1));

        Zuvev::Material* native = CreateObjectFromCode<Zuvev::Material>();
        native->SetName("Plain");
        auto* plain = reinterpret_cast<ZuvevEngine::Material*>(Scripting::ScriptingWrapperFor(native));
        LogCapture log;
        EXPECT_EQ(plain, StencilMaterial::Add(plain, 1, StencilOp::Replace, CompareFunction::Always, ColorWriteMask::All));
        EXPECT_TRUE(log.Contains(Props::kStencilRef)) << "the missing property is named: " << log.Text();
        DestroyObjectHighLevel(native, true);
    }

    // Rect masks.

    class RectMaskTests : public MaskTests
    {
    protected:
        RectMask2D* MakeRectMask(const char* name, ZuvevEngine::GameObject* parent, float x, float y, float w, float h)
        {
            ZuvevEngine::GameObject* go = Make(name, parent);
            Place(go->AddComponent<ZuvevEngine::RectTransform>(), x, y, w, h);
            return go->AddComponent<RectMask2D>();
        }
    };

    TEST_F(RectMaskTests, NestedMasksClipToTheIntersection_DisjointOnesSwitchClippingOffAndCullTheMovedChildren)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        UIFrame();
        // Canvas space: the canvas's rect is 640 x 1136 about its centre.
        RectMask2D* outer = MakeRectMask("Outer", canvas->get_gameObject(), 320.0F, 568.0F, 100.0F, 100.0F);
        RectMask2D* inner = MakeRectMask("Inner", outer->get_gameObject(), 50.0F, 50.0F, 100.0F, 100.0F);
        TestGraphic* graphic = MakeGraphic("G", inner->get_gameObject(), 0.0F, 0.0F, 20.0F, 20.0F);
        UIFrame();
        const UI::CanvasRenderer& renderer = Native(graphic);
        EXPECT_TRUE(renderer.GetRectClipping());
        EXPECT_EQ(Rectf(50.0F, 50.0F, 50.0F, 50.0F), renderer.GetClipRect());
        EXPECT_FALSE(renderer.GetShouldCull());
        bool valid = false;
        Rect compound = ZuvevEngine::UI::Clipping::FindCullAndClipWorldRect(inner->m_Clippers, valid);
        EXPECT_TRUE(valid);
        EXPECT_TRUE(compound == Rect(50.0F, 50.0F, 50.0F, 50.0F));

        Place(inner->get_rectTransform(), 200.0F, 200.0F, 100.0F, 100.0F);
        UIFrame();
        EXPECT_FALSE(renderer.GetRectClipping());
        EXPECT_TRUE(renderer.GetShouldCull()) << "it moved with its parent";
    }

    TEST_F(RectMaskTests, AnUnchangedRectSetsTheClipRectOnce_AndAnUnmovedGraphicKeepsItsCullState)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        UIFrame();
        RectMask2D* mask = MakeRectMask("Mask", canvas->get_gameObject(), 320.0F, 568.0F, 100.0F, 100.0F);
        TestGraphic* graphic = MakeGraphic("G", mask->get_gameObject(), 0.0F, 0.0F, 20.0F, 20.0F);
        UIFrame();
        UI::CanvasRenderer& renderer = Native(graphic);
        renderer.EnableRectClipping(Rectf(1.0F, 2.0F, 3.0F, 4.0F));
        UIFrame();
        EXPECT_EQ(Rectf(1.0F, 2.0F, 3.0F, 4.0F), renderer.GetClipRect()) << "not set again";

        // A wider mask, its lower-left corner (and so the graphic) where it was.
        renderer.SetShouldCull(true);
        Place(mask->get_rectTransform(), 320.0F, 568.0F, 150.0F, 100.0F);
        UIFrame();
        EXPECT_EQ(150.0F, renderer.GetClipRect().width) << "the new clip rect is handed on";
        EXPECT_TRUE(renderer.GetShouldCull()) << "the unmoved graphic is not tested again";
        graphic->get_transform()->set_localPosition(ZuvevEngine::Vector3(1.0F, 0.0F, 0.0F));
        UIFrame();
        EXPECT_FALSE(renderer.GetShouldCull()) << "re-tested after its move";
    }

    TEST_F(RectMaskTests, AMaskWithoutACanvas_ClipsInWorldCorners)
    {
        RectMask2D* mask = MakeRectMask("Mask", nullptr, 0.0F, 0.0F, 100.0F, 100.0F);
        mask->get_transform()->set_position(ZuvevEngine::Vector3(10.0F, 20.0F, 0.0F));
        TestGraphic* graphic = MakeGraphic("G", mask->get_gameObject(), 0.0F, 0.0F, 20.0F, 20.0F);
        LogCapture log;
        Rect r = mask->get_canvasRect();
        EXPECT_EQ(10.0F, r.x);
        EXPECT_EQ(20.0F, r.y);
        EXPECT_EQ(100.0F, r.width);
        UIFrame();
        EXPECT_FALSE(log.Contains("Exception")) << log.Text();
        EXPECT_TRUE(Native(graphic).GetRectClipping());
    }
}
