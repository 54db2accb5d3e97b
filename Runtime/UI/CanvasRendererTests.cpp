#include <functional>
#include <string>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/UI/UITestSupport.h"

namespace
{
    typedef UITest::CanvasTest CanvasRendererTest;

    Transform* CanvasRendererT(Zuvev::Component& component) { return &component.GetComponentTransform(); }

    int ChainsScheduled(const RecordingGfxDevice& device) { return device.GetCallCount(RecordingGfxDevice::kBeginBufferWrite); }
}

TEST_F(CanvasRendererTest, EachSetter_MarksItsBits_AndTheUpdateCopiesWhatChanged)
{
    Zuvev::Material* material = MakeMaterial();
    Zuvev::Material* other = MakeMaterial();
    UI::Canvas& canvas = MakeCanvas();
    UI::CanvasRenderer& renderer = MakeImage(CanvasRendererT(canvas), 0, 0, 10, 10, material);
    Frame();
    ASSERT_EQ(0, renderer.GetDirtyFlags());

    struct Case
    {
        const char* what;
        std::function<void()> change;
        uint16_t bits;
    };
    const Case cases[] = {
        {"SetMesh", [&] { renderer.SetMesh(MakeQuadMesh(20, 20)); }, 0x825},
        {"SetMaterial", [&] { renderer.SetMaterial(other, 0); }, 0x808},
        {"SetMaterialCount", [&] { renderer.SetMaterialCount(2); }, 0x808},
        {"an equal colour", [&] { renderer.SetColor(renderer.GetColor()); }, 0x840},
        {"cull", [&] { renderer.SetShouldCull(true); }, 0xA00},
        {"clipping", [&] { renderer.EnableRectClipping(Rectf(1, 2, 3, 4)); }, 0x810},
        {"Clear", [&] { renderer.Clear(); }, 0xC6D},
    };
    for (const Case& c : cases)
    {
        c.change();
        EXPECT_EQ(c.bits, renderer.GetDirtyFlags()) << c.what;
        Frame();
        EXPECT_EQ(0, renderer.GetDirtyFlags()) << c.what;
    }
    const UI::UIInstruction& request = *UITest::RequestOf(renderer);
    EXPECT_TRUE(request.cull);
    EXPECT_TRUE(request.rectClipping);
    EXPECT_EQ(Rectf(1, 2, 3, 4), request.clipRect);
    EXPECT_EQ(nullptr, request.meshData) << "cleared";
    EXPECT_EQ(0, request.subMeshCount);

    UI::CanvasRenderer& fresh = MakeImage(CanvasRendererT(canvas), 0, 0, 10, 10, material);
    fresh.SyncDirtyElements();
    Frame();
    fresh.AttachToCanvas(&canvas, UI::CanvasRenderer::kMainRequest);
    EXPECT_EQ(0xBFF, fresh.GetDirtyFlags()) << "attach marks all but synchronise-even-if-inactive";
}

TEST_F(CanvasRendererTest, AnInactiveRenderer_KeepsItsBits_UnlessClearAskedForTheCopy)
{
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& canvas = MakeCanvas();
    UI::CanvasRenderer& renderer = MakeImage(CanvasRendererT(canvas), 0, 0, 10, 10, material);
    Frame();
    renderer.GetGameObject().Deactivate(Zuvev::kDeactivateNormal);
    renderer.SetColor(ColorRGBAf(1, 0, 0, 1));
    Frame();
    EXPECT_EQ(0x840, renderer.GetDirtyFlags());
    EXPECT_EQ(1.0F, UITest::RequestOf(renderer)->color.g) << "not copied";
    renderer.Clear();
    Frame();
    EXPECT_EQ(0, renderer.GetDirtyFlags());
    EXPECT_EQ(nullptr, UITest::RequestOf(renderer)->meshData);
}

TEST_F(CanvasRendererTest, ACulledRendererCountsNothing_APopRequestCountsTwice)
{
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& canvas = MakeCanvas();
    UI::CanvasRenderer& renderer = MakeImage(CanvasRendererT(canvas), 0, 0, 10, 10, material);
    Frame();
    EXPECT_EQ(4u, canvas.m_Data.totalVertexCount);
    EXPECT_EQ(6u, canvas.m_Data.totalIndexCount);
    renderer.SetShouldCull(true);
    Frame();
    EXPECT_EQ(0u, canvas.m_Data.totalVertexCount);
    renderer.SetShouldCull(false);
    renderer.SetHasPopInstruction(true);
    renderer.SetPopMaterialCount(1);
    Frame();
    EXPECT_EQ(8u, canvas.m_Data.totalVertexCount);
    EXPECT_EQ(12u, canvas.m_Data.totalIndexCount);
    EXPECT_EQ(2u, canvas.m_Data.requests.size());
}

TEST_F(CanvasRendererTest, TenSubMeshes_DrawAtMostEight_AndNoMoreThanTheMaterials)
{
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& canvas = MakeCanvas();
    UI::CanvasRenderer& renderer = MakeImage(CanvasRendererT(canvas), 0, 0, 10, 10, material);
    renderer.SetMaterialCount(10);
    for (int i = 0; i < 10; ++i)
        renderer.SetMaterial(material, i);
    LogCapture log;
    renderer.SetMesh(MakeQuadMesh(10, 10, 10));
    EXPECT_TRUE(log.Contains("Mesh has more than the 8 submeshes. Extra submeshes will be ignored."));
    Frame();
    EXPECT_EQ(8, UITest::RequestOf(renderer)->subMeshCount);
    EXPECT_EQ(32u, canvas.m_Data.totalVertexCount);
    renderer.SetMaterialCount(3);
    Frame();
    EXPECT_EQ(3, UITest::RequestOf(renderer)->subMeshCount);

    renderer.SetMaterialCount(1);
    Frame();
    LogCapture errors;
    renderer.SetMaterial(MakeMaterial(), 1);
    renderer.SetPopMaterial(material, -1);
    const auto entries = errors.Entries();
    EXPECT_EQ(2, std::count_if(entries.begin(), entries.end(),
                               [](const LogCapture::Entry& e) { return e.text.find("Failed setting material. Index is out of bounds.") == 0; }));
    EXPECT_EQ(material->GetInstanceID(), renderer.GetMaterialID(0));
    EXPECT_EQ(0, renderer.GetDirtyFlags());
    EXPECT_FALSE(renderer.SetMaterialCount(-1)) << "a negative count is refused";
    EXPECT_EQ(1, renderer.GetMaterialCount());
}

TEST_F(CanvasRendererTest, MovingTheCanvas_RegeneratesNoBatches_UnlessItIsPixelPerfect)
{
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& canvas = MakeCanvas(UI::kWorldSpace);
    UI::CanvasRenderer& renderer = MakeImage(CanvasRendererT(canvas), 0, 0, 10, 10, material);
    Frame();
    const int chains = ChainsScheduled(m_Device);
    Frame();
    EXPECT_EQ(chains, ChainsScheduled(m_Device)) << "a frame with nothing dirty schedules no chain";

    canvas.GetComponentTransform().SetPosition(Vector3f(50.0F, 0.0F, 0.0F));
    EXPECT_EQ(0x13, renderer.GetDirtyFlags());
    Frame();
    EXPECT_EQ(chains, ChainsScheduled(m_Device));

    UI::Canvas& perfect = MakeCanvas();
    perfect.m_PixelPerfect = true;
    UI::CanvasRenderer& snapped = MakeImage(CanvasRendererT(perfect), 0, 0, 10, 10, material);
    Frame();
    const int before = ChainsScheduled(m_Device);
    perfect.GetComponentTransform().SetLocalScale(Vector3f(2.0F, 2.0F, 2.0F));
    EXPECT_EQ(0x813, snapped.GetDirtyFlags() & 0x813);
    Frame();
    EXPECT_GT(ChainsScheduled(m_Device), before);
}
