#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/UIBatches.h"

namespace
{
    UI::RenderableUIInstruction Record(int material, int texture, uint32_t vertices = 4)
    {
        UI::RenderableUIInstruction r;
        r.materialID = material;
        r.textureID = texture;
        r.subMesh.vertexCount = vertices;
        r.subMesh.indexCount = vertices / 4 * 6;
        r.color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
        r.canvasBounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(10, 10, 0));
        r.transform.SetIdentity();
        r.valid = true;
        return r;
    }

    struct Generation
    {
        UI::Batches batches;
        std::vector<UI::TransformGeometryInstruction> geometry;

        void Run(const std::vector<UI::RenderableUIInstruction>& records, bool linear = false, ColorRGBAf tint = ColorRGBAf(1, 1, 1, 1))
        {
            batches.batches.clear();
            batches.usedSubBatchCount = 0;
            geometry.assign(records.size(), UI::TransformGeometryInstruction());
            UI::PrepareBatchess(batches, records.data(), geometry.data(), (int)records.size(), tint, linear);
        }
        ~Generation() { batches.Destroy(); }

        Vector4f Vector(int subBatch, DadedoRoz::FastPropertyName name) const
        {
            const ShaderPropertySheet& sheet = *batches.subBatches[(size_t)subBatch].properties;
            return sheet.GetVectorAt(sheet.FindVectorOffset(name));
        }
        int Texture(int subBatch) const
        {
            const ShaderPropertySheet& sheet = *batches.subBatches[(size_t)subBatch].properties;
            return sheet.GetTexEnvAt(sheet.FindTextureOffset(UI::kUIMainTex)).textureID;
        }
    };
}

TEST(UIBatches, OneMaterialTwoTextures_OneBatchOfTwoSubBatches_EachWithItsTexture)
{
    Generation g;
    g.Run({Record(5, 1), Record(5, 1), Record(5, 2)});
    ASSERT_EQ(1u, g.batches.batches.size());
    EXPECT_EQ(2, g.batches.batches[0].subBatchCount);
    EXPECT_EQ(1, g.Texture(0));
    EXPECT_EQ(2, g.Texture(1));
    EXPECT_EQ(8u, g.batches.subBatches[0].range.vertexCount);
    EXPECT_EQ(12u, g.batches.subBatches[0].range.indexCount);
    EXPECT_EQ(8u, g.batches.subBatches[1].range.baseVertex);
    EXPECT_EQ(24u, g.batches.subBatches[1].range.firstIndexByte);
    EXPECT_EQ(0u, g.geometry[1].baseVertex) << "both records share the sub-batch's base";
    EXPECT_EQ(8u, g.geometry[2].baseVertex);
}

TEST(UIBatches, SampleAddClipRectAndPlaceholders)
{
    const float inf = std::numeric_limits<float>::infinity();
    Generation g;
    UI::RenderableUIInstruction text = Record(5, 1);
    text.alphaOnlyTexture = true;
    UI::RenderableUIInstruction clipped = Record(6, 1);
    clipped.rectClipping = true;
    clipped.clipRect = Rectf(1, 2, 3, 4);
    UI::RenderableUIInstruction placeholder = Record(0, 0);
    placeholder.nestedCanvas = true;
    g.Run({text, Record(5, 1), placeholder, Record(5, 1), clipped});
    ASSERT_EQ(4u, g.batches.batches.size()) << "the placeholder splits the material's run";
    EXPECT_TRUE(g.batches.batches[1].nestedCanvas);
    EXPECT_FALSE(g.geometry[2].valid);
    EXPECT_EQ(Vector4f(1, 1, 1, 0), g.Vector(0, UI::kUITextureSampleAdd));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), g.Vector(1, UI::kUITextureSampleAdd)) << "an image samples plainly";
    EXPECT_EQ(Vector4f(-inf, -inf, inf, inf), g.Vector(0, UI::kUIClipRect));
    EXPECT_EQ(Vector4f(1, 2, 4, 6), g.Vector(3, UI::kUIClipRect));
    const ShaderPropertySheet& sheet = *g.batches.subBatches[3].properties;
    EXPECT_EQ(1.0F, sheet.GetFloatAt(sheet.FindFloatOffset(UI::kUIUseClipRect)));
}

TEST(UIBatches, TwoRecordsOf40000Vertices_TwoSubBatchesOfOneBatch_AndThePoolOnlyGrows)
{
    Generation g;
    g.Run({Record(5, 1, 40000), Record(5, 1, 40000)});
    ASSERT_EQ(1u, g.batches.batches.size());
    EXPECT_EQ(2, g.batches.batches[0].subBatchCount);
    EXPECT_EQ(40000u, g.batches.subBatches[1].range.baseVertex);
    ShaderPropertySheet* first = g.batches.subBatches[0].properties;
    g.Run({Record(5, 1)});
    EXPECT_EQ(2u, g.batches.subBatches.size());
    EXPECT_EQ(1, g.batches.usedSubBatchCount);
    EXPECT_EQ(first, g.batches.subBatches[0].properties) << "the entry and its sheet are reused";
}

TEST(UIBatches, InLinearSpace_HalfGreyBecomes0214_AndAlphaStays)
{
    Generation g;
    UI::RenderableUIInstruction grey = Record(5, 1);
    grey.color = ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F);
    grey.inheritedAlpha = 0.5F;
    g.Run({grey}, true);
    EXPECT_NEAR(0.214F, g.geometry[0].color.r, 0.001F);
    EXPECT_FLOAT_EQ(0.25F, g.geometry[0].color.a);
    g.Run({grey}, false, ColorRGBAf(1, 1, 1, 0.5F));
    EXPECT_FLOAT_EQ(0.5F, g.geometry[0].color.r);
    EXPECT_NEAR(0.125F, g.geometry[0].color.a, 0.002F) << "the tint's alpha, as a byte";
    EXPECT_FLOAT_EQ(1.0F, UI::SRGBToLinear(1.0F));
    EXPECT_NEAR(std::pow(2.0F, 2.2F), UI::SRGBToLinear(2.0F), 1e-5F);
}
