#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef RecordingGfxDevice Rec;

    // Vertices of one float3 position channel (stride 12) at x = index.
    struct PositionVertices
    {
        std::vector<float> positions;
        VertexBufferData data;

        explicit PositionVertices(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                positions.push_back((float)i);
                positions.push_back(0.0F);
                positions.push_back(0.0F);
            }
            data.channels.channels[kShaderChannelVertex].dimension = 3;
            data.streams[0].stride = 12;
            data.buffer = reinterpret_cast<uint8_t*>(positions.data());
            data.vertexCount = (uint32_t)count;
        }
    };

    std::vector<uint16_t> DrawnIndices(const Rec& device)
    {
        return device.GetDraws().empty() ? std::vector<uint16_t>() : device.GetDraws().back().indices;
    }
}

// Runs first in this program: nothing else takes IDs before it.
TEST(GfxDevice, TextureIDsStartAt11_ComputeIDsAt1_AndStayDistinctAcrossThreads)
{
    Rec device;
    EXPECT_EQ(11, device.CreateTextureID());
    EXPECT_EQ(12, device.CreateTextureID());
    EXPECT_EQ(1, device.CreateComputeBufferID());

    std::vector<std::vector<TextureID>> ids(8);
    std::vector<std::thread> threads;
    for (auto& list : ids)
        threads.emplace_back([&device, &list] {
            for (int i = 0; i < 10000; ++i)
                list.push_back(device.CreateTextureID());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<TextureID> distinct;
    for (const auto& list : ids)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(80000u, distinct.size());
}

TEST(GfxDevice, RealDevice_IsTheCurrentOneUntilSet_AndThenOwnedByTheSettingThread)
{
    Rec current, real;
    SetGfxDevice(&current);
    EXPECT_EQ(&current, &GetRealGfxDevice());
    bool otherThreadOwns = false;
    std::thread([&] { otherThreadOwns = IsRealGfxDeviceThreadOwner(); }).join();
    EXPECT_TRUE(otherThreadOwns) << "without a real device every thread owns it";

    SetRealGfxDevice(&real);
    EXPECT_EQ(&real, &GetRealGfxDevice());
    EXPECT_EQ(&current, &GetGfxDevice());
    EXPECT_TRUE(IsRealGfxDeviceThreadOwner());
    std::thread([&] { otherThreadOwns = IsRealGfxDeviceThreadOwner(); }).join();
    EXPECT_FALSE(otherThreadOwns);

    SetRealGfxDevice(nullptr);
    SetGfxDevice(nullptr);
    EXPECT_EQ(nullptr, GetUncheckedRealGfxDevice());
}

TEST(GfxDevice, InvertProjection_FlipsTheProjectionOnce_AndSetsTheProjectionParamsSign)
{
    Rec device;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 16; ++i)
        values.matrices[kShaderMatProj][i] = (float)(i + 1);
    device.SetInvertProjectionMatrix(true);
    device.SetInvertProjectionMatrix(true);
    EXPECT_EQ(-6.0F, values.matrices[kShaderMatProj][5]);
    EXPECT_EQ(-14.0F, values.matrices[kShaderMatProj][13]);
    EXPECT_EQ(2.0F, values.matrices[kShaderMatProj][1]) << "only elements 5 and 13";
    EXPECT_EQ(-1.0F, values.vectors[kShaderVecProjectionParams].x);
    EXPECT_TRUE(device.GetInvertProjectionMatrix());

    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(6.0F, values.matrices[kShaderMatProj][5]);
    EXPECT_EQ(14.0F, values.matrices[kShaderMatProj][13]);
    EXPECT_EQ(1.0F, values.vectors[kShaderVecProjectionParams].x);
}

TEST(GfxDevice, SetLODFade_QuantizesToSixteenthsBelowOne)
{
    const struct { float fade, quantized; } cases[] = { { 0.5F, 0.5F }, { 1.0F, 0.9375F }, { 0.99F, 0.9375F }, { 0.1F, 0.0625F } };
    Rec device;
    for (const auto& c : cases)
    {
        device.SetLODFade(c.fade);
        const Vector4f& v = device.GetBuiltinParamValues().vectors[kShaderVecLODFade];
        EXPECT_EQ(c.fade, v.x);
        EXPECT_EQ(c.quantized, v.y) << c.fade;
        EXPECT_EQ(0.0F, v.z);
        EXPECT_EQ(0.0F, v.w);
    }
}

TEST(GfxDevice, DeviceProjection_MapsClipDepthToZeroToW_InvertsY_OrKeepsTheMatrix)
{
    Rec device;
    Matrix4x4f projection;
    projection.SetIdentity();
    projection.Get(2, 2) = -2.0F;  // a depth row that maps z to -2z - 1
    projection.Get(2, 3) = -1.0F;
    projection.Get(3, 2) = -1.0F;
    projection.Get(3, 3) = 0.0F;
    projection.Get(1, 1) = 3.0F;

    Matrix4x4f kept = projection;
    device.CalculateDeviceProjectionMatrix(kept, true, true);
    EXPECT_EQ(0, std::memcmp(kept.GetPtr(), projection.GetPtr(), 64));

    Matrix4x4f adjusted = projection;
    device.CalculateDeviceProjectionMatrix(adjusted, false, true);
    EXPECT_EQ(-3.0F, adjusted.Get(1, 1));
    // Points whose clip z is -w and w come out at 0 and w.
    for (float z : { -1.0F, 1.0F })
    {
        // Solve clip z / w for the view depth that gives z: the original maps depth d to (-2d - 1, -d).
        const float d = 1.0F / (z - 2.0F);  // (-2d - 1) / -d = z
        const Vector4f clip = projection.MultiplyVector4(Vector4f(0.0F, 0.0F, d, 1.0F));
        const Vector4f device4 = adjusted.MultiplyVector4(Vector4f(0.0F, 0.0F, d, 1.0F));
        EXPECT_NEAR(clip.w, device4.w, 1e-5F);
        EXPECT_NEAR(z < 0.0F ? 0.0F : clip.w, device4.z, 1e-5F) << z;
    }
}

TEST(GfxDevice, DefaultVertexBuffer_HoldsPowerOfTwoElements_AndNeverShrinks)
{
    Rec device;
    const uint8_t kWhite[8] = { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
    const uint8_t kNormal[8] = { 0, 0, 0xFF, 0, 0xFF, 0, 0, 0 };
    const struct { GfxDefaultVertexBufferType type; const uint8_t* element; } types[] = {
        { kDefaultVertexBufferColorPositionTexCoord, kWhite }, { kDefaultVertexBufferNormalTangent, kNormal } };
    for (const auto& t : types)
    {
        device.ClearRecord();
        VertexStreamSource stream = device.GetDefaultVertexBuffer(t.type, 0);
        ASSERT_NE(nullptr, stream.buffer);
        EXPECT_EQ(8u, stream.stride);
        const std::vector<uint8_t>& data = static_cast<Rec::Buffer*>(stream.buffer)->data;
        ASSERT_EQ(8u, data.size());
        EXPECT_EQ(0, std::memcmp(t.element, data.data(), 8));
        EXPECT_EQ(stream.buffer, device.GetDefaultVertexBuffer(t.type, 1).buffer);
        EXPECT_EQ(1, device.GetCallCount(Rec::kUpdateBuffer)) << "1 vertex fits the first element";

        device.GetDefaultVertexBuffer(t.type, 3);
        ASSERT_EQ(32u, data.size()) << "3 vertices refill 4 elements";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(0, std::memcmp(t.element, data.data() + 8 * i, 8));
        const std::vector<Rec::Call> updates = device.GetCalls(Rec::kUpdateBuffer);
        EXPECT_EQ(0.0, updates.back().args[1]) << "mode 0";
        EXPECT_EQ(1.0, updates.back().args[2]) << "label 1";
        device.GetDefaultVertexBuffer(t.type, 2);
        EXPECT_EQ(2, device.GetCallCount(Rec::kUpdateBuffer));
        EXPECT_EQ(32u, data.size());
    }
}

TEST(GfxDevice, DynamicBatching_ExpandsQuadsAndJoinsStrips_IntoOneDrawWithAnIdentityWorld)
{
    Rec device;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    PositionVertices vertices(8);

    const uint16_t quads[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10.0F, 0.0F, 0.0F));
    device.BeginDynamicBatching(channels, 1, 12, nullptr, 8, 8, kPrimitiveQuads);
    device.DynamicBatchMesh(moved, vertices.data, 0, 8, quads, 8, kGfxTransformVerticesNone);
    device.EndDynamicBatching(kNoScaleTransform);
    ASSERT_EQ(1u, device.GetDraws().size()) << "one draw for the bracket";
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 }), DrawnIndices(device));
    EXPECT_EQ(kPrimitiveTriangles, device.GetDraws()[0].range.topology);
    const std::vector<uint8_t>& bytes = device.GetDraws()[0].vertexBytes;
    ASSERT_EQ(8u * 12, bytes.size());
    float x3;
    std::memcpy(&x3, bytes.data() + 3 * 12, 4);
    EXPECT_EQ(13.0F, x3) << "vertices transformed by the mesh's matrix";
    const std::vector<Rec::Call> world = device.GetCalls(Rec::kSetWorldMatrix);
    ASSERT_FALSE(world.empty());
    const Matrix4x4f identity(Matrix4x4f::kIdentity);
    EXPECT_EQ(std::vector<double>(identity.GetPtr(), identity.GetPtr() + 16), world.back().args);
    const GfxDeviceStats::DrawStats& stats = device.GetFrameStats().m_Draw;
    EXPECT_EQ(1, stats.dynamicBatches);
    EXPECT_EQ(1, stats.dynamicBatchedMeshes);
    EXPECT_EQ(4, stats.dynamicBatchedTriangles);
    EXPECT_EQ(8, stats.dynamicBatchedVertices);

    device.ClearRecord();
    const uint16_t strip[4] = { 0, 1, 2, 3 };
    device.BeginDynamicBatching(channels, 1, 12, nullptr, 8, 10, kPrimitiveTriangleStrip);
    device.DynamicBatchMesh(identity, vertices.data, 0, 4, strip, 4, kGfxTransformVerticesNone);
    device.DynamicBatchMesh(identity, vertices.data, 0, 4, strip, 4, kGfxTransformVerticesNone);
    device.EndDynamicBatching(kNoScaleTransform);
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 3, 3, 4, 4, 5, 6, 7 }), DrawnIndices(device)) << "4 + 2 + 4";
    EXPECT_EQ(4 + 8, device.GetFrameStats().m_Draw.dynamicBatchedTriangles) << "the strip adds 10 - 2";
}

TEST(GfxDevice, DynamicBatching_AfterARefusedChunk_DrawsAndCountsNothing_AndSkipsAMeshPastTheMaxima)
{
    Rec device;
    ChannelAssigns channels;
    PositionVertices vertices(8);
    const uint16_t indices[6] = { 0, 1, 2, 2, 3, 0 };
    // 12 bytes times 2^30 vertices passes 32 bits: the chunk is refused.
    device.BeginDynamicBatching(channels, 1, 12, nullptr, 0x40000000u, 6, kPrimitiveTriangles);
    device.DynamicBatchMesh(Matrix4x4f(Matrix4x4f::kIdentity), vertices.data, 0, 4, indices, 6, kGfxTransformVerticesNone);
    device.EndDynamicBatching(kNoScaleTransform);
    EXPECT_EQ(0, device.GetCallCount(Rec::kDrawBuffers));
    EXPECT_EQ(0, device.GetFrameStats().m_Draw.dynamicBatches);

    LogCapture log;
    device.BeginDynamicBatching(channels, 1, 12, nullptr, 6, 6, kPrimitiveTriangles);
    device.DynamicBatchMesh(Matrix4x4f(Matrix4x4f::kIdentity), vertices.data, 0, 4, indices, 6, kGfxTransformVerticesNone);
    device.DynamicBatchMesh(Matrix4x4f(Matrix4x4f::kIdentity), vertices.data, 0, 4, indices, 6, kGfxTransformVerticesNone);
    device.EndDynamicBatching(kNoScaleTransform);
    EXPECT_TRUE(log.Contains("skipped")) << log.Text();
    EXPECT_EQ(6u, DrawnIndices(device).size()) << "the second mesh would pass both maxima";
    EXPECT_EQ(1, device.GetFrameStats().m_Draw.dynamicBatchedMeshes);
}

TEST(GfxDevice, RenderSurfaces_AFailedCreationIsMarked_AndBackBuffersAreNeverDestroyed)
{
    Rec device;
    device.SetPlatformSurfaceCreationFails(true);
    RenderSurfaceHandle color = device.CreateRenderColorSurface(20, 64, 32, 2, 1, kTexDim2D, kRTFormatARGB32, 0x3);
    ASSERT_TRUE(color.IsValid());
    EXPECT_EQ(0x43u, color.object->flags);
    EXPECT_EQ(64, color.object->width);
    EXPECT_EQ(2, color.object->samples);
    EXPECT_EQ(1, color.object->colorSurface);
    RenderSurfaceHandle depth = device.CreateRenderDepthSurface(21, 64, 32, 1, kTexDim2D, kDepthFormat24, 0);
    EXPECT_EQ((unsigned)kSurfaceCreateFailed, depth.object->flags);
    EXPECT_EQ(1, depth.object->depth);
    EXPECT_EQ(0, depth.object->colorSurface);
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
    EXPECT_FALSE(color.IsValid());
    EXPECT_EQ(2, device.GetCallCount(Rec::kDestroyRenderSurfacePlatform));

    RenderSurfaceBase backBuffer = {};
    backBuffer.backBuffer = 1;
    RenderSurfaceHandle handle(&backBuffer);
    device.DestroyRenderSurface(handle);
    EXPECT_EQ(&backBuffer, handle.object);
    EXPECT_EQ(2, device.GetCallCount(Rec::kDestroyRenderSurfacePlatform));
}

TEST(GfxDevice, FlipRectForViewport_ConvertsBetweenTopAndBottomOrigin)
{
    const struct { RectT<int> in; int height; RectT<int> out; } cases[] = {
        { { 5, 10, 30, 20 }, 100, { 5, 70, 30, 20 } },
        { { 0, 90, 8, 20 }, 100, { 0, 0, 8, 10 } },  // clipped at the bottom
        { { 0, 0, 8, 0 }, 50, { 0, 50, 8, 0 } },
    };
    for (const auto& c : cases)
    {
        RectT<int> rect = c.in;
        GfxDevice::FlipRectForViewport(rect, c.height);
        EXPECT_EQ(c.out, rect) << c.in.y << " " << c.in.height;
    }
}

TEST(GfxDevice, ImmediateShape_BoxSendsSixQuads_SphereAFacetedBall_OtherTypesAreReported)
{
    Rec device;
    device.ImmediateShape(1.0F, 2.0F, 3.0F, 0.5F, GfxDevice::kShapeBox);
    ASSERT_EQ(1u, device.GetDraws().size());
    const Rec::Draw& box = device.GetDraws()[0];
    EXPECT_EQ(24u, box.range.vertexCount);
    EXPECT_EQ(36u, box.range.indexCount) << "quads draw as indexed triangles";
    const int signs[24][3] = { { 1, -1, -1 }, { -1, -1, -1 }, { -1, 1, -1 }, { 1, 1, -1 }, { -1, -1, 1 }, { 1, -1, 1 }, { 1, 1, 1 }, { -1, 1, 1 },
                               { -1, 1, -1 }, { -1, -1, -1 }, { -1, -1, 1 }, { -1, 1, 1 }, { 1, -1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { 1, -1, 1 },
                               { -1, -1, -1 }, { 1, -1, -1 }, { 1, -1, 1 }, { -1, -1, 1 }, { 1, 1, -1 }, { -1, 1, -1 }, { -1, 1, 1 }, { 1, 1, 1 } };
    ASSERT_EQ(24u * 88, box.vertexBytes.size());
    for (int i = 0; i < 24; ++i)
    {
        float p[3];
        std::memcpy(p, box.vertexBytes.data() + 88 * i, sizeof(p));
        EXPECT_EQ(1.0F + 0.5F * signs[i][0], p[0]) << i;
        EXPECT_EQ(2.0F + 0.5F * signs[i][1], p[1]) << i;
        EXPECT_EQ(3.0F + 0.5F * signs[i][2], p[2]) << i;
    }

    device.ImmediateShape(0.0F, 0.0F, 0.0F, 2.0F, GfxDevice::kShapeSphere);
    ASSERT_EQ(2u, device.GetDraws().size());
    const Rec::Draw& sphere = device.GetDraws()[1];
    EXPECT_EQ(108u, sphere.range.vertexCount);
    EXPECT_EQ(kPrimitiveTriangles, sphere.range.topology);
    for (int i = 0; i < 108; ++i)
    {
        float p[3];
        std::memcpy(p, sphere.vertexBytes.data() + 88 * i, sizeof(p));
        EXPECT_NEAR(2.0F * 1.258408F, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.01F) << i;
    }

    LogCapture log;
    device.ImmediateShape(0.0F, 0.0F, 0.0F, 1.0F, (GfxDevice::ImmediateShapeType)2);
    EXPECT_TRUE(log.Contains("Unknown ImmediateShape"));
    EXPECT_EQ(2u, device.GetDraws().size());
}

namespace
{
    struct OrderedTextureService : GfxTextureService
    {
        std::vector<std::string> order;
        LogCapture* log = nullptr;
        void ReloadAllTextures(bool unload, bool load, bool forceUnloadAll) override
        {
            order.push_back(std::string("reload ") + (unload ? "1" : "0") + (load ? "1" : "0") + (forceUnloadAll ? "1" : "0"));
        }
        void ReleaseAllRenderTextures() override
        {
            order.push_back(log->Contains("Cannot reload shaders on this platform") ? "release after the error" : "release before the error");
        }
    };
}

TEST(GfxDevice, CommonReloadResources_ReloadsTexturesReportsShadersThenReleasesRenderTextures)
{
    Rec device;
    LogCapture log;
    OrderedTextureService service;
    service.log = &log;
    GfxTextureService* previous = GetGfxTextureService();
    SetGfxTextureService(&service);
    device.CommonReloadResources(7);
    EXPECT_EQ((std::vector<std::string>{ "reload 110", "release after the error" }), service.order);
    service.order.clear();
    device.CommonReloadResources(1);
    EXPECT_EQ(1u, service.order.size());
    SetGfxTextureService(previous);
}

TEST(GfxDevice, SetShadersMainThread_OnAThreadableDevice_IsRefused)
{
    Rec device;
    LogCapture log;
    device.SetShadersMainThread(nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
    EXPECT_TRUE(device.GetCalls().empty());
}

TEST(GfxDevice, Buffers_LinkIntoTheirTargetList_NewestFirst)
{
    Rec device;
    GfxBuffer* first = device.CreateVertexBuffer();
    GfxBuffer* second = device.CreateVertexBuffer();
    GfxBuffer* index = device.CreateIndexBuffer();
    EXPECT_EQ(second, device.GetFirstBuffer(kGfxBufferTargetVertex));
    EXPECT_EQ(first, second->m_Next);
    EXPECT_EQ(index, device.GetFirstBuffer(kGfxBufferTargetIndex));
    device.DeleteBuffer(second);
    EXPECT_EQ(first, device.GetFirstBuffer(kGfxBufferTargetVertex));
    device.DeleteBuffer(first);
    device.DeleteBuffer(index);
    EXPECT_EQ(nullptr, device.GetFirstBuffer(kGfxBufferTargetVertex));
}

namespace
{
    int s_AsyncCalls = 0;
    void CountAsync(void*) { ++s_AsyncCalls; }
}

TEST(GfxDevice, SharedOperations_StatsSnapshotsContextCopiesUploadsAndAsyncWork)
{
    Rec device, other;
    device.AddSetPassStat();
    device.AddBatchingStats(10, 20, 3);
    device.AddStaticBatchStats(4, 8, 2);
    device.SaveDrawStats();
    device.ResetFrameStats();
    EXPECT_EQ(0, device.GetFrameStats().m_Draw.setPassCalls);
    device.RestoreDrawStats();
    const GfxDeviceStats::DrawStats& draw = device.GetFrameStats().m_Draw;
    EXPECT_EQ(1, draw.setPassCalls);
    EXPECT_EQ(1, draw.dynamicBatches);
    EXPECT_EQ(10, draw.dynamicBatchedTriangles);
    EXPECT_EQ(3, draw.dynamicBatchedMeshes);
    EXPECT_EQ(2, draw.staticBatchedMeshes);

    other.GetBuiltinParamValues().vectors[5] = Vector4f(1, 2, 3, 4);
    device.CopyContextDataFrom(&other);
    EXPECT_EQ(Vector4f(1, 2, 3, 4), device.GetBuiltinParamValues().vectors[5]);

    device.AsyncResourceUpload(2, 4);
    EXPECT_EQ(nullptr, GetAsyncUploadManager().GetRing()) << "the slice reached the upload manager, idle: no staging memory";
    device.SyncAsyncResourceUpload(11, AsyncFence(), 4);

    JobFence fence;
    device.ExecuteAsync(&CountAsync, nullptr, fence);
    EXPECT_EQ(1, s_AsyncCalls);

    const UniqueSmallID id = device.GetGeometryJobIDs().CreateID();
    device.PutGeometryJobFence(id);
    EXPECT_FALSE(device.GetGeometryJobIDs().Exists(id));
    device.PutGeometryJobFence(id);  // gone: ignored

    device.ImmediateColor(0.0F, 0.0F, 0.0F, 0.0F);
    device.InvalidateState();
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    for (int i = 0; i < 3; ++i)
        device.ImmediateVertex(0.0F, 0.0F, 0.0F);
    device.ImmediateEnd();
    ASSERT_EQ(1u, device.GetDraws().size());
    float red;
    std::memcpy(&red, device.GetDraws()[0].vertexBytes.data() + 24, sizeof(red));
    EXPECT_EQ(1.0F, red) << "the immediate vertex was reset";
}
