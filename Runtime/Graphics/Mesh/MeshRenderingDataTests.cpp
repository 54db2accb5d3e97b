#include "Runtime/Graphics/Mesh/MeshRenderingData.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"

namespace
{
    const unsigned kPos = 1u << kShaderChannelVertex, kNormal = 1u << kShaderChannelNormal;

    class MeshRenderingDataTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneTest::SceneFixture::SetUp();
            previous = GetUncheckedGfxDevice();
            SetGfxDevice(&device);
        }
        void TearDown() override
        {
            for (int id : made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            SetGfxDevice(previous);
            SceneTest::SceneFixture::TearDown();
        }
        // A mesh of vertexCount vertices whose device buffers are an index
        // buffer and streamCount vertex streams of 12-byte vertices, as an
        // upload of position in stream 0 and normal in stream 1 leaves them.
        Mesh& MakeUploadedMesh(uint32_t vertexCount, int streamCount)
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            made.push_back(mesh->GetInstanceID());
            mesh->ResizeVertices(vertexCount, kPos | kNormal);
            VertexChannelsInfo channels;
            channels.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
            channels.channels[kShaderChannelNormal] = ChannelInfo{1, 0, kChannelFormatFloat, 3};
            SharedMeshRenderingData* holder = mesh->AcquireSharedMeshRenderingData();
            holder->m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
            holder->CreateIndexBuffer();
            for (int s = 0; s < streamCount; ++s)
                holder->m_VertexStreams[s] = SharedMeshRenderingData::VertexStream{device.CreateVertexBuffer(), 12};
            holder->Release(kMemVertexData);
            return *mesh;
        }
        static SharedMeshRenderingData& Holder(const Mesh& mesh)
        {
            SharedMeshRenderingData* holder = mesh.AcquireSharedMeshRenderingData();
            holder->Release(kMemVertexData);
            return *holder;
        }

        RecordingGfxDevice device;
        GfxDevice* previous = nullptr;
        std::vector<int> made;
    };
}

TEST_F(MeshRenderingDataTest, MeshWithoutVerticesOrFormat_GivesEmptyBuffers)
{
    Mesh& empty = MakeUploadedMesh(0, 2);
    Mesh& notUploaded = MakeUploadedMesh(4, 2);
    Holder(notUploaded).m_VertexFormat = nullptr;
    for (Mesh* mesh : {&empty, &notUploaded})
    {
        MeshRenderingData data;
        data.Init(*mesh, nullptr, 7, nullptr);
        MeshBuffers buffers;
        buffers.indexBuffer = device.CreateIndexBuffer();
        buffers.vertexStreamCount = 3;
        buffers.vertexStreams[2].stride = 16;
        buffers.vertexDecl = reinterpret_cast<VertexDeclaration*>(uintptr_t(64));
        GfxBuffer* callers = buffers.indexBuffer;
        EXPECT_FALSE(data.ExtractMeshBuffers(kPos | kNormal, buffers, false));
        EXPECT_EQ(nullptr, buffers.indexBuffer);
        EXPECT_EQ(0, buffers.vertexStreamCount);
        EXPECT_EQ(0u, buffers.vertexStreams[2].stride);
        EXPECT_EQ(nullptr, buffers.vertexDecl);
        data.Release();
        device.DeleteBuffer(callers);
    }
}

TEST_F(MeshRenderingDataTest, StreamZeroReplacement_KeepsTheMeshsStreamsOrMakesOne)
{
    const struct
    {
        int meshStreams;
        int expectedStreams;
    } cases[] = {{2, 2}, {0, 1}};
    for (const auto& c : cases)
    {
        Mesh& mesh = MakeUploadedMesh(4, c.meshStreams);
        const SharedMeshRenderingData& holder = Holder(mesh);
        GfxBuffer* replacement = device.CreateVertexBuffer();
        MeshRenderingData data;
        data.Init(mesh, nullptr, 7, replacement);
        MeshBuffers buffers;
        EXPECT_TRUE(data.ExtractMeshBuffers(kPos | kNormal, buffers, false)) << c.meshStreams;
        EXPECT_EQ(c.expectedStreams, buffers.vertexStreamCount);
        EXPECT_EQ(replacement, buffers.vertexStreams[0].buffer);
        EXPECT_EQ(holder.m_VertexStreams[0].stride, buffers.vertexStreams[0].stride);
        if (c.meshStreams == 2)
            EXPECT_EQ(holder.m_VertexStreams[1].buffer, buffers.vertexStreams[1].buffer);
        EXPECT_EQ(holder.m_IndexBuffer, buffers.indexBuffer);
        EXPECT_NE(nullptr, buffers.vertexDecl);
        data.Release();
        device.DeleteBuffer(replacement);
    }
}

TEST_F(MeshRenderingDataTest, AdditionalMeshStreamsFollowTheMeshs_StreamsOnlyKeepsTheCallersIndices)
{
    Mesh& mesh = MakeUploadedMesh(4, 1);
    Mesh& additional = MakeUploadedMesh(4, 1);
    MeshRenderingData data;
    data.Init(mesh, &additional, 7, nullptr);
    MeshBuffers buffers;
    GfxBuffer* callers = device.CreateIndexBuffer();
    buffers.indexBuffer = callers;
    EXPECT_TRUE(data.ExtractMeshBuffers(kPos | kNormal, buffers, true));
    EXPECT_EQ(callers, buffers.indexBuffer);
    ASSERT_EQ(2, buffers.vertexStreamCount);
    EXPECT_EQ(Holder(mesh).m_VertexStreams[0].buffer, buffers.vertexStreams[0].buffer);
    EXPECT_EQ(Holder(additional).m_VertexStreams[0].buffer, buffers.vertexStreams[1].buffer);
    EXPECT_EQ(nullptr, buffers.vertexDecl);
    data.Release();
    device.DeleteBuffer(callers);
}

TEST_F(MeshRenderingDataTest, ReleaseGivesBackTheFourReferences_TheLastReleaseDeletesTheBuffers)
{
    Mesh& mesh = MakeUploadedMesh(4, 2);
    Mesh& additional = MakeUploadedMesh(4, 1);
    SharedMeshData* meshData = mesh.AcquireSharedMeshData();
    SharedMeshData* additionalData = additional.AcquireSharedMeshData();
    const int before[4] = {meshData->GetRefCount(), additionalData->GetRefCount(), Holder(mesh).GetRefCount(),
                           Holder(additional).GetRefCount()};
    MeshRenderingData data;
    data.Init(mesh, &additional, 7, nullptr);
    EXPECT_EQ(before[0] + 1, meshData->GetRefCount());
    EXPECT_EQ(before[3] + 1, Holder(additional).GetRefCount());

    // The mesh goes first: the queued draw still holds its buffers.
    const int deletes = device.GetCallCount(RecordingGfxDevice::kDeleteBuffer);
    SharedMeshRenderingData* held = data.m_SharedRenderingData;
    meshData->Release(kMemVertexData);
    additionalData->Release(kMemVertexData);
    DestroySingleObject(&mesh);
    EXPECT_EQ(deletes, device.GetCallCount(RecordingGfxDevice::kDeleteBuffer));
    EXPECT_EQ(1, held->GetRefCount());
    EXPECT_EQ(before[1], data.m_AdditionalSharedMeshData->GetRefCount());

    data.Release();
    EXPECT_EQ(deletes + 3, device.GetCallCount(RecordingGfxDevice::kDeleteBuffer));
    EXPECT_EQ(before[3], Holder(additional).GetRefCount());
    EXPECT_EQ(nullptr, data.m_SharedMeshData);
    data.Release();
}
