#include <gtest/gtest.h>

#include <functional>

#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"
#include "Runtime/UI/CanvasTestSupport.h"

namespace GraphicsTests
{
    using ZuvevEngine::Color;
    using ZuvevEngine::Rect;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::UI::CanvasUpdateRegistry;
    using ZuvevEngine::UI::GraphicRegistry;

    class GraphicTests : public GraphicsTest
    {
    protected:
        static bool Queued(ZuvevEngine::UI::Graphic* graphic)
        {
            return CanvasUpdateRegistry::get_instance()->m_GraphicRebuildQueue->Contains(graphic);
        }
        static UI::Canvas& NativeCanvas(ZuvevEngine::Canvas* canvas) { return *static_cast<UI::Canvas*>(::Object::IDToPointer(canvas->GetInstanceID())); }
    };

    // The canvas stand-ins.

    TEST_F(GraphicTests, AnOverlayCanvas_IsDrivenOverTheScreen_AtItsScaleFactor)
    {
        struct Case
        {
            float scale, width, height;
        };
        for (const Case& c : {Case{1.0F, 640.0F, 1136.0F}, Case{2.0F, 320.0F, 568.0F}})
        {
            ZuvevEngine::Canvas* canvas = MakeCanvas("Canvas", c.scale);
            UIFrame();
            auto* rect = static_cast<ZuvevEngine::RectTransform*>(canvas->get_transform());
            Rect r = rect->get_rect();
            EXPECT_EQ(c.width, r.width) << c.scale;
            EXPECT_EQ(c.height, r.height) << c.scale;
            EXPECT_EQ(320.0F, rect->get_position().x) << c.scale;
            EXPECT_EQ(568.0F, rect->get_position().y) << c.scale;
            EXPECT_EQ(c.scale, rect->get_localScale().x) << c.scale;

            ZuvevEngine::GameObject* go = Make("Stretched", canvas->get_gameObject());
            ZuvevEngine::RectTransform* stretched = go->AddComponent<ZuvevEngine::RectTransform>();
            stretched->set_anchorMin(Vector2(0.0F, 0.0F));
            stretched->set_anchorMax(Vector2(1.0F, 1.0F));
            stretched->set_sizeDelta(Vector2(0.0F, 0.0F));
            EXPECT_TRUE(ZuvevEngine::RectTransformUtility::RectangleContainsScreenPoint(stretched, Vector2(0.0F, 0.0F), nullptr));
            EXPECT_TRUE(ZuvevEngine::RectTransformUtility::RectangleContainsScreenPoint(stretched, Vector2(639.0F, 1135.0F), nullptr));
            ZuvevEngine::Object::DestroyImmediate(canvas->get_gameObject(), false);
        }
    }

    TEST_F(GraphicTests, Depths_ComeFromTheCanvasUpdate_InHierarchyOrder_AndAnInactiveRendererKeepsItsPlaceDrawingNothing)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* a = MakeGraphic("A", canvas->get_gameObject());
        TestGraphic* b = MakeGraphic("B", canvas->get_gameObject());
        TestGraphic* c = MakeGraphic("C", b->get_gameObject());
        EXPECT_EQ(-1, a->get_depth());
        EXPECT_EQ(-1, c->get_depth());
        UIFrame();
        EXPECT_EQ(0, a->get_depth());
        EXPECT_EQ(1, b->get_depth());
        EXPECT_EQ(2, c->get_depth());
        a->get_gameObject()->SetActive(false);
        UIFrame();
        EXPECT_EQ(0, a->get_depth()) << "the request stays in hierarchy order";
        EXPECT_EQ(nullptr, Native(a).GetMeshData()) << "the disabled graphic cleared it";
        EXPECT_EQ(1, b->get_depth());
        EXPECT_EQ(2, c->get_depth());
    }

    TEST_F(GraphicTests, TheRenderer_ClearGoesBackToWhite_AndHasMovedLastsUntilTheUpdate)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* graphic = MakeGraphic("G", canvas->get_gameObject());
        ZuvevEngine::CanvasRenderer* renderer = graphic->get_canvasRenderer();
        UIFrame();
        EXPECT_FALSE(renderer->get_hasMoved());
        graphic->get_transform()->set_localPosition(ZuvevEngine::Vector3(5.0F, 0.0F, 0.0F));
        EXPECT_TRUE(renderer->get_hasMoved());
        UIFrame();
        EXPECT_FALSE(renderer->get_hasMoved());
        canvas->get_transform()->set_localScale(ZuvevEngine::Vector3(3.0F, 3.0F, 3.0F));
        EXPECT_TRUE(renderer->get_hasMoved()) << "an ancestor moved";

        renderer->SetColor(Color(0.25F, 0.5F, 0.75F, 0.5F));
        renderer->Clear();
        Color cleared = renderer->GetColor();
        EXPECT_TRUE(cleared.r == 1.0F && cleared.g == 1.0F && cleared.b == 1.0F && cleared.a == 1.0F);
        EXPECT_EQ(0, renderer->get_materialCount());
    }

    TEST_F(GraphicTests, ACanvasGroup_SendsItsChange_AtEnableAlphaParentAndChildrenChanges_WhileActive)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::GameObject* elsewhere = Make("Elsewhere");
        ZuvevEngine::GameObject* holder = Make("G", canvas->get_gameObject());
        holder->AddComponent<GroupListener>();
        ZuvevEngine::GameObject* child = MakeWith<GroupListener>("L", holder)->get_gameObject();
        EXPECT_EQ("", TakeCalls());
        ZuvevEngine::CanvasGroup* group = holder->AddComponent<ZuvevEngine::CanvasGroup>();
        // Scripts see a plain component: the engine side enables and disables it.
        UI::CanvasGroup& native = *static_cast<UI::CanvasGroup*>(::Object::IDToPointer(group->GetInstanceID()));

        struct Case
        {
            const char* what;
            std::function<void()> change;
            std::string heard;
        };
        const Case cases[] = {
            // Joining the manager announces it, and so does the wake that follows.
            {"enable", [] {}, "G:GroupChanged, L:GroupChanged, G:GroupChanged, L:GroupChanged"},
            {"alpha", [&] { group->set_alpha(0.5F); }, "G:GroupChanged, L:GroupChanged"},
            {"the same alpha", [&] { group->set_alpha(0.5F); }, ""},
            {"a child added", [&] { Make("New", holder); }, "G:GroupChanged, L:GroupChanged"},
            {"the group's object moved", [&] { holder->get_transform()->SetParent(elsewhere->get_transform(), false); },
             "G:GroupChanged, L:GroupChanged"},
            {"a child moved out", [&] { child->get_transform()->SetParent(canvas->get_transform(), false); }, "G:GroupChanged"},
            {"a child moved in", [&] { child->get_transform()->SetParent(holder->get_transform(), false); }, "G:GroupChanged, L:GroupChanged"},
            {"disable", [&] { native.SetEnabled(false); }, "G:GroupChanged, L:GroupChanged"},
        };
        for (const Case& c : cases)
        {
            c.change();
            EXPECT_EQ(c.heard, TakeCalls()) << c.what;
        }

        native.SetEnabled(true);
        holder->SetActive(false);
        TakeCalls();
        holder->get_transform()->SetParent(canvas->get_transform(), false);
        Make("Another", holder);
        EXPECT_EQ("", TakeCalls()) << "an inactive group sends nothing";
    }

    // Dirtying.

    TEST_F(GraphicTests, TheSameColourQueuesNothing_OneChangedComponentQueues)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* graphic = MakeGraphic("G", canvas->get_gameObject());
        UIFrame();
        graphic->set_color(Color(1.0F, 1.0F, 1.0F, 1.0F));
        EXPECT_FALSE(Queued(graphic));
        graphic->set_color(Color(1.0F, 1.0F, 1.0F, 0.5F));
        EXPECT_TRUE(Queued(graphic));
        EXPECT_TRUE(graphic->m_GeometryDirty);
    }

    TEST_F(GraphicTests, ADisabledGraphicQueuesNothing_AndEnablingQueuesVerticesAndMaterial)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* graphic = MakeGraphic("G", canvas->get_gameObject());
        UIFrame();
        graphic->set_enabled(false);
        graphic->set_color(Color(0.0F, 1.0F, 1.0F, 1.0F));
        EXPECT_FALSE(Queued(graphic));
        EXPECT_FALSE(graphic->m_GeometryDirty);
        graphic->set_enabled(true);
        EXPECT_TRUE(Queued(graphic));
        EXPECT_TRUE(graphic->m_GeometryDirty);
        EXPECT_TRUE(graphic->m_MaterialChanged);
    }

    TEST_F(GraphicTests, ACulledGraphic_KeepsItsFlagsThroughThePass_AndIsRebuiltOnceQueuedUnculled)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* graphic = MakeGraphic("G", canvas->get_gameObject());
        UIFrame();
        graphic->get_canvasRenderer()->set_cull(true);
        graphic->set_color(Color(0.0F, 0.0F, 0.0F, 1.0F));
        UIFrame();
        EXPECT_TRUE(graphic->m_GeometryDirty);
        EXPECT_EQ(255, UITest::ReadRendererMesh(Native(graphic)).colors.at(0).r) << "the old mesh stays";
        graphic->get_canvasRenderer()->set_cull(false);
        graphic->SetVerticesDirty();
        UIFrame();
        EXPECT_FALSE(graphic->m_GeometryDirty);
        EXPECT_EQ(0, UITest::ReadRendererMesh(Native(graphic)).colors.at(0).r);
    }

    // Geometry and material.

    TEST_F(GraphicTests, TheDefaultQuad_CornersUVsTrianglesAndColour)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* graphic = MakeGraphic("G", canvas->get_gameObject(), 10.0F, 20.0F, 30.0F, 40.0F);
        graphic->set_color(Color(0.5F, 0.5F, 0.5F, 0.5F));
        UIFrame();
        const UITest::RendererMesh mesh = UITest::ReadRendererMesh(Native(graphic));
        ASSERT_EQ(4U, mesh.positions.size());
        // The rect is in the graphic's own space: pivot at its lower-left corner.
        const float x = 0.0F, y = 0.0F, w = 30.0F, h = 40.0F;
        const Vector3f corners[] = {Vector3f(x, y, 0), Vector3f(x, y + h, 0), Vector3f(x + w, y + h, 0), Vector3f(x + w, y, 0)};
        const Vector2f uvs[] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(corners[i], mesh.positions[i]) << i;
            EXPECT_EQ(uvs[i], mesh.uv0.at(i)) << i;
            EXPECT_EQ(127, mesh.colors.at(i).r) << i;
            EXPECT_EQ(127, mesh.colors.at(i).a) << i;
        }
        EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0}), mesh.indices);
    }

    TEST_F(GraphicTests, AZeroWidthGivesADegenerateQuad_ANegativeWidthAnEmptyMesh)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* graphic = MakeGraphic("G", canvas->get_gameObject(), 0.0F, 0.0F, 0.0F, 40.0F);
        UIFrame();
        ASSERT_EQ(4U, UITest::ReadRendererMesh(Native(graphic)).positions.size());
        EXPECT_EQ(UITest::ReadRendererMesh(Native(graphic)).positions[0].x, UITest::ReadRendererMesh(Native(graphic)).positions[2].x);
        Place(graphic->get_rectTransform(), 0.0F, 0.0F, -1.0F, 40.0F);
        UIFrame();
        EXPECT_TRUE(UITest::ReadRendererMesh(Native(graphic)).positions.empty());
        EXPECT_TRUE(UITest::ReadRendererMesh(Native(graphic)).indices.empty());
    }

    TEST_F(GraphicTests, MaterialModifiers_ChainInComponentOrder_AndThePushUsesOneSlotAndTheWhiteTexture)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* graphic = MakeGraphic("G", canvas->get_gameObject());
        ZuvevEngine::Material* replacement = Vu2Rid::New<ZuvevEngine::Material>(graphic->get_defaultMaterial());
        replacement->set_name(Vu2Rid::NewString("Replacement"));
        TestMaterialModifier* first = graphic->get_gameObject()->AddComponent<TestMaterialModifier>();
        first->m_Replacement = replacement;
        graphic->get_gameObject()->AddComponent<TestMaterialModifier>();
        Calls().clear();
        UIFrame();
        EXPECT_EQ("G:M Default UI Material, G:M Replacement", TakeCalls());
        const UI::CanvasRenderer& renderer = Native(graphic);
        ASSERT_EQ(1U, renderer.GetMaterialCount());
        EXPECT_EQ(replacement->GetInstanceID(), renderer.GetMaterialID(0));
        EXPECT_EQ(UITest::TextureIDOf(ZuvevEngine::Texture2D::get_whiteTexture()->GetInstanceID()), renderer.GetTextureID());
        ZuvevEngine::Object::DestroyImmediate(replacement, false);
    }

    TEST_F(GraphicTests, DisablingClearsTheRenderer_AndLeavesTheCanvasList)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* a = MakeGraphic("A", canvas->get_gameObject());
        TestGraphic* b = MakeGraphic("B", canvas->get_gameObject());
        UIFrame();
        EXPECT_FALSE(UITest::ReadRendererMesh(Native(a)).positions.empty());
        EXPECT_EQ(2, GraphicRegistry::GetGraphicsForCanvas(canvas)->get_Count());
        a->set_enabled(false);
        EXPECT_TRUE(UITest::ReadRendererMesh(Native(a)).positions.empty());
        EXPECT_TRUE(Native(a).GetMaterialCount() == 0);
        GraphicRegistry::GraphicList* listed = GraphicRegistry::GetGraphicsForCanvas(canvas);
        ASSERT_EQ(1, listed->get_Count());
        EXPECT_EQ(b, listed->get_Item(0));
        ZuvevEngine::Canvas* unknown = MakeCanvas("Unknown");
        EXPECT_EQ(0, GraphicRegistry::GetGraphicsForCanvas(unknown)->get_Count());
        EXPECT_EQ(0, GraphicRegistry::GetGraphicsForCanvas(nullptr)->get_Count());
    }

    TEST_F(GraphicTests, AGraphicWithoutItsRenderer_AddsOneWhenEnabled_AndDraws)
    {
        // As data written without the renderer loads: the graphic alone on
        // its object (the rule's renderer taken away while it is inactive).
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::GameObject* go = Make("Alone", canvas->get_gameObject());
        go->SetActive(false);
        Place(go->AddComponent<ZuvevEngine::RectTransform>(), 0.0F, 0.0F, 100.0F, 100.0F);
        TestGraphic* graphic = go->AddComponent<TestGraphic>();
        DestroyObjectHighLevel(::Object::IDToPointer(go->GetComponent<ZuvevEngine::CanvasRenderer>()->GetInstanceID()), true);
        ASSERT_FALSE(ZuvevEngine::ObjectRef<ZuvevEngine::CanvasRenderer>(go->GetComponent<ZuvevEngine::CanvasRenderer>()));
        go->SetActive(true);
        UIFrame();
        ASSERT_TRUE(ZuvevEngine::ObjectRef<ZuvevEngine::CanvasRenderer>(go->GetComponent<ZuvevEngine::CanvasRenderer>()));
        EXPECT_EQ(go->GetComponent<ZuvevEngine::CanvasRenderer>(), graphic->get_canvasRenderer());
        EXPECT_FALSE(UITest::ReadRendererMesh(Native(graphic)).positions.empty());
    }

    // The hit test.

    TEST_F(GraphicTests, ACanvasGroupNotBlockingRaycasts_FailsTheHitTest_UnlessALowerGroupIgnoresParentGroups)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::GameObject* panel = Make("Panel", canvas->get_gameObject());
        panel->AddComponent<ZuvevEngine::RectTransform>();
        ZuvevEngine::CanvasGroup* outer = canvas->get_gameObject()->AddComponent<ZuvevEngine::CanvasGroup>();
        TestGraphic* graphic = MakeGraphic("G", panel);
        static_cast<UI::CanvasGroup*>(::Object::IDToPointer(outer->GetInstanceID()))->m_BlocksRaycasts = false;
        EXPECT_FALSE(graphic->Raycast(Vector2(10.0F, 10.0F), nullptr));
        ZuvevEngine::CanvasGroup* inner = panel->AddComponent<ZuvevEngine::CanvasGroup>();
        static_cast<UI::CanvasGroup*>(::Object::IDToPointer(inner->GetInstanceID()))->m_IgnoreParentGroups = true;
        EXPECT_TRUE(graphic->Raycast(Vector2(10.0F, 10.0F), nullptr));
        static_cast<UI::CanvasGroup*>(::Object::IDToPointer(inner->GetInstanceID()))->m_BlocksRaycasts = false;
        EXPECT_FALSE(graphic->Raycast(Vector2(10.0F, 10.0F), nullptr)) << "the ignoring group is asked itself";
        graphic->set_enabled(false);
        static_cast<UI::CanvasGroup*>(::Object::IDToPointer(inner->GetInstanceID()))->m_BlocksRaycasts = true;
        EXPECT_FALSE(graphic->Raycast(Vector2(10.0F, 10.0F), nullptr)) << "disabled";
    }
}

namespace GraphicsTests
{
    TEST_F(GraphicTests, SteadyFrames_NothingDirty_AndAColourChange_AllocateNoManagedMemory)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        TestGraphic* graphic = MakeGraphic("G", canvas->get_gameObject());
        MakeGraphic("Other", canvas->get_gameObject());
        for (int i = 0; i < 3; ++i)
        {
            graphic->set_color(Color(0.1F * static_cast<float>(i), 1.0F, 1.0F, 1.0F));
            UIFrame();
        }
        uint64_t before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 5; ++i)
            UIFrame();
        EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "nothing dirty";
        before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 5; ++i)
        {
            graphic->set_color(Color(0.5F + 0.1F * static_cast<float>(i), 1.0F, 1.0F, 1.0F));
            UIFrame();
        }
        EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "a colour change";
    }
}
