#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyNameStandIn.h"
#include "Runtime/Shaders/PropertyNamesSetStandIn.h"
#include "Runtime/Shaders/ShaderPropertySheetStandIn.h"

using DadedoRoz::FastPropertyName;
namespace props = DadedoRoz::shaderprops;

TEST(FastPropertyName, BuiltinNames_CarryTheirKindInTheTopBits_OtherNamesAreInterned)
{
    const struct { const char* name; unsigned id; } builtins[] = {
        { "zuvev_LightColor0", 0x40000000u }, { "_ProjectionParams", 0x40000026u }, { "glstate_light2_position", 0x4000000Au },
        { "glstate_matrix_projection", 0x80000001u }, { "zuvev_World2Shadow0", 0x80000005u }, { "white", 0xC0000000u }, { "zuvev_SpecCube1", 0xC0000014u },
    };
    for (const auto& b : builtins)
    {
        const FastPropertyName name(b.name);
        EXPECT_EQ(b.id, (unsigned)name.index) << b.name;
        EXPECT_TRUE(name.IsBuiltin());
    }
    EXPECT_STREQ("_ProjectionParams", FastPropertyName(0x40000026).GetName());
    EXPECT_STREQ("glstate_matrix_projection", FastPropertyName((int)0x80000001u).GetName());

    const FastPropertyName color("_Color");
    const FastPropertyName mvp("glstate_matrix_mvp");
    EXPECT_FALSE(color.IsBuiltin());
    EXPECT_FALSE(mvp.IsBuiltin()) << "per-instance matrices are plain names";
    EXPECT_EQ(color.index, FastPropertyName("_Color").index);
    EXPECT_NE(color.index, mvp.index);
    EXPECT_STREQ("_Color", color.GetName());
    EXPECT_FALSE(FastPropertyName().IsValid());
    EXPECT_TRUE(FastPropertyName("zuvev_SpecCube1").IsValid()) << "a negative built-in ID is a name";
}

TEST(ShaderProps, Lookups_TryTheLocalSheetTheGlobalSheetAndTheBuiltins_AndSayWhere)
{
    BuiltinShaderParamValues values;
    values.vectors[kShaderVecLODFade] = Vector4f(0.5F, 0.25F, 0.0F, 0.0F);
    values.matrices[kShaderMatProj][0] = 7.0F;
    values.texEnvs[3].textureID = 42;
    const CurrentGfxDeviceParams previous = g_CurrentGfxDeviceParams;
    g_CurrentGfxDeviceParams.values = &values;

    const int local = FastPropertyName("_LocalOnly").index;
    const int both = FastPropertyName("_Both").index;
    const int missing = FastPropertyName("_Missing").index;
    ShaderPropertySheet localSheet, globalSheet;
    localSheet.SetVector(local, Vector4f(1, 2, 3, 4));
    localSheet.SetFloat(both, 1.5F);
    globalSheet.SetFloat(both, 9.0F);
    globalSheet.SetFloat(missing + 1000, 3.0F);

    props::Location where;
    EXPECT_EQ(Vector4f(1, 2, 3, 4), props::GetVector(&localSheet, &globalSheet, local, where));
    EXPECT_EQ(props::kLocalSheet, where.source);
    EXPECT_EQ(1.5F, props::GetFloat(&localSheet, &globalSheet, both, where)) << "the local sheet first";
    EXPECT_EQ(9.0F, props::GetFloat(nullptr, &globalSheet, both, where));
    EXPECT_EQ(props::kGlobalSheet, where.source);
    EXPECT_EQ(globalSheet.FindFloatOffset(both), where.offsetOrIndex);
    EXPECT_EQ(0.0F, props::GetFloat(&localSheet, &globalSheet, missing, where));
    EXPECT_EQ(props::kNotFound, where.source);
    EXPECT_EQ(1.0F, props::GetMatrix(&localSheet, &globalSheet, missing, where)[5]) << "a missing matrix is identity";
    props::GetFloat(&localSheet, &globalSheet, -1, where);
    EXPECT_EQ(props::kNoName, where.source);

    EXPECT_EQ(0.25F, props::GetVector(nullptr, nullptr, FastPropertyName("zuvev_LODFade").index, where).y);
    EXPECT_EQ(props::kBuiltin, where.source);
    EXPECT_EQ(kShaderVecLODFade, where.offsetOrIndex);
    EXPECT_EQ(7.0F, props::GetMatrix(nullptr, nullptr, FastPropertyName("glstate_matrix_projection").index, where)[0]);
    EXPECT_EQ(42, props::GetTexEnv(nullptr, nullptr, FastPropertyName("gray").index, where).textureID);
    g_CurrentGfxDeviceParams = previous;
}

TEST(PropertyNamesSet, Insert_KeepsTheSetSortedAndUnique)
{
    PropertyNamesSet set;
    for (int id : { 5, -1, 3, 5, 0 })
        set.insert(id);
    EXPECT_EQ((std::vector<int32_t>{ -1, 0, 3, 5 }), set.names);
}
