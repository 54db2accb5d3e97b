#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertyNamesSet.h"
#include "Runtime/Shaders/ShaderProps.h"

using DadedoRoz::FastPropertyName;
namespace props = DadedoRoz::shaderprops;

namespace
{
    // The current device's built-in values, for one test.
    class ShaderProps : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Previous = g_CurrentGfxDeviceParams;
            g_CurrentGfxDeviceParams.values = &values;
        }
        void TearDown() override { g_CurrentGfxDeviceParams = m_Previous; }
        static int Id(const char* name) { return FastPropertyName(name).index; }

        BuiltinShaderParamValues values;
        CurrentGfxDeviceParams m_Previous;
    };
}

TEST_F(ShaderProps, Lookups_TryTheBuiltinsTheLocalSheetAndTheGlobalSheet_AndSayWhere)
{
    values.vectors[kShaderVecLODFade] = Vector4f(0.5F, 0.25F, 0.0F, 0.0F);
    values.matrices[kShaderMatProj][0] = 7.0F;
    const int local = Id("_LocalOnly"), global = Id("_GlobalOnly"), both = Id("_Both"), missing = Id("_Missing");
    ShaderPropertySheet localSheet, globalSheet;
    localSheet.SetFloat(FastPropertyName(local), 1.0F);
    localSheet.SetFloat(FastPropertyName(both), 1.5F);
    globalSheet.SetFloat(FastPropertyName(both), 9.0F);
    globalSheet.SetFloat(FastPropertyName(global), 3.0F);

    const struct { int name; float value; props::PropertyLocation source; } floats[] = {
        { -1, 0.0F, props::kNoName },
        { Id("zuvev_LODFade"), 0.5F, props::kBuiltin },
        { local, 1.0F, props::kLocalSheet },
        { global, 3.0F, props::kGlobalSheet },
        { both, 1.5F, props::kLocalSheet },
        { missing, 0.0F, props::kNotFound },
    };
    for (const auto& c : floats)
    {
        props::Location where;
        EXPECT_EQ(c.value, props::GetFloat(&localSheet, &globalSheet, c.name, where)) << c.name;
        EXPECT_EQ(c.source, where.source) << c.name;
    }
    props::Location where;
    props::GetFloat(&localSheet, &globalSheet, global, where);
    EXPECT_EQ(globalSheet.FindFloatOffset(FastPropertyName(global)), where.offsetOrIndex);

    EXPECT_EQ(Vector4f(0, 0, 0, 0), props::GetVector(&localSheet, &globalSheet, missing, where));
    EXPECT_EQ(0.25F, props::GetVector(nullptr, nullptr, Id("zuvev_LODFade"), where).y);
    EXPECT_EQ(kShaderVecLODFade, where.offsetOrIndex);
    const Matrix4x4f unset = props::GetMatrix(&localSheet, &globalSheet, missing, where);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i % 5 == 0 ? 1.0F : 0.0F, unset[i]) << "the identity";
    EXPECT_EQ(7.0F, props::GetMatrix(nullptr, nullptr, Id("glstate_matrix_projection"), where)[0]);

    localSheet.SetComputeBuffer(FastPropertyName("_Buffer"), 0);
    globalSheet.SetComputeBuffer(FastPropertyName("_Buffer"), 12);
    EXPECT_EQ(12, props::GetComputeBuffer(&localSheet, &globalSheet, Id("_Buffer"), where)) << "a local 0 falls through";
    EXPECT_EQ(props::kGlobalSheet, where.source);
}

TEST_F(ShaderProps, GetTexEnv_GivesWhatFitsTheDimension_ElseTheDefaultOrTheBuiltinDefaultTexture)
{
    const FastPropertyName white("white");
    ASSERT_TRUE(white.IsBuiltinTexEnv());
    values.texEnvs[white.BuiltinIndex()].textureID = 5;
    values.texEnvs[white.BuiltinIndex()].boundDimension = 4;  // a cube map
    ShaderPropertySheet sheet;
    DadedoRoz::TexEnv declared;
    declared.propertyName = white.index;  // the property's default texture
    sheet.AddTextureFromInfo(FastPropertyName("_Reflect"), &declared);
    sheet.SetTextureWithNoAuxiliaryProperties(FastPropertyName("_Reflect"), 9, 2);

    props::Location where;
    EXPECT_EQ(9, props::GetTexEnv(&sheet, nullptr, Id("_Reflect"), 2, where)->textureID);
    EXPECT_EQ(props::kLocalSheet, where.source);
    EXPECT_EQ(5, props::GetTexEnv(&sheet, nullptr, Id("_Reflect"), 4, where)->textureID) << "the built-in white fits";
    EXPECT_EQ(props::kBuiltin, where.source);
    EXPECT_EQ(white.BuiltinIndex(), where.offsetOrIndex);

    values.texEnvs[white.BuiltinIndex()].boundDimension = 2;
    const DadedoRoz::TexEnv* fallback = props::GetTexEnv(&sheet, nullptr, Id("_Reflect"), 4, where);
    EXPECT_EQ(props::kNotFound, where.source) << "the default cube environment";
    EXPECT_EQ(0, fallback->textureID);
    EXPECT_EQ(4, fallback->boundDimension);
    EXPECT_EQ(5, props::GetTexEnv(nullptr, nullptr, white.index, 5, where)->textureID);
    EXPECT_EQ(props::kBuiltin, where.source);
    EXPECT_EQ(nullptr, DadedoRoz::GetBuiltinTexEnv(white.index, 3));
}

TEST(PropertyNamesSet, Insert_KeepsTheSetSortedAndUnique)
{
    PropertyNamesSet set;
    for (int id : { 5, -1, 3, 5, 0 })
        set.insert(id);
    EXPECT_EQ((std::vector<int32_t>{ -1, 0, 3, 5 }), set.names);
}
