#include "Tools/DataWriter/BuiltinMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    class BuiltinMeshesTest : public MeshFixture
    {
    protected:
        // The triangles' positions, three per triangle.
        static std::vector<Vector3f> Triangles(const Mesh& mesh)
        {
            const std::vector<Vector3f> positions = ChannelValues<Vector3f>(mesh, kShaderChannelVertex);
            const uint16_t* indices = reinterpret_cast<const uint16_t*>(mesh.GetIndexBuffer().data());
            std::vector<Vector3f> corners;
            for (size_t i = 0; i < mesh.GetIndexBuffer().size() / 2; ++i)
                corners.push_back(positions[indices[i]]);
            return corners;
        }
    };
}

TEST_F(BuiltinMeshesTest, TheSpheresContainTheUnitSphere_AndThePyramidTheUnitCone)
{
    for (const char* name : { "icosahedron.fbx", "icosphere.fbx" })
    {
        Mesh& mesh = MakeMesh();
        ASSERT_TRUE(BuiltinMeshes::Build(name, mesh)) << name;
        const std::vector<Vector3f> corners = Triangles(mesh);
        ASSERT_EQ(std::string(name) == "icosphere.fbx" ? 240u : 60u, corners.size()) << name;
        float nearest = 1e9F;
        for (size_t i = 0; i < corners.size(); i += 3)
        {
            const Vector3f normal = Normalize(Cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]));
            const float distance = Dot(normal, corners[i]);
            EXPECT_GT(distance, 0.0F) << name << ": triangle " << i / 3 << " faces inwards";
            nearest = std::min(nearest, std::fabs(distance));
        }
        EXPECT_GE(nearest, 1.0F) << name;
        EXPECT_LT(nearest, 1.001F) << name << " is no larger than it needs to be";
    }

    // The cone of radius 1 at z = 1 with its apex at the origin lies inside
    // every side plane: its rim points (cos a, sin a, 1) are behind each.
    Mesh& pyramid = MakeMesh();
    ASSERT_TRUE(BuiltinMeshes::Build("pyramid.fbx", pyramid));
    const std::vector<Vector3f> corners = Triangles(pyramid);
    ASSERT_EQ(18u, corners.size());
    const Vector3f centroid(0.0F, 0.0F, 2.0F / 3.0F);
    for (size_t i = 0; i < corners.size(); i += 3)
    {
        const Vector3f normal = Normalize(Cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]));
        EXPECT_LT(Dot(normal, centroid - corners[i]), 0.0F) << "triangle " << i / 3 << " faces inwards";
        for (int step = 0; step < 16; ++step)
        {
            const float a = (float)step * 0.3926991F;
            EXPECT_LE(Dot(normal, Vector3f(std::cos(a), std::sin(a), 1.0F) - corners[i]), 1e-5F) << "triangle " << i / 3;
        }
    }

    // The probe cube: half-size 0.5 on every axis, wound like the others.
    Mesh& cube = MakeMesh();
    ASSERT_TRUE(BuiltinMeshes::Build("Cube.fbx", cube));
    const std::vector<Vector3f> sides = Triangles(cube);
    ASSERT_EQ(36u, sides.size());
    for (size_t i = 0; i < sides.size(); i += 3)
    {
        const Vector3f normal = Normalize(Cross(sides[i + 1] - sides[i], sides[i + 2] - sides[i]));
        EXPECT_FLOAT_EQ(0.5F, Dot(normal, sides[i])) << "triangle " << i / 3;
    }
    EXPECT_FALSE(BuiltinMeshes::Build("Sphere.fbx", MakeMesh()));
}

TEST_F(BuiltinMeshesTest, EveryMeshIsWrittenUnderItsNameAndLocalIDAndReadsBack)
{
    SerializedFileWriter writer;
    std::vector<Object*> made;
    ASSERT_TRUE(BuiltinMeshes::AddTo(writer, made));
    ASSERT_EQ(4u, made.size());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    for (size_t i = 0; i < made.size(); ++i)
    {
        const BuiltinMeshes::Entry& entry = BuiltinMeshes::kMeshes[i];
        Mesh& mesh = MakeMesh();
        bool changed = false;
        file->ReadObject(entry.localID, kCreateObjectDefault, false, nullptr, &changed, mesh);
        EXPECT_STREQ(entry.name, mesh.GetName());
        const Mesh& source = static_cast<const Mesh&>(*made[i]);
        EXPECT_EQ(source.GetVertexCount(), mesh.GetVertexCount()) << entry.name;
        EXPECT_EQ(mesh.GetVertexCount(), ChannelValues<Vector3f>(mesh, kShaderChannelNormal).size()) << entry.name;
        EXPECT_EQ(1, mesh.GetSubMeshCount());
    }
    for (Object* object : made)
        DestroySingleObject(object);
}
