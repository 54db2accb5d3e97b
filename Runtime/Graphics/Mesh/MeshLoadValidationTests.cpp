#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class MeshLoadValidation : public MeshFixture
    {
    protected:
        // Four vertices, a skin, two sub-meshes (3 and 3 indices) and one
        // blend-shape channel of two frames with one delta each.
        Mesh& MakeLoadedMesh()
        {
            Mesh& mesh = MakeMesh();
            const Vector3f positions[] = { {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0} };
            mesh.SetVertices(positions, 4);
            mesh.UnshareMeshData();
            dynamic_array<uint8_t>& buffer = mesh.GetIndexBufferForWriting();
            const uint16_t indices[] = { 0, 1, 2, 2, 1, 3 };
            buffer.resize_uninitialized(sizeof(indices));
            std::memcpy(buffer.data(), indices, sizeof(indices));
            dynamic_array<SubMesh>& subs = mesh.GetSubMeshesForWriting();
            subs.resize_initialized(2);
            subs[0].indexCount = subs[1].indexCount = 3;
            subs[1].firstByte = 6;
            BoneInfluence influence = { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } };
            mesh.GetSkin().resize_initialized(4, influence);
            BlendShapeData& shapes = mesh.GetBlendShapeData();
            BlendShapeVertex delta = { Vector3f(0, 0, 1), Vector3f::zero, Vector3f::zero, 3 };
            shapes.vertices.push_back(delta);
            shapes.vertices.push_back(delta);
            BlendShape frame;
            frame.vertexCount = 1;
            shapes.shapes.push_back(frame);
            frame.firstVertex = 1;
            shapes.shapes.push_back(frame);
            shapes.fullWeights.push_back(50.0F);
            shapes.fullWeights.push_back(100.0F);
            BlendShapeChannel channel;
            channel.name = "Smile";
            channel.frameCount = 2;
            shapes.channels.push_back(channel);
            return mesh;
        }
    };
}

TEST_F(MeshLoadValidation, ConsistentDataIsKept_AndEachCorruptionClearsTheMeshWithOneMessage)
{
    {
        Mesh& mesh = MakeLoadedMesh();
        LogCapture log;
        EXPECT_TRUE(mesh.ValidateLoadedData());
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(4u, mesh.GetVertexCount());
        EXPECT_EQ(2, mesh.GetSubMeshCount());
    }

    typedef std::function<void(Mesh&)> Corruption;
    const struct { const char* name; Corruption corrupt; } cases[] = {
        { "an odd index buffer", [](Mesh& m) { m.GetIndexBufferForWriting().push_back(0); } },
        { "an odd slice start", [](Mesh& m) { m.GetSubMeshForWriting(1).firstByte = 5; } },
        { "a slice past the buffer", [](Mesh& m) { m.GetSubMeshForWriting(1).indexCount = 4; } },
        { "a slice count that wraps", [](Mesh& m) { m.GetSubMeshForWriting(1).indexCount = 0x80000000u; } },
        { "slices out of order", [](Mesh& m) { m.GetSubMeshForWriting(0).firstByte = 6; m.GetSubMeshForWriting(1).firstByte = 0; } },
        { "overlapping slices", [](Mesh& m) { m.GetSubMeshForWriting(1).firstByte = 4; m.GetSubMeshForWriting(1).indexCount = 1; } },
        { "an index past the vertices", [](Mesh& m) { reinterpret_cast<uint16_t*>(m.GetIndexBufferForWriting().data())[4] = 4; } },
        { "a delta on a missing vertex", [](Mesh& m) { m.GetBlendShapeData().vertices[1].index = 4; } },
        { "a frame past the deltas", [](Mesh& m) { m.GetBlendShapeData().shapes[1].vertexCount = 2; } },
        { "a frame without a full weight", [](Mesh& m) { m.GetBlendShapeData().fullWeights.pop_back(); } },
        { "a channel past the frames", [](Mesh& m) { m.GetBlendShapeData().channels[0].frameIndex = 1; } },
        { "a negative channel count", [](Mesh& m) { m.GetBlendShapeData().channels[0].frameCount = -1; } },
        { "a skin of another length", [](Mesh& m) { m.GetSkin().pop_back(); } },
    };
    for (const auto& c : cases)
    {
        Mesh& mesh = MakeLoadedMesh();
        c.corrupt(mesh);
        LogCapture log;
        EXPECT_FALSE(mesh.ValidateLoadedData()) << c.name;
        ASSERT_EQ(1u, log.Entries().size()) << c.name;
        EXPECT_EQ(0u, log.Entries()[0].text.find("Corrupt mesh data")) << c.name;
        EXPECT_EQ(mesh.GetInstanceID(), log.Entries()[0].instanceID) << c.name;
        EXPECT_EQ(0u, mesh.GetVertexCount()) << c.name;
        EXPECT_TRUE(mesh.GetIndexBuffer().empty()) << c.name;
        EXPECT_TRUE(mesh.GetSkin().empty()) << c.name;
        EXPECT_TRUE(mesh.GetBlendShapeData().channels.empty()) << c.name;
    }
}
