#include <cstring>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/UI/UITestSupport.h"
#include "Runtime/UI/UIVertex.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"

namespace
{
    typedef UITest::CanvasTest UIJobsTest;

    Transform* UIJobsT(Zuvev::Component& component) { return &component.GetComponentTransform(); }

    const UI::UIVertex* Vertices(const UI::Canvas& canvas)
    {
        return reinterpret_cast<const UI::UIVertex*>(static_cast<RecordingGfxDevice::Buffer*>(canvas.m_Batches.vertexBuffer)->data.data());
    }
    const uint16_t* Indices(const UI::Canvas& canvas)
    {
        return reinterpret_cast<const uint16_t*>(static_cast<RecordingGfxDevice::Buffer*>(canvas.m_Batches.indexBuffer)->data.data());
    }
}

TEST_F(UIJobsTest, ACanvasOfAlpha0_SchedulesNothing_AndHasNoBatches)
{
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& canvas = MakeCanvas();
    AddGroup(canvas.GetGameObject(), 0.0F);
    MakeImage(UIJobsT(canvas), 0, 0, 10, 10, material);
    Frame();
    EXPECT_TRUE(canvas.m_Batches.batches.empty());
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kBeginBufferWrite));
}

TEST_F(UIJobsTest, ThreeSubMeshes_GiveThreeRecords_AndEmptyOrDeadOnesNone)
{
    UI::Canvas& canvas = MakeCanvas();
    Zuvev::Material* materials[3] = {MakeMaterial(), MakeMaterial(), MakeMaterial()};
    UI::CanvasRenderer& renderer = MakeImage(UIJobsT(canvas), 0, 0, 10, 10, materials[0]);
    renderer.SetMesh(MakeQuadMesh(10, 10, 3));
    renderer.SetMaterialCount(3);
    for (int i = 0; i < 3; ++i)
        renderer.SetMaterial(materials[i], i);
    UI::CanvasRenderer& empty = MakeImage(UIJobsT(canvas), 50, 0, 10, 10, materials[0]);
    empty.SetMesh(nullptr);
    Frame();
    EXPECT_EQ(3u, canvas.m_Batches.batches.size()) << "one record per sub-mesh, one batch per material";

    DestroyObjectHighLevel(materials[1]);
    renderer.SetColor(ColorRGBAf(1, 1, 1, 1));
    Frame();
    EXPECT_EQ(2u, canvas.m_Batches.batches.size()) << "the destroyed material's sub-mesh is not drawn";
}

TEST_F(UIJobsTest, AZeroWidthBox_IsKeptOnlyOnAWorldCanvas)
{
    Zuvev::Material* material = MakeMaterial();
    for (int mode : {UI::kScreenSpaceOverlay, UI::kWorldSpace})
    {
        UI::Canvas& canvas = MakeCanvas(mode);
        MakeImage(UIJobsT(canvas), 0, 0, 0, 10, material);
        Frame();
        EXPECT_EQ(mode == UI::kWorldSpace ? 1u : 0u, canvas.m_Batches.batches.size()) << mode;
    }
}

TEST_F(UIJobsTest, TheGeometry_IsInCanvasSpace_WithReBasedIndicesAndDefaultNormals)
{
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& canvas = MakeCanvas(UI::kWorldSpace);
    UI::CanvasRenderer& a = MakeImage(UIJobsT(canvas), 0, 0, 10, 10, material, nullptr, ColorRGBAf(1.0F, 0.5F, 1.0F, 1.0F));
    UI::CanvasRenderer& b = MakeImage(UIJobsT(canvas), 100, 0, 10, 10, material);
    b.SetMesh(MakeQuadMesh(10, 10, 1, true, ColorRGBA32(255, 255, 255, 255), false));
    Frame();
    ASSERT_EQ(1u, canvas.m_Batches.batches.size());
    ASSERT_EQ(1, canvas.m_Batches.batches[0].subBatchCount);
    const uint16_t* indices = Indices(canvas);
    EXPECT_EQ(0, indices[0]);
    EXPECT_EQ(4, indices[6]) << "the second record's index 0";
    const UI::UIVertex* vertices = Vertices(canvas);
    EXPECT_EQ(Vector3f(100.0F, 10.0F, 0.0F), vertices[5].position);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, -1.0F), vertices[5].normal) << "a mesh without normals";
    EXPECT_EQ(ColorRGBA32(255, 128, 255, 255), vertices[0].color);
    EXPECT_EQ(Vector4f(1.0F, 0.0F, 0.0F, -1.0F), vertices[5].tangent);
    (void)a;

    const size_t vertexBytes = canvas.m_Batches.vertexBuffer->GetBufferSize();
    b.Clear();
    Frame();
    EXPECT_EQ(vertexBytes, canvas.m_Batches.vertexBuffer->GetBufferSize()) << "buffers only grow";
}

// Under ThreadSanitizer: chains run on four workers while the main thread
// makes and destroys objects (materials among them).
TEST_F(UIJobsTest, ChainsOnWorkers_WhileTheMainThreadMakesAndDestroysObjects)
{
    ScopedJobWorkers workers(4);
    Zuvev::Material* material = MakeMaterial();
    std::vector<UI::Canvas*> canvases;
    for (int c = 0; c < 4; ++c)
    {
        UI::Canvas& canvas = MakeCanvas();
        canvases.push_back(&canvas);
        for (int i = 0; i < 40; ++i)
            MakeImage(UIJobsT(canvas), (float)(i % 8) * 60.0F, (float)(i / 8) * 60.0F, 50, 50, i % 3 == 0 ? MakeMaterial() : material);
    }
    for (int frame = 0; frame < 20; ++frame)
    {
        gPlayerLoopCallbacks.WillRenderCanvases();
        // The chains are running: make and destroy objects meanwhile.
        for (int i = 0; i < 20; ++i)
            DestroyObjectHighLevel(MakeMaterial());
        Frame();
        EXPECT_FALSE(canvases[0]->m_Batches.batches.empty());
        UI::Canvas& changed = *canvases[(size_t)frame % canvases.size()];
        changed.GetComponentTransform().GetChild(0).GetGameObject().QueryComponent<UI::CanvasRenderer>()->SetColor(ColorRGBAf(1, 0, 0, 1));
    }
}
