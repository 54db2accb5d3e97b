#include "UIFramework/Graphics/MeshEffects.h"

#include <functional>

#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Layout/LayoutRebuilder.h"
#include "UIFramework/Layout/LayoutUtility.h"
#include "UIFramework/UIHelperTestSupport.h"
#include "UIFramework/Utility/ListPool.h"

namespace UIHelperTests
{
    using namespace ZuvevEngine;
    using namespace ZuvevEngine::UI;

    class MeshEffectsTest : public UIHelperTest
    {
    protected:
        // A quad of the given vertex alpha at (0, 0) to (10, 10).
        static VertexHelper* Quad(uint8_t alpha = 255)
        {
            VertexHelper* vh = Vu2Rid::New<VertexHelper>();
            const Color32 c(255, 255, 255, alpha);
            vh->AddVert(Vector3(0, 0, 0), c, Vector2(0, 0));
            vh->AddVert(Vector3(0, 10, 0), c, Vector2(0, 1));
            vh->AddVert(Vector3(10, 10, 0), c, Vector2(1, 1));
            vh->AddVert(Vector3(10, 0, 0), c, Vector2(1, 0));
            vh->AddTriangle(0, 1, 2);
            vh->AddTriangle(2, 3, 0);
            return vh;
        }
        static UIVertex At(VertexHelper* vh, int32_t i)
        {
            UIVertex v{};
            vh->PopulateUIVertex(v, i);
            return v;
        }
        static bool GraphicQueued(Graphic* graphic)
        {
            CanvasUpdateRegistry::ElementSet* queue = CanvasUpdateRegistry::get_instance()->m_GraphicRebuildQueue;
            for (int32_t i = 0; i < queue->get_Count(); ++i)
                if (queue->get_Item(i) == static_cast<System::Object*>(graphic))
                    return true;
            return false;
        }
    };

    TEST_F(MeshEffectsTest, Shadow_PutsAnOffsetTintedCopyBeforeTheSource_OnlyWhileEnabled)
    {
        Shadow* shadow = MakeWith<Shadow>("Shadow");
        VertexHelper* vh = Quad();
        shadow->ModifyMesh(vh);
        ASSERT_EQ(12, vh->get_currentVertCount());
        const UIVertex copy = At(vh, 1);
        const UIVertex source = At(vh, 7);
        EXPECT_EQ(1.0F, copy.position.x - source.position.x);
        EXPECT_EQ(-1.0F, copy.position.y - source.position.y);
        EXPECT_EQ(0, copy.color.r);
        EXPECT_EQ(127, copy.color.a) << "alpha 0.5 as a byte, times the vertex's 255 / 255";
        EXPECT_EQ(255, source.color.a);
        vh->Dispose();

        shadow->set_enabled(false);
        VertexHelper* unchanged = Quad();
        shadow->ModifyMesh(unchanged);
        EXPECT_EQ(4, unchanged->get_currentVertCount());
        EXPECT_EQ(6, unchanged->get_currentIndexCount());
        unchanged->Dispose();
    }

    TEST_F(MeshEffectsTest, ShadowAlpha_ScalesWithTheVertexAlphaOnlyWithGraphicAlpha)
    {
        struct Case
        {
            bool useGraphicAlpha;
            uint8_t vertexAlpha;
            uint8_t expected;
        };
        const Case cases[] = {{true, 255, 128}, {true, 100, 50}, {false, 100, 128}, {false, 255, 128}};
        Shadow* shadow = MakeWith<Shadow>("Shadow");
        shadow->set_effectColor(Color(0, 0, 0, 128.0F / 255.0F));
        for (const Case& c : cases)
        {
            shadow->set_useGraphicAlpha(c.useGraphicAlpha);
            VertexHelper* vh = Quad(c.vertexAlpha);
            shadow->ModifyMesh(vh);
            EXPECT_EQ(c.expected, At(vh, 0).color.a) << c.useGraphicAlpha << " " << (int)c.vertexAlpha;
            vh->Dispose();
        }
    }

    TEST_F(MeshEffectsTest, Outline_FourCopiesAtTheDiagonals_InOrder_ThenTheSource)
    {
        Outline* outline = MakeWith<Outline>("Outline");
        outline->set_effectDistance(Vector2(2.0F, 3.0F));
        VertexHelper* vh = Quad();
        VertexHelper* source = Quad();
        outline->ModifyMesh(vh);
        ASSERT_EQ(30, vh->get_currentVertCount());
        const float expected[5][2] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}, {0, 0}};
        // Stream vertex 1 of each block is quad vertex 1, (0, 10).
        const UIVertex corner = At(source, 1);
        for (int block = 0; block < 5; ++block)
        {
            const UIVertex v = At(vh, block * 6 + 1);
            EXPECT_EQ(corner.position.x + expected[block][0], v.position.x) << block;
            EXPECT_EQ(corner.position.y + expected[block][1], v.position.y) << block;
        }
        vh->Dispose();
        source->Dispose();
    }

    TEST_F(MeshEffectsTest, PositionAsUV1_WritesEvenWhileDisabled)
    {
        PositionAsUV1* effect = MakeWith<PositionAsUV1>("UV1");
        effect->set_enabled(false);
        VertexHelper* vh = Vu2Rid::New<VertexHelper>();
        vh->AddVert(Vector3(12.0F, -7.0F, 3.0F), Color32(255, 255, 255, 255), Vector2(0, 0));
        effect->ModifyMesh(vh);
        EXPECT_EQ(12.0F, At(vh, 0).uv1.x);
        EXPECT_EQ(-7.0F, At(vh, 0).uv1.y);
        vh->Dispose();
    }

    TEST_F(MeshEffectsTest, EffectDistance_IsClamped_AndSettersQueueTheGraphic)
    {
        TestGraphic* graphic = MakeWith<TestGraphic>("Graphic");
        Shadow* shadow = graphic->get_gameObject()->AddComponent<Shadow>();
        CanvasUpdateRegistry::get_instance()->PerformUpdate();
        ASSERT_FALSE(GraphicQueued(graphic));
        shadow->set_effectDistance(Vector2(1000.0F, -2000.0F));
        EXPECT_EQ(600.0F, shadow->get_effectDistance().x);
        EXPECT_EQ(-600.0F, shadow->get_effectDistance().y);
        EXPECT_TRUE(GraphicQueued(graphic));
        CanvasUpdateRegistry::get_instance()->PerformUpdate();
        shadow->set_effectDistance(Vector2(601.0F, -601.0F));
        EXPECT_FALSE(GraphicQueued(graphic)) << "the same clamped distance";

        // Enabling and disabling queue the graphic's vertices.
        shadow->set_enabled(false);
        EXPECT_TRUE(GraphicQueued(graphic));
        CanvasUpdateRegistry::get_instance()->PerformUpdate();
        shadow->set_enabled(true);
        EXPECT_TRUE(GraphicQueued(graphic));
        CanvasUpdateRegistry::get_instance()->PerformUpdate();

        // Without a graphic nothing happens.
        Shadow* alone = MakeWith<Shadow>("Alone");
        alone->set_enabled(false);
        alone->set_effectColor(Color(1, 0, 0, 1));
        EXPECT_EQ(nullptr, alone->get_graphic());
    }

    TEST_F(MeshEffectsTest, TheMeshForm_RewritesTheMesh_AndGivesItsListsBackWhenTheEffectThrows)
    {
        ZuvevEngine::Mesh* mesh = MakeMesh();
        VertexHelper* quad = Quad();
        quad->FillMesh(mesh);
        quad->Dispose();
        MakeWith<Shadow>("Shadow")->ModifyMesh(mesh);
        EXPECT_EQ(12U, mesh->get_vertices().Length());

        ThrowingMeshEffect* thrower = MakeWith<ThrowingMeshEffect>("Thrower");
        const int32_t active = ListPool<Vector3>::s_ListPool->get_countActive();
        EXPECT_EQ(0U, ManagedRuntimeTest::MessageRaisedBy([&] { thrower->ModifyMesh(mesh); }).rfind("InvalidOperationException", 0));
        EXPECT_EQ(active, ListPool<Vector3>::s_ListPool->get_countActive());
    }
}

namespace UIHelperTests
{
    // After a warm-up, neither a rebuild pass with nothing dirty nor one that
    // rebuilds a graphic whose colour changed allocates managed memory. (A
    // mesh effect on the legacy generation path, the default of a graphic
    // without code, reads the mesh's arrays and does allocate.)
    TEST_F(MeshEffectsTest, SteadyGraphicRebuilds_AllocateNoManagedMemory)
    {
        RectTransform* rect = MakeRect("Graphic");
        rect->set_sizeDelta(Vector2(40.0F, 20.0F));
        TestGraphic* graphic = Add<TestGraphic>(rect);
        float shade = 0.0F;
        auto frame = [&](bool changeColour) {
            if (changeColour)
                graphic->set_color(Color(shade += 1.0F / 64.0F, 0.5F, 0.5F, 1.0F));
            CanvasUpdateRegistry::get_instance()->PerformUpdate();
        };
        for (int i = 0; i < 3; ++i)
            frame(true);
        for (bool changeColour : {false, true})
        {
            const uint64_t before = vu2rid_gc_allocation_count();
            frame(changeColour);
            EXPECT_EQ(before, vu2rid_gc_allocation_count()) << (changeColour ? "colour changed" : "nothing dirty");
        }
        Vu2Rid::ArrayOf<Color32> colours = Graphic::get_workerMesh()->get_colors32();
        ASSERT_EQ(4U, colours.Length());
        EXPECT_EQ(Color32(Color(shade, 0.5F, 0.5F, 1.0F)).r, colours[0].r) << "the last colour was rebuilt";
    }
}

namespace UIHelperTests
{
    TEST_F(MeshEffectsTest, MissingArguments_RaiseTheManagedExceptions)
    {
        Shadow* shadow = MakeWith<Shadow>("Shadow");
        Outline* outline = MakeWith<Outline>("Outline");
        PositionAsUV1* uv1 = MakeWith<PositionAsUV1>("UV1");
        VertexHelper* vh = Vu2Rid::New<VertexHelper>();
        RectTransform* rect = MakeRect("Rect");
        struct Case
        {
            const char* name;
            std::function<void()> call;
            const char* raised;
        };
        const Case cases[] = {
            {"helper of no mesh", [] { Vu2Rid::New<VertexHelper>(static_cast<ZuvevEngine::Mesh*>(nullptr)); }, "NullReferenceException"},
            {"FillMesh of no mesh", [&] { vh->FillMesh(nullptr); }, "NullReferenceException"},
            {"Shadow of no helper", [&] { shadow->ModifyMesh(static_cast<VertexHelper*>(nullptr)); }, "NullReferenceException"},
            {"Outline of no helper", [&] { outline->ModifyMesh(static_cast<VertexHelper*>(nullptr)); }, "NullReferenceException"},
            {"PositionAsUV1 of no helper", [&] { uv1->ModifyMesh(static_cast<VertexHelper*>(nullptr)); }, "NullReferenceException"},
            {"shadow of no list", [&] { shadow->ApplyShadow(nullptr, Color32(0, 0, 0, 0), 0, 0, 1, 1); }, "NullReferenceException"},
            {"layout property without selector", [&] { LayoutUtility::GetLayoutProperty(rect, nullptr, 0.0F); }, "ArgumentNullException"},
            {"forced layout of no rect", [] { LayoutRebuilder::ForceRebuildLayoutImmediate(nullptr); }, "nothing"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(0U, ManagedRuntimeTest::MessageRaisedBy(c.call).rfind(c.raised, 0)) << c.name;
        vh->Dispose();
    }
}
