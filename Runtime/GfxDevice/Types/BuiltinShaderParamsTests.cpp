#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"

namespace
{
    struct BuiltinShaderParams : ::testing::Test
    {
        void SetUp() override { InitializeBuiltinShaderParamNames(); }
    };
}

TEST_F(BuiltinShaderParams, Lookups_ResolveNamesAndSynonyms_CaseSensitively)
{
    int index = -1;
    EXPECT_TRUE(IsVectorBuiltinParam("glstate_light2_position", &index));
    EXPECT_EQ(10, index);
    EXPECT_FALSE(IsVectorBuiltinParam("glstate_light4_position", &index)) << "synonyms exist for lights 0-3 only";
    EXPECT_TRUE(IsMatrixBuiltinParam("zuvev_World2Shadow0", &index));
    EXPECT_EQ(5, index);
    EXPECT_TRUE(IsMatrixBuiltinParam("_World2Shadow", &index));
    EXPECT_EQ(5, index);
    EXPECT_TRUE(IsMatrixBuiltinParam("zuvev_World2Shadow3", &index));
    EXPECT_EQ(8, index);
    EXPECT_TRUE(IsShaderInstanceMatrixParam("_World2Object", &index));
    EXPECT_EQ(3, index);
    EXPECT_TRUE(IsTexEnvBuiltinParam("zuvev_SpecCube1", nullptr));
    EXPECT_FALSE(IsVectorBuiltinParam("_projectionparams", nullptr));
    EXPECT_FALSE(IsMatrixBuiltinParam("glstate_matrix_mvp", nullptr)) << "per-instance matrices are a kind of their own";
    InitializeBuiltinShaderParamNames();
    EXPECT_TRUE(IsVectorBuiltinParam("_Time", &index)) << "a second build changes nothing";
    EXPECT_EQ(70, index);
}

TEST_F(BuiltinShaderParams, NameTable_PinsEveryTenthIndex_AndAnswersNullOutsideEachGroup)
{
    const struct { int index; const char* name; } vectors[] = {
        { 0, "zuvev_LightColor0" }, { 10, "zuvev_LightPosition2" }, { 20, "zuvev_SpotDirection4" }, { 30, "zuvev_LightAtten6" },
        { 40, "_ZBufferParams" }, { 50, "zuvev_LightShadowBias" }, { 60, "zuvev_LODFade" }, { 70, "_Time" }, { 80, "zuvev_FogEnd" },
        { 90, "zuvev_CameraWorldClipPlanes2" }, { 100, "_PlanarReflection2" }, { 110, "zuvev_SpecCube0_ProbePosition" }, { 117, "zuvev_BillboardCameraParams" },
    };
    for (const auto& v : vectors)
        EXPECT_STREQ(v.name, GetBuiltinVectorParamName(v.index)) << v.index;
    const struct { int index; const char* name; } matrices[] = { { 0, "zuvev_MatrixV" }, { 1, "glstate_matrix_projection" }, { 10, "_Projector" }, { 16, "zuvev_CameraInvProjection" } };
    for (const auto& m : matrices)
        EXPECT_STREQ(m.name, GetBuiltinMatrixParamName(m.index)) << m.index;
    const struct { int index; const char* name; } texEnvs[] = { { 0, "white" }, { 10, "zuvev_Lightmap" }, { 20, "zuvev_SpecCube1" }, { 23, "_PlanarReflectionTex2" } };
    for (const auto& t : texEnvs)
        EXPECT_STREQ(t.name, GetBuiltinTexEnvParamName(t.index)) << t.index;
    EXPECT_STREQ("glstate_matrix_mvp", GetShaderInstanceMatrixParamName(0));
    EXPECT_STREQ("glstate_matrix_invtrans_modelview0", GetShaderInstanceMatrixParamName(5));

    // Every name reads back its own index.
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        int index = -1;
        EXPECT_TRUE(IsVectorBuiltinParam(GetBuiltinVectorParamName(i), &index));
        EXPECT_EQ(i, index);
    }
    for (int i : { -1, (int)kShaderVecCount })
        EXPECT_EQ(nullptr, GetBuiltinVectorParamName(i)) << i;
    for (int i : { -1, (int)kShaderMatCount })
        EXPECT_EQ(nullptr, GetBuiltinMatrixParamName(i)) << i;
    for (int i : { -1, (int)kShaderTexEnvCount })
        EXPECT_EQ(nullptr, GetBuiltinTexEnvParamName(i)) << i;
    for (int i : { -1, (int)kShaderInstanceMatCount })
        EXPECT_EQ(nullptr, GetShaderInstanceMatrixParamName(i)) << i;
}

TEST_F(BuiltinShaderParams, CheckMatrixParam_FillsOnlyPerInstanceMatrices)
{
    BuiltinShaderParamIndices indices;
    EXPECT_TRUE(indices.CheckMatrixParam("glstate_matrix_mvp", 3, 4, 4, 0));
    EXPECT_EQ(3, indices.mat[kShaderInstanceMatMVP].index);
    EXPECT_EQ(4, indices.mat[kShaderInstanceMatMVP].rows);
    EXPECT_EQ(4, indices.mat[kShaderInstanceMatMVP].cols);
    EXPECT_EQ(0, indices.mat[kShaderInstanceMatMVP].cbReference);
    const BuiltinShaderParamIndices before = indices;
    EXPECT_FALSE(indices.CheckMatrixParam("zuvev_MatrixV", 7, 4, 4, 0));
    EXPECT_EQ(0, std::memcmp(&before, &indices, sizeof(indices)));
    EXPECT_EQ(-1, indices.mat[kShaderInstanceMatM].index) << "the others stay absent";
}

TEST_F(BuiltinShaderParams, FreshValues_AreZeroExceptLightPositionsAndTextureEnvironments)
{
    BuiltinShaderParamValues values;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Vector4f(1.0F, 0.0F, 0.0F, 0.0F), values.vectors[kShaderVecLightPosition0 + i]);
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 0.0F, 0.0F), values.vectors[kShaderVecLightColor0]);
    EXPECT_EQ(0.0F, values.matrices[kShaderMatProj][0]) << "matrices start zero, not identity";
    for (const TexEnvData& env : values.texEnvs)
    {
        EXPECT_EQ(0, env.textureID);
        EXPECT_EQ(0, env.boundDimension);
        EXPECT_EQ(5, env.declaredDimension);
        EXPECT_EQ(-1, env.propertyName);
    }
}
