// Writes the seed corpus of the mesh fuzz target into a folder: files of the
// data writer (both byte orders, with and without type trees) holding a mesh
// with every kind of stored data (channels, colours, sub-meshes of triangles
// and of a strip, a skin, bind poses, a blend shape), raw and at each
// compression level; and the same mesh with its vertices in one stream whose
// last channel is a 2-byte colour pair (stride 38), a layout the readers
// refuse because its floats would lie off 4-byte boundaries.
// Usage: WriteMeshFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    Mesh* MakeMesh()
    {
        Mesh* mesh = ZUVEV_NEW(Mesh, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(mesh);
        mesh->SetName("Seed");
        const Vector3f positions[] = { {0, 0, 0}, {2, -1, 0.5F}, {-3, 4, 1}, {1, 1, -2}, {0.25F, 3, 3} };
        mesh->SetVertices(positions, 5);
        const Vector3f normals[] = { {0, 0, 1}, {0.6F, 0, -0.8F}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0} };
        mesh->SetNormals(normals, 5);
        const Vector2f uv[] = { {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5F, 0.5F} };
        mesh->SetUv(0, uv, 5);
        mesh->SetUv(1, uv, 5);
        const ColorRGBA32 colors[] = { {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}, {1, 2, 3, 4} };
        mesh->SetColors(colors, 5);
        const uint32_t triangles[] = { 0, 1, 2, 2, 1, 3 }, strip[] = { 1, 2, 3, 4 };
        mesh->SetSubMeshCount(2);
        mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        mesh->SetIndices(strip, 4, 1, kPrimitiveTriangleStrip);
        mesh->UnshareMeshData();
        BoneInfluence influence = { { 0.75F, 0.25F, 0, 0 }, { 1, 0, 0, 0 } };
        mesh->GetSkin().resize_initialized(5, influence);
        Matrix4x4f pose = Matrix4x4f::identity;
        pose.m_Data[4] = 3.0F;
        mesh->GetBindPose().push_back(pose);
        mesh->GetBindPose().push_back(Matrix4x4f::identity);
        mesh->GetBoneNameHashes().push_back(0xDEADBEEF);
        mesh->GetBoneNameHashes().push_back(17);
        mesh->SetRootBoneNameHash(77);
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        BlendShapeVertex delta = { Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f::zero, 2 };
        shapes.vertices.push_back(delta);
        BlendShape frame;
        frame.vertexCount = 1;
        frame.hasNormals = true;
        shapes.shapes.push_back(frame);
        shapes.fullWeights.push_back(100.0F);
        BlendShapeChannel channel;
        channel.name = "Dent";
        channel.nameHash = 12;
        channel.frameCount = 1;
        shapes.channels.push_back(channel);
        mesh->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
        return mesh;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    RuntimeInitialize();
    FileSystem::Start();
    const std::string folder = argv[1];
    CreateDirectory(folder);

    Mesh* mesh = MakeMesh();
    int failures = 0;
    int written = 0;
    auto write = [&](const std::string& name, bool bigEndian, bool typeTrees) {
        SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
        writer.SetTypeTrees(typeTrees);
        writer.AddObject(*mesh, 1);
        const std::string path = folder + "/" + name + (bigEndian ? "-be" : "-le") + (typeTrees ? "-types" : "");
        if (!writer.WriteToFile(path))
        {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), writer.GetError().c_str());
            ++failures;
        }
        else
            ++written;
    };
    for (int compression = 0; compression <= 3; ++compression)
        for (bool bigEndian : { false, true })
            for (bool typeTrees : { true, false })
            {
                mesh->SetMeshCompression((uint8_t)compression);
                write("mesh-c" + std::to_string(compression), bigEndian, typeTrees);
            }

    mesh->SetMeshCompression(0);
    VertexChannelsLayout misaligned = VertexLayouts::kVertexChannelsDefault;
    misaligned.channels[kShaderChannelTexCoord1] = { kChannelFormatColor, 2 };
    mesh->ResizeVertices(mesh->GetVertexCount(), mesh->GetAvailableChannels(), 1u << kShaderChannelTexCoord1, misaligned,
                         VertexLayouts::kVertexStreamsDefault);
    for (bool bigEndian : { false, true })
        write("mesh-misaligned-stream", bigEndian, true);
    std::printf("%d seeds written\n", written);
    return failures == 0 ? 0 : 1;
}
