// The draw utilities on the OpenGL ES device over the machine's driver: a
// mesh drawn through a vertex-colour shader, and a quad clear of part of the
// 64 x 64 target.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <string>
#include <vector>

#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/ScreenClearShaderTestSupport.h"

namespace
{
    const int kSize = 64;

    class DrawUtilGLESTest : public RenderersGLESTest
    {
    protected:
        DrawUtilGLESTest() : RenderersGLESTest(kSize, false) {}
        static void Load(Shader& shader, const std::string& source) { LoadShader(shader, source); }
        // The vertex-colour pass applied; its channels.
        const ChannelAssigns& ApplyVertexColorPass() { return ApplyPass(VertexColorShaderText("Test/VertexColor")); }
        // The square from (-0.5, -0.5) to (0.5, 0.5) in one colour, as two
        // triangles or as one quad.
        Mesh& MakeSquare(GfxPrimitiveType topology)
        {
            Mesh* mesh = Track(CreateObjectFromCode<Mesh>());
            const Vector3f positions[4] = {Vector3f(-0.5F, -0.5F, 0), Vector3f(0.5F, -0.5F, 0), Vector3f(0.5F, 0.5F, 0), Vector3f(-0.5F, 0.5F, 0)};
            const ColorRGBA32 colors[4] = {kSquareColor, kSquareColor, kSquareColor, kSquareColor};
            mesh->SetVertices(positions, 4);
            mesh->SetColors(colors, 4);
            const std::vector<uint32_t> triangles = {0, 1, 2, 0, 2, 3}, quad = {0, 1, 2, 3};
            const std::vector<uint32_t>& indices = topology == kPrimitiveQuads ? quad : triangles;
            EXPECT_TRUE(mesh->SetIndices(indices.data(), (uint32_t)indices.size(), 0, topology));
            mesh->UploadMeshData(false);
            return *mesh;
        }

        const ColorRGBA32 kSquareColor = ColorRGBA32(255, 128, 0, 255);
    };
}

TEST_F(DrawUtilGLESTest, DrawMesh_OfTrianglesOrOneQuad_ShowsTheVertexColourInsideAndTheClearColourOutside)
{
    for (GfxPrimitiveType topology : {kPrimitiveTriangles, kPrimitiveQuads})
    {
        Mesh& square = MakeSquare(topology);
        const ChannelAssigns& channels = ApplyVertexColorPass();
        device->Clear(7, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);

        DrawUtil::DrawMesh(channels, square, Matrix4x4f(), -1);

        const std::vector<unsigned char> pixels = Pixels();
        EXPECT_EQ(Rgba(kSquareColor), At(pixels, kSize / 2, kSize / 2)) << "topology " << topology;
        EXPECT_EQ(std::vector<int>({0, 0, 255, 255}), At(pixels, 0, 0)) << "topology " << topology;
        EXPECT_EQ(std::vector<int>({0, 0, 255, 255}), At(pixels, kSize - 1, kSize - 1)) << "topology " << topology;
        EXPECT_EQ(Rgba(kSquareColor), At(pixels, 17, 17)) << "topology " << topology;
        EXPECT_EQ(std::vector<int>({0, 0, 255, 255}), At(pixels, 14, 14)) << "topology " << topology;
    }
}

TEST_F(DrawUtilGLESTest, QuadClearOfAPartialViewport_ChangesOnlyThatSquare)
{
    ScopedScreenClearShader clearShader;
    Load(*clearShader.Get(), ReadSourceFile("Tools/BuiltinResources/Shaders/Internal-Clear.shader"));
    GetGraphicsCaps().hasNonFullscreenClear = false;
    device->Clear(7, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    device->SetViewport(RectT<int>(16, 16, 32, 32));

    GraphicsHelper::Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0, GetSharedPassContext());

    EXPECT_EQ(RectT<int>(16, 16, 32, 32), device->GetViewport());
    const std::vector<unsigned char> pixels = Pixels();
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            const std::vector<int> expected = inside ? std::vector<int>{255, 0, 0, 255} : std::vector<int>{0, 0, 255, 255};
            if (At(pixels, x, y) != expected && ++wrong <= 4)
                ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside");
        }
    EXPECT_EQ(0, wrong);
}
