#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "External/MurmurHash/MurmurHash.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Testing/LogCapture.h"

using DadedoRoz::FastPropertyName;

namespace
{
    int s_ShaderPropertySheetColorSpace = kGammaColorSpace;
    int QueryColorSpace() { return s_ShaderPropertySheetColorSpace; }

    // One texture: 60 x 30 of data, 64 x 32 on the GPU; decode values name
    // their arguments.
    class OneTextureService : public ShaderTextureService
    {
    public:
        ShaderTextureInfo info;
        OneTextureService()
        {
            info.textureID = 41;
            info.unscaledTextureID = 42;
            info.dimension = 2;
            info.glWidth = 64;
            info.glHeight = 32;
            info.dataWidth = 60;
            info.dataHeight = 30;
            info.texelSizeX = 1.0F / 64;
            info.texelSizeY = 1.0F / 32;
            info.usageMode = 3;
            info.colorSpace = 1;
        }
        void GetShaderTextureInfo(const Texture&, ShaderTextureInfo& out) override { out = info; }
        void GetTextureDecodeValues(int usageMode, int colorSpace, float values[4]) override
        {
            values[0] = 100.0F + (float)usageMode;
            values[1] = 200.0F + (float)colorSpace;
            values[2] = values[3] = 0.0F;
        }
        const TexEnvData* GetDefaultTexEnv(int) override { return nullptr; }
    };

    class ShaderPropertySheets : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetActiveColorSpaceQuery(&QueryColorSpace);
            s_ShaderPropertySheetColorSpace = kGammaColorSpace;
            SetShaderTextureService(&service);
        }
        void TearDown() override
        {
            SetShaderTextureService(nullptr);
            SetActiveColorSpaceQuery(nullptr);
        }
        static FastPropertyName Name(const char* text) { return FastPropertyName(text); }
        const Texture* AnyTexture() const { return reinterpret_cast<const Texture*>(&service); }
        static Vector4f Vector(const ShaderPropertySheet& sheet, const char* name) { return sheet.GetVectorAt(sheet.FindVectorOffset(Name(name))); }

        OneTextureService service;
    };
}

TEST_F(ShaderPropertySheets, AddingAProperty_ShiftsLaterTypes_ButMovesNoValue)
{
    ShaderPropertySheet sheet;
    Matrix4x4f matrix(Matrix4x4f::kIdentity);
    matrix[3] = 7.0F;
    sheet.SetVector(Name("_V1"), Vector4f(1, 2, 3, 4));
    sheet.SetMatrix(Name("_M1"), matrix);
    sheet.SetTexture(Name("_T1"), nullptr);
    sheet.SetVector(Name("_V2"), Vector4f(5, 6, 7, 8));
    const int v1 = sheet.FindVectorOffset(Name("_V1")), m1 = sheet.FindMatrixOffset(Name("_M1"));
    const int t1 = sheet.FindTextureOffset(Name("_T1")), v2 = sheet.FindVectorOffset(Name("_V2"));
    EXPECT_EQ(sheet.GetTypeBegin(ShaderPropertySheet::kPropertyVector), 0);

    sheet.SetFloat(Name("_V1"), 9.0F);  // one name as a float and a vector
    EXPECT_EQ(1, sheet.GetTypeBegin(ShaderPropertySheet::kPropertyVector));
    EXPECT_EQ(v1, sheet.FindVectorOffset(Name("_V1")));
    EXPECT_EQ(m1, sheet.FindMatrixOffset(Name("_M1")));
    EXPECT_EQ(t1, sheet.FindTextureOffset(Name("_T1")));
    EXPECT_EQ(v2, sheet.FindVectorOffset(Name("_V2")));
    EXPECT_EQ(Vector4f(1, 2, 3, 4), Vector(sheet, "_V1"));
    EXPECT_EQ(9.0F, sheet.GetFloatAt(sheet.FindFloatOffset(Name("_V1"))));
    EXPECT_EQ(7.0F, sheet.GetMatrixAt(m1)[3]);
    EXPECT_EQ(-1, sheet.FindMatrixOffset(Name("_V1"))) << "each lookup sees its own type only";
    EXPECT_EQ(-1, sheet.FindFloatOffset(Name("_V2")));
    EXPECT_TRUE(sheet.HasProperty(Name("_T1_ST")));
    EXPECT_EQ(ShaderPropertySheet::kDescTextureAux, sheet.GetDesc(sheet.GetTypeBegin(ShaderPropertySheet::kPropertyVector) + 1));
}

TEST_F(ShaderPropertySheets, GammaColors_AreStoredLinear_InTheLinearSpaceOnly)
{
    ShaderPropertySheet sheet;
    s_ShaderPropertySheetColorSpace = kLinearColorSpace;
    sheet.SetFloat(Name("_Gloss"), 0.5F, true);
    const int floatIndex = sheet.GetTypeBegin(ShaderPropertySheet::kPropertyFloat);
    EXPECT_EQ(GammaToLinearSpace(0.5F), sheet.GetFloatAt(sheet.FindFloatOffset(Name("_Gloss"))));
    sheet.SetFloat(Name("_Gloss"), 0.25F);  // the flag is never cleared
    EXPECT_EQ(GammaToLinearSpace(0.25F), sheet.GetFloatAt(sheet.FindFloatOffset(Name("_Gloss"))));
    EXPECT_NEAR(0.25F, sheet.GetFloatValueInsRGBSpace(floatIndex), 1e-6F);

    sheet.SetVector(Name("_Tint"), Vector4f(0.5F, 0.2F, 1.0F, 0.5F), true);
    EXPECT_EQ(Vector4f(GammaToLinearSpace(0.5F), GammaToLinearSpace(0.2F), 1.0F, 0.5F), Vector(sheet, "_Tint")) << "w is not converted";
    const Vector4f back = sheet.GetVectorValueInsRGBSpace(sheet.GetTypeBegin(ShaderPropertySheet::kPropertyVector));
    EXPECT_NEAR(0.2F, back.y, 1e-6F);
    EXPECT_EQ(0.5F, back.w);
    sheet.SetVectorIndexed(Name("_Tint"), 3, 0.3F, Vector4f(), false);
    EXPECT_EQ(0.3F, Vector(sheet, "_Tint").w);
    sheet.SetVectorIndexed(Name("_Fresh"), 0, 0.5F, Vector4f(0.5F, 0.5F, 0.5F, 0.5F), true);
    EXPECT_EQ(Vector4f(GammaToLinearSpace(0.5F), GammaToLinearSpace(0.5F), GammaToLinearSpace(0.5F), 0.5F), Vector(sheet, "_Fresh"));

    s_ShaderPropertySheetColorSpace = kGammaColorSpace;
    ShaderPropertySheet gamma;
    gamma.SetVector(Name("_Tint"), Vector4f(0.5F, 0.2F, 1.0F, 0.5F), true);
    EXPECT_EQ(Vector4f(0.5F, 0.2F, 1.0F, 0.5F), Vector(gamma, "_Tint"));
    EXPECT_EQ(0.2F, gamma.GetVectorValueInsRGBSpace(0).y);
}

TEST_F(ShaderPropertySheets, TexturePlacement_SnapsScalesAndOffsetsOnlyAsPairs)
{
    const struct { Vector2f scale, offset; Vector4f expected; } cases[] = {
        { Vector2f(1.0000005F, 1.0F), Vector2f(0.0F, 0.0F), Vector4f(1.0F, 1.0F, 0.0F, 0.0F) },
        { Vector2f(1.0000005F, 2.0F), Vector2f(0.0F, 0.0F), Vector4f(1.0000005F, 2.0F, 0.0F, 0.0F) },
        { Vector2f(2.0F, 2.0F), Vector2f(0.0000005F, -0.0000005F), Vector4f(2.0F, 2.0F, 0.0F, 0.0F) },
        { Vector2f(2.0F, 2.0F), Vector2f(0.0000005F, 0.5F), Vector4f(2.0F, 2.0F, 0.0000005F, 0.5F) },
    };
    for (const auto& c : cases)
    {
        ShaderPropertySheet sheet;
        sheet.SetTextureScaleAndOffset(Name("_MainTex"), c.scale, c.offset);
        EXPECT_EQ(c.expected, Vector(sheet, "_MainTex_ST"));
    }
    ShaderPropertySheet sheet;
    sheet.SetTextureScaleAndOffsetIndexed(Name("_MainTex"), 2, 0.25F);
    EXPECT_EQ(Vector4f(1.0F, 1.0F, 0.25F, 0.0F), Vector(sheet, "_MainTex_ST"));
    EXPECT_EQ(Vector4f(1.0F, 1.0F, 0.0F, 0.0F), sheet.GetTextureScaleAndOffsetValue(-1));
}

TEST_F(ShaderPropertySheets, Textures_StoreTheirIDsSizesAndDecodeValues)
{
    ShaderPropertySheet sheet;
    sheet.SetTexture(Name("_Empty"), nullptr);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), Vector(sheet, "_Empty_ST"));
    EXPECT_EQ(Vector4f(1, 1, 1, 1), Vector(sheet, "_Empty_TexelSize"));
    EXPECT_EQ(Vector4f(100, 200, 0, 0), Vector(sheet, "_Empty_HDR"));
    const DadedoRoz::TexEnv& empty = sheet.GetTexEnvAt(sheet.FindTextureOffset(Name("_Empty")));
    EXPECT_EQ(0, empty.textureID);
    EXPECT_EQ(0, empty.boundDimension);
    EXPECT_EQ(5, empty.declaredDimension);

    sheet.SetTexture(Name("_MainTex"), AnyTexture());
    EXPECT_EQ(41, sheet.GetTexEnvAt(sheet.FindTextureOffset(Name("_MainTex"))).textureID);
    EXPECT_EQ(Vector4f(1.0F / 64, 1.0F / 32, 64, 32), Vector(sheet, "_MainTex_TexelSize"));
    EXPECT_EQ(Vector4f(103, 200, 0, 0), Vector(sheet, "_MainTex_HDR")) << "gamma space: colour space 0";
    s_ShaderPropertySheetColorSpace = kLinearColorSpace;
    sheet.SetTextureUnscaled(Name("_MainTex"), AnyTexture(), Vector2f(2, 2), Vector2f(0, 0));
    EXPECT_EQ(42, sheet.GetTexEnvAt(sheet.FindTextureOffset(Name("_MainTex"))).textureID);
    EXPECT_EQ(Vector4f(1.0F / 64, 1.0F / 32, 60, 30), Vector(sheet, "_MainTex_TexelSize"));
    EXPECT_EQ(Vector4f(103, 201, 0, 0), Vector(sheet, "_MainTex_HDR"));
    EXPECT_EQ(Vector4f(2, 2, 0, 0), Vector(sheet, "_MainTex_ST"));

    sheet.SetTextureWithExplicitSize(Name("_Explicit"), 0, 8, 8, 0.5F, 0.5F);
    EXPECT_EQ(Vector4f(1, 1, 1, 1), Vector(sheet, "_Explicit_TexelSize"));
    sheet.SetTextureWithExplicitSize(Name("_Explicit"), 9, 8, 4, 0.125F, 0.25F);
    EXPECT_EQ(Vector4f(0.125F, 0.25F, 8, 4), Vector(sheet, "_Explicit_TexelSize"));
    EXPECT_EQ(2, sheet.GetTexEnvAt(sheet.FindTextureOffset(Name("_Explicit"))).boundDimension);

    sheet.SetTextureWithNoAuxiliaryProperties(Name("_Bare"), 5, 3);
    const ShaderPropertySheet::TextureProperty& bare = sheet.GetTexturePropertyAt(sheet.FindTextureOffset(Name("_Bare")));
    EXPECT_EQ(-1, bare.stOffset);
    EXPECT_EQ(-1, bare.hdrOffset);
    EXPECT_FALSE(sheet.HasProperty(Name("_Bare_ST")));
}

TEST_F(ShaderPropertySheets, A2DTextureOnACubeProperty_LogsTheMismatch_AndStaysAssigned)
{
    ShaderPropertySheet sheet;
    DadedoRoz::TexEnv cube;
    cube.declaredDimension = 4;
    sheet.AddTextureFromInfo(Name("_Cube"), &cube);
    LogCapture log;
    sheet.SetTexture(Name("_Cube"), AnyTexture());
    EXPECT_TRUE(log.Contains("Error assigning 2D texture to cubemap texture property '_Cube': Dimensions must match"));
    EXPECT_EQ(41, sheet.GetTexEnvAt(sheet.FindTextureOffset(Name("_Cube"))).textureID);
    log.Clear();
    sheet.SetTexture(Name("_Cube"), nullptr);
    EXPECT_EQ(0u, log.Entries().size()) << "unbinding is no mismatch";
}

TEST_F(ShaderPropertySheets, FlatForm_RoundTripsInPlace_WithItsSizeAndPadding)
{
    ShaderPropertySheet empty;
    EXPECT_EQ(28u, empty.GetSerializeSize());
    std::vector<uint8_t> emptyBytes(28, 0xAB);
    empty.ComputeHash();
    EXPECT_EQ(0u, empty.GetHash());
    empty.SerializeTo(emptyBytes.data());
    EXPECT_EQ(std::vector<uint8_t>(28, 0), emptyBytes);

    ShaderPropertySheet sheet;
    sheet.SetFloat(Name("_F"), 0.5F);
    sheet.SetMatrix(Name("_M"), Matrix4x4f(Matrix4x4f::kIdentity));
    sheet.SetTextureScaleAndOffset(Name("_T"), Vector2f(2, 3), Vector2f(0.5F, 0));  // a texture and its three vectors
    sheet.SetComputeBuffer(Name("_B"), 12);
    ASSERT_EQ(7, sheet.GetPropertyCount());
    const size_t values = 4 + 64 + 3 * 16 + 28 + 4;
    EXPECT_EQ(values + 8 + 8 * 7 + 28, sheet.GetSerializeSize());

    ShaderPropertySheet five;
    for (const char* name : { "_A", "_B", "_C", "_D", "_E" })
        five.SetFloat(Name(name), 1.0F);
    std::vector<uint8_t> fiveBytes(five.GetSerializeSize(), 0xAB);
    five.SerializeTo(fiveBytes.data());
    EXPECT_EQ(20u + 8 + 40 + 28, fiveBytes.size()) << "five descriptors take 8 bytes";

    sheet.ComputeHash();
    std::vector<uint8_t> bytes(sheet.GetSerializeSize());
    sheet.SerializeTo(bytes.data());
    ShaderPropertySheet view;
    ASSERT_TRUE(view.SerializeFromExternal(bytes.data(), bytes.size()));
    EXPECT_EQ(sheet.GetHash(), view.GetHash());
    EXPECT_EQ(0.5F, view.GetFloatAt(view.FindFloatOffset(Name("_F"))));
    EXPECT_EQ(Vector4f(2, 3, 0.5F, 0), Vector(view, "_T_ST"));
    EXPECT_EQ(12, view.GetComputeBufferAt(view.FindComputeBufferOffset(Name("_B"))));
    EXPECT_EQ(1.0F, view.GetMatrixAt(view.FindMatrixOffset(Name("_M")))[15]);
    EXPECT_EQ(bytes.data() + 24 + 8 * 7 + 8 + view.FindFloatOffset(Name("_F")),
              reinterpret_cast<const uint8_t*>(&view.GetTexturePropertyAt(0)) + view.FindFloatOffset(Name("_F"))) << "the values are read in place";
    view.ComputeHash();
    EXPECT_EQ(sheet.GetHash(), view.GetHash());

    ShaderPropertySheet copy(kMemShader, view);
    view.Clear(true);
    copy.SetFloat(Name("_F"), 2.0F);
    EXPECT_EQ(0.5F, sheet.GetFloatAt(sheet.FindFloatOffset(Name("_F")))) << "a copy owns its storage";
    EXPECT_EQ(7, copy.GetPropertyCount());

    bytes.resize(bytes.size() - 5);
    EXPECT_FALSE(view.SerializeFromExternal(bytes.data(), bytes.size())) << "a value outside the bytes";
    EXPECT_EQ(0, view.GetPropertyCount());
    EXPECT_FALSE(view.SerializeFromExternal(bytes.data(), 12));
}

TEST_F(ShaderPropertySheets, ComputeHash_ChainsMurmurOverNamesOffsetsDescriptorsAndValues)
{
    ShaderPropertySheet sheet;
    sheet.SetFloat(Name("_Cutoff"), 0.5F);
    sheet.SetVector(Name("_Color"), Vector4f(1, 0, 0, 1));
    sheet.ComputeHash();

    const int32_t names[2] = { Name("_Cutoff").index, Name("_Color").index };
    const int32_t offsets[2] = { 0, 4 };
    const uint8_t descs[2] = { 0, 0 };
    const float values[5] = { 0.5F, 1, 0, 0, 1 };
    uint32_t h = MurmurHash2A(names, 8, 0x9747B28Cu);
    h = MurmurHash2A(offsets, 8, h);
    h = MurmurHash2A(descs, 2, h);
    h = MurmurHash2A(values, 20, h);
    EXPECT_EQ(h, sheet.GetHash());
    sheet.SetFloat(Name("_Cutoff"), 0.75F);
    EXPECT_EQ(h, sheet.GetHash()) << "setters leave the hash alone";
}
