#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertyNamesSetStandIn.h"
#include "Runtime/Shaders/ShaderPropsStandIn.h"

using DadedoRoz::FastPropertyName;
namespace props = DadedoRoz::shaderprops;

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
    localSheet.SetVector(FastPropertyName(local), Vector4f(1, 2, 3, 4));
    localSheet.SetFloat(FastPropertyName(both), 1.5F);
    globalSheet.SetFloat(FastPropertyName(both), 9.0F);
    globalSheet.SetFloat(FastPropertyName(missing + 1000), 3.0F);

    props::Location where;
    EXPECT_EQ(Vector4f(1, 2, 3, 4), props::GetVector(&localSheet, &globalSheet, local, where));
    EXPECT_EQ(props::kLocalSheet, where.source);
    EXPECT_EQ(1.5F, props::GetFloat(&localSheet, &globalSheet, both, where)) << "the local sheet first";
    EXPECT_EQ(9.0F, props::GetFloat(nullptr, &globalSheet, both, where));
    EXPECT_EQ(props::kGlobalSheet, where.source);
    EXPECT_EQ(globalSheet.FindFloatOffset(FastPropertyName(both)), where.offsetOrIndex);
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
