#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    class IntermediateRendererTest : public CameraTest
    {
    protected:
        void TearDown() override
        {
            Zuvev::GetRendererScene().ClearIntermediateRenderers();
            CameraTest::TearDown();
        }
        CanvasBatchIntermediateRenderer* AddCanvas(int layer, int priority = 0)
        {
            Matrix4x4f matrix = Matrix4x4f::identity;
            matrix.SetTranslate(Vector3f(0, 3, 0));
            return AddCanvasIntermediateRenderer(&m_Vertices, nullptr, 20, &m_Indices, matrix, priority, AABB(Vector3f::zero, Vector3f::one),
                                                 PPtr<Zuvev::Material>(), layer, kShadowCastingOff, false, nullptr);
        }
        RecordingGfxDevice::Buffer m_Vertices;
        RecordingGfxDevice::Buffer m_Indices;
    };

    // Records which notices reach it.
    class NoticeRenderer : public IntermediateRenderer
    {
    public:
        void Render(int, const ChannelAssigns&) override {}
        void OnAssetDeleted() override { ++deleted; }
        void OnAssetBoundsChanged() override { ++boundsChanged; }
        int deleted = 0;
        int boundsChanged = 0;
    };
}

TEST_F(IntermediateRendererTest, Add_StoresTheFixedPlacementAndClearReturnsEveryBlock)
{
    IntermediateRenderers& renderers = Zuvev::GetRendererScene().GetIntermediateRenderers();
    renderers.Clear(0);
    EXPECT_EQ(0, renderers.GetRendererCount()) << "clearing an empty container does nothing";
    const int blocks = GetCanvasBatchRendererBlocksInUse();

    CanvasBatchIntermediateRenderer* outside = AddCanvas(40, 9);
    AddCanvas(5);
    EXPECT_EQ(0, outside->GetLayer());
    EXPECT_EQ(1u, outside->GetLayerMask());
    EXPECT_EQ(9, outside->GetDistanceSortPriority());
    EXPECT_TRUE(outside->IsVisibleInScene());
    EXPECT_FALSE(outside->IsTransformDirty());
    EXPECT_FALSE(outside->IsBoundsDirty());
    ASSERT_EQ(2, renderers.GetRendererCount());
    EXPECT_EQ(outside, renderers.GetSceneNodes()[0].renderer);
    EXPECT_EQ(5, renderers.GetSceneNodes()[1].layer);
    EXPECT_EQ(Vector3f(0, 3, 0), renderers.GetBoundingBoxes()[0].GetCenter());
    EXPECT_EQ(blocks + 2, GetCanvasBatchRendererBlocksInUse());

    Zuvev::GetRendererScene().ClearIntermediateRenderers();
    EXPECT_EQ(0, renderers.GetRendererCount());
    EXPECT_EQ(blocks, GetCanvasBatchRendererBlocksInUse());
}

TEST_F(IntermediateRendererTest, CanvasBatch_DrawsEachSubBatchInOrderAndNothingAfterItsAssetIsDeleted)
{
    CanvasBatchIntermediateRenderer* canvas = AddCanvas(0);
    ShaderPropertySheet sheet;
    DrawBuffersRange first;
    first.indexCount = 6;
    DrawBuffersRange second;
    second.indexCount = 3;
    second.firstIndexByte = 12;
    canvas->AddSubBatch(first, nullptr);
    canvas->AddSubBatch(second, &sheet);

    device.ClearRecord();
    ChannelAssigns channels;
    canvas->Render(0, channels);
    std::vector<RecordingGfxDevice::Op> ops;
    for (const RecordingGfxDevice::Call& call : device.GetCalls())
        if (call.op == RecordingGfxDevice::kDrawBuffers || call.op == RecordingGfxDevice::kSetShaderPropertiesCopied)
            ops.push_back(call.op);
    const std::vector<RecordingGfxDevice::Op> expected = {RecordingGfxDevice::kDrawBuffers, RecordingGfxDevice::kSetShaderPropertiesCopied,
                                                          RecordingGfxDevice::kDrawBuffers};
    EXPECT_EQ(expected, ops);
    ASSERT_GE(device.GetDraws().size(), 2u);
    const RecordingGfxDevice::Draw& last = device.GetDraws().back();
    EXPECT_EQ(&m_Indices, last.indexBuffer);
    EXPECT_EQ(12u, last.range.firstIndexByte);
    ASSERT_EQ(1u, last.streams.size());
    EXPECT_EQ(20u, last.streams[0].stride);

    canvas->OnAssetDeleted();
    device.ClearRecord();
    canvas->Render(0, channels);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
}

TEST(IntermediateUsers, Notify_ReachesEveryUserByKindAndNotifyAndClearUnlinksThem)
{
    NoticeRenderer a;
    NoticeRenderer b;
    IntermediateUsers users;
    users.AddUser(a.GetUserLink());
    users.AddUser(b.GetUserLink());

    users.Notify(IntermediateUsers::kAssetDeleted);
    users.Notify(IntermediateUsers::kAssetBoundsChanged);
    users.Notify(2);
    for (NoticeRenderer* r : {&a, &b})
    {
        EXPECT_EQ(1, r->deleted);
        EXPECT_EQ(1, r->boundsChanged);
    }

    users.NotifyAndClear(IntermediateUsers::kAssetBoundsChanged);
    EXPECT_EQ(2, a.boundsChanged);
    EXPECT_FALSE(users.HasUsers());
    EXPECT_FALSE(a.GetUserLink().IsInList());
    EXPECT_FALSE(b.GetUserLink().IsInList());
}
