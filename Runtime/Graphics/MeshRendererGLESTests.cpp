// Mesh renderers on the OpenGL ES device over the machine's driver, into a
// 128 x 128 target: the same quads drawn through a dynamic batch, one by one
// and as one static batch give the same image, and a mirrored quad stays
// visible under back-face culling.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"

namespace
{
    const int kMeshRendererGLESSize = 128;
    // A 10 x 10 grid of 8-pixel quads 12 pixels apart, 4 pixels in. Every
    // corner lies on a pixel boundary (a multiple of 1/64 in clip space), so
    // the vertices are exact whether the batch or the device transforms them.
    const int kGrid = 10;
    const float kPixel = 2.0F / kMeshRendererGLESSize;
    const float kHalfQuad = 4 * kPixel;

    const char* const kCulledVertexColorShader =
        "Shader \"Test/CulledVertexColor\" { SubShader { Pass { ZTest Always ZWrite Off Cull Back"
        " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nattribute vec4 _glesColor;\nuniform mat4 glstate_matrix_mvp;\nvarying lowp vec4 xlv_COLOR;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nvarying lowp vec4 xlv_COLOR;\nvoid main() { gl_FragData[0] = xlv_COLOR; }\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";

    Vector3f QuadCentre(int column, int row)
    {
        return Vector3f(-1.0F + (4 + 12 * column + 4) * kPixel, -1.0F + (4 + 12 * row + 4) * kPixel, 0.0F);
    }
    ColorRGBA32 QuadColor(int column, int row)
    {
        return ColorRGBA32((uint8_t)(20 + 23 * column), (uint8_t)(20 + 23 * row), 200, 255);
    }

    class MeshRendererGLESTest : public RenderersGLESTest
    {
    protected:
        MeshRendererGLESTest() : RenderersGLESTest(kMeshRendererGLESSize, true) {}
        // The culling vertex-colour pass applied (the shader as the player reads it); its channels.
        const ChannelAssigns& ApplyPass() { return RenderersGLESTest::ApplyPass(kCulledVertexColorShader); }
        // Quads of one colour each, two front-facing triangles apiece, one
        // sub-mesh per quad, around the given centres, with that many unused
        // texture-coordinate sets. The mesh vertex formats keep the
        // declarations of the device they were first drawn with, and every
        // test makes a device of its own: each test draws a layout no other
        // test of this program draws.
        Mesh& MakeQuads(const std::vector<Vector3f>& centres, const std::vector<ColorRGBA32>& colors, int uvSets)
        {
            Mesh* mesh = Track(CreateObjectFromCode<Mesh>());
            std::vector<Vector3f> positions;
            std::vector<ColorRGBA32> vertexColors;
            for (size_t i = 0; i < centres.size(); ++i)
            {
                const Vector3f& c = centres[i];
                positions.insert(positions.end(), { c + Vector3f(-kHalfQuad, -kHalfQuad, 0.0F), c + Vector3f(kHalfQuad, -kHalfQuad, 0.0F),
                                                    c + Vector3f(kHalfQuad, kHalfQuad, 0.0F), c + Vector3f(-kHalfQuad, kHalfQuad, 0.0F) });
                vertexColors.insert(vertexColors.end(), 4, colors[i]);
            }
            mesh->SetVertices(positions.data(), positions.size());
            mesh->SetColors(vertexColors.data(), vertexColors.size());
            const std::vector<Vector2f> uvs(positions.size(), Vector2f(0.0F, 0.0F));
            for (int set = 0; set < uvSets; ++set)
                mesh->SetUv(set, uvs.data(), uvs.size());
            mesh->SetSubMeshCount((unsigned)centres.size());
            for (size_t i = 0; i < centres.size(); ++i)
            {
                const uint32_t b = (uint32_t)(4 * i);
                const uint32_t indices[6] = { b, b + 2, b + 1, b, b + 3, b + 2 };
                EXPECT_TRUE(mesh->SetIndices(indices, 6, (int)i, kPrimitiveTriangles));
            }
            mesh->UploadMeshData(false);
            return *mesh;
        }
        MeshRenderer& MakeRenderer(Mesh& mesh, int subset = -1)
        {
            MeshRenderer* renderer = Track(static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            Object::AllocateAndAssignInstanceID(renderer);
            renderer->SetMaterialCount(1);
            if (subset >= 0)
                renderer->SetSubsetIndex(0, subset);
            renderer->SetSharedMesh(&mesh);
            return *renderer;
        }
        static TransformInfo Placed(const Vector3f& position, const Vector3f& scale = Vector3f(1.0F, 1.0F, 1.0F), int extraType = 0)
        {
            TransformInfo info;
            info.worldMatrix.SetTranslate(position);
            Matrix4x4f scaled;
            scaled.SetScale(scale);
            info.worldMatrix = info.worldMatrix * scaled;
            info.transformType = ComputeTransformType(info.worldMatrix) | extraType;
            return info;
        }
        void Clear() { device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0); }
        static int Differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
        {
            int count = 0;
            for (size_t i = 0; i < a.size(); i += 4)
                count += std::equal(a.begin() + i, a.begin() + i + 4, b.begin() + i) ? 0 : 1;
            return count;
        }
    };
}

TEST_F(MeshRendererGLESTest, DynamicBatchOneByOneAndStaticBatch_GiveTheSameImage)
{
    const ChannelAssigns& channels = ApplyPass();
    std::vector<Vector3f> centres;
    std::vector<ColorRGBA32> colors;
    std::vector<MeshRenderer*> movable;
    std::vector<TransformInfo> placements;
    for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column)
        {
            centres.push_back(QuadCentre(column, row));
            colors.push_back(QuadColor(column, row));
            movable.push_back(&MakeRenderer(MakeQuads({ Vector3f::zero }, { colors.back() }, 1)));
            placements.push_back(Placed(centres.back()));
        }
    Mesh& combined = MakeQuads(centres, colors, 1);
    std::vector<MeshRenderer*> batched;
    for (int i = 0; i < kGrid * kGrid; ++i)
        batched.push_back(&MakeRenderer(combined, i));
    const TransformInfo identity = Placed(Vector3f::zero);

    Clear();
    device->ResetFrameStats();
    {
        BatchRenderer batch;
        for (size_t i = 0; i < movable.size(); ++i)
            batch.Add(movable[i], placements[i], 0, channels);
        batch.Flush();
    }
    const GfxDeviceStats::DrawStats dynamicStats = device->GetFrameStats().m_Draw;
    const std::vector<unsigned char> dynamicImage = Pixels();

    Clear();
    {
        BatchRenderer batch;
        for (size_t i = 0; i < movable.size(); ++i)
            batch.RenderSingle(movable[i], placements[i], 0, channels);
    }
    const std::vector<unsigned char> singleImage = Pixels();

    Clear();
    device->ResetFrameStats();
    {
        BatchRenderer batch;
        for (MeshRenderer* renderer : batched)
            batch.Add(renderer, identity, renderer->GetSubsetIndex(0), channels);
        batch.Flush();
    }
    const GfxDeviceStats::DrawStats staticStats = device->GetFrameStats().m_Draw;
    const std::vector<unsigned char> staticImage = Pixels();

    EXPECT_GT(dynamicStats.dynamicBatchedMeshes, 1) << "the quads went through the dynamic batch";
    EXPECT_EQ(kGrid * kGrid, staticStats.staticBatchedMeshes) << "the quads went through the static batch";
    for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column)
        {
            const int x = 4 + 12 * column + 4, y = 4 + 12 * row + 4;
            EXPECT_EQ(Rgba(QuadColor(column, row)), At(singleImage, x, y)) << column << "," << row;
            EXPECT_EQ(std::vector<int>({ 0, 0, 0, 255 }), At(singleImage, x + 6, y + 6)) << "between quads " << column << "," << row;
        }
    EXPECT_EQ(0, Differences(singleImage, dynamicImage)) << "dynamic batch against one by one";
    EXPECT_EQ(0, Differences(singleImage, staticImage)) << "static batch against one by one";
}

// Mirrored on x the quad's triangles wind the other way; its odd negative
// scale flips the device's front face so back-face culling keeps it. The same
// matrix without the flag shows that culling is on.
TEST_F(MeshRendererGLESTest, AQuadWithOddNegativeScale_StaysVisibleUnderBackFaceCulling)
{
    const ChannelAssigns& channels = ApplyPass();
    const ColorRGBA32 color(255, 128, 0, 255);
    MeshRenderer& renderer = MakeRenderer(MakeQuads({ Vector3f::zero }, { color }, 2));
    const Vector3f mirror(-4.0F, 4.0F, 1.0F);
    for (bool flagged : { true, false })
    {
        SCOPED_TRACE(flagged ? "odd negative scale" : "the same matrix unflagged");
        Clear();
        {
            BatchRenderer batch;
            batch.Add(&renderer, Placed(Vector3f::zero, mirror, flagged ? kOddNegativeScaleTransform : 0), 0, channels);
            batch.Flush();
        }
        const std::vector<unsigned char> pixels = Pixels();
        EXPECT_EQ(flagged ? Rgba(color) : std::vector<int>({ 0, 0, 0, 255 }), At(pixels, kMeshRendererGLESSize / 2, kMeshRendererGLESSize / 2));
    }
}
