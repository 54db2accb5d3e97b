#pragma once
// The built-in shader parameters: the engine-supplied uniforms that shaders
// name (transformation matrices, lights, camera and screen parameters, time,
// fog, ambient and probe values, a few special textures), their index numbers
// in four kinds, the name lookups, the block of current values a device keeps
// and the per-program record of where it wants the per-instance matrices.
// The current device's renderer and values are published here too, for the
// shader code that reads built-in properties below the device.
//
// Threads: the lookups are built once on the main thread (shader start-up) and
// only read after; the value block belongs to its device's thread.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

enum
{
    kShaderInstanceMatCount = 6,
    kShaderMatCount = 17,
    kShaderVecCount = 118,
    kShaderTexEnvCount = 24,
};

enum BuiltinShaderInstanceMatrixParam
{
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV = 1,
    kShaderInstanceMatM = 2,
    kShaderInstanceMatInvM = 3,
    kShaderInstanceMatTransMV = 4,
    kShaderInstanceMatInvTransMV = 5,
};

enum BuiltinShaderMatrixParam
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
    kShaderMatWorldToCamera = 3,
    kShaderMatCameraToWorld = 4,
    kShaderMatWorldToShadow = 5,
    kShaderMatGUIClipTexture = 13,  // "_GUIClipTextureMatrix"
};

enum BuiltinShaderVectorParam
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 33,
    kShaderVecWorldSpaceLightPos0 = 34,
    kShaderVecProjectionParams = 38,
    kShaderVecLightPositionRange = 42,
    kShaderVecLightmapFade = 44,
    kShaderVecShadowOffsets0 = 45,  // then 1, 2, 3
    kShaderVecLightShadowData = 49,
    kShaderVecLightShadowBias = 50,
    kShaderVecLightSplitsNear = 51,
    kShaderVecLightSplitsFar = 52,
    kShaderVecShadowSplitSpheres0 = 53,  // then 1, 2, 3
    kShaderVecShadowSplitSqRadii = 57,
    kShaderVecShadowCascadeScales = 58,
    kShaderVecShadowFadeCenterAndType = 59,
    kShaderVecLODFade = 60,
    kShaderVecFogStart = 79,
    kShaderVecFogEnd = 80,
    kShaderVecFogDensity = 81,
    kShaderVecFogColor = 82,
    kShaderVecFogParams = 83,
    kShaderVecAmbientSky = 94,
    kShaderVecAmbientEquator = 95,
    kShaderVecAmbientGround = 96,
};

// Where a property's top two ID bits say which kind of built-in it is.
enum
{
    kShaderPropBuiltinVectorBits = 0x40000000,
    kShaderPropBuiltinMatrixBits = (int)0x80000000,
    kShaderPropBuiltinTexEnvBits = (int)0xC0000000,
    kShaderPropBuiltinMask = (int)0xC0000000,
    kShaderPropBuiltinIndexMask = 0x3FFFFFFF,
};

// A texture environment's device-side record: the texture, the dimension it is
// bound as, the dimension it was declared with, its property name.
struct TexEnvData
{
    TextureID textureID = 0;
    int boundDimension = 0;
    int declaredDimension = 5;
    int propertyName = -1;
};

// The current values of all built-in vectors, matrices and texture environments.
struct BuiltinShaderParamValues
{
    Vector4f vectors[kShaderVecCount];
    Matrix4x4f matrices[kShaderMatCount];
    TexEnvData texEnvs[kShaderTexEnvCount];

    // Everything zero, except the x of the eight light positions (1); the
    // texture environments none, declared dimension 5.
    BuiltinShaderParamValues()
    {
        for (Vector4f& v : vectors)
            v = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        for (Matrix4x4f& m : matrices)
            std::memset(m.GetPtr(), 0, sizeof(float) * 16);
        for (int i = 0; i < 8; ++i)
            vectors[kShaderVecLightPosition0 + i].x = 1.0F;
    }

    const Vector4f& GetVectorParam(int index) const { return vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { vectors[index] = value; }
    const Matrix4x4f& GetMatrixParam(int index) const { return matrices[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { matrices[index] = value; }
    const TexEnvData& GetTexEnvParam(int index) const { return texEnvs[index]; }
    void SetTexEnvParam(int index, const TexEnvData& value) { texEnvs[index] = value; }
};

// Where a program wants one per-instance matrix.
struct BuiltinMatrixParamIndex
{
    int32_t index = -1;  // -1: not used by the program
    uint16_t rows = 0;
    uint16_t cols = 0;
    // 0 for a plain uniform, else the low 16 bits of the constant buffer's
    // name ID plus its size in bytes shifted left by 16.
    int32_t cbReference = 0;

    bool IsValid() const { return index >= 0; }
};

struct BuiltinShaderParamIndices
{
    BuiltinMatrixParamIndex mat[kShaderInstanceMatCount];

    // Fills the record of a per-instance matrix and answers true; false and
    // nothing changed for any other name.
    bool CheckMatrixParam(const char* name, int index, int rowCount, int colCount, int cbReference);
};

namespace BuiltinShaderParamsDetail
{
    // One table in four groups, each followed by an empty separator.
    static const char* const kNames[] = {
        // per-instance matrices
        "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
        "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
        "",
        // matrices
        "zuvev_MatrixV", "glstate_matrix_projection", "zuvev_MatrixVP", "_WorldToCamera", "_CameraToWorld",
        "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "zuvev_LightmapMatrix", "_Projector",
        "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0", "zuvev_CameraProjection",
        "zuvev_CameraInvProjection",
        "",
        // vectors
        "zuvev_LightColor0", "zuvev_LightColor1", "zuvev_LightColor2", "zuvev_LightColor3", "zuvev_LightColor4",
        "zuvev_LightColor5", "zuvev_LightColor6", "zuvev_LightColor7", "zuvev_LightPosition0",
        "zuvev_LightPosition1", "zuvev_LightPosition2", "zuvev_LightPosition3", "zuvev_LightPosition4",
        "zuvev_LightPosition5", "zuvev_LightPosition6", "zuvev_LightPosition7", "zuvev_SpotDirection0",
        "zuvev_SpotDirection1", "zuvev_SpotDirection2", "zuvev_SpotDirection3", "zuvev_SpotDirection4",
        "zuvev_SpotDirection5", "zuvev_SpotDirection6", "zuvev_SpotDirection7", "zuvev_LightAtten0",
        "zuvev_LightAtten1", "zuvev_LightAtten2", "zuvev_LightAtten3", "zuvev_LightAtten4", "zuvev_LightAtten5",
        "zuvev_LightAtten6", "zuvev_LightAtten7", "zuvev_VertexLightParams", "glstate_lightmodel_ambient",
        "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos", "zuvev_WorldTransformParams",
        "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "zuvev_OrthoParams", "_LightPositionRange",
        "zuvev_Ambient", "zuvev_LightmapFade", "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2",
        "_ShadowOffsets3", "_LightShadowData", "zuvev_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar",
        "zuvev_ShadowSplitSpheres0", "zuvev_ShadowSplitSpheres1", "zuvev_ShadowSplitSpheres2",
        "zuvev_ShadowSplitSpheres3", "zuvev_ShadowSplitSqRadii", "zuvev_ShadowCascadeScales",
        "zuvev_ShadowFadeCenterAndType", "zuvev_LODFade", "zuvev_LightmapST", "zuvev_DynamicLightmapST",
        "zuvev_SHAr", "zuvev_SHAg", "zuvev_SHAb", "zuvev_SHBr", "zuvev_SHBg", "zuvev_SHBb", "zuvev_SHC", "_Time",
        "_SinTime", "_CosTime", "_PiTime", "zuvev_DeltaTime", "zuvev_4LightPosX0", "zuvev_4LightPosY0",
        "zuvev_4LightPosZ0", "zuvev_4LightAtten0", "zuvev_FogStart", "zuvev_FogEnd", "zuvev_FogDensity",
        "zuvev_FogColor", "zuvev_FogParams", "zuvev_ColorSpaceGrey", "zuvev_ColorSpaceDouble",
        "zuvev_ColorSpaceLuminance", "zuvev_NPOTScale", "zuvev_CameraWorldClipPlanes0",
        "zuvev_CameraWorldClipPlanes1", "zuvev_CameraWorldClipPlanes2", "zuvev_CameraWorldClipPlanes3",
        "zuvev_CameraWorldClipPlanes4", "zuvev_CameraWorldClipPlanes5", "zuvev_AmbientSky", "zuvev_AmbientEquator",
        "zuvev_AmbientGround", "zuvev_ColorSpaceDielectricSpec", "_PlanarReflection0", "_PlanarReflection1",
        "_PlanarReflection2", "_PlanarReflectionTangent0", "_PlanarReflectionTangent1", "_PlanarReflectionTangent2",
        "_PlanarReflectionBiTangent0", "_PlanarReflectionBiTangent1", "_PlanarReflectionBiTangent2",
        "zuvev_SpecCube0_HDR", "zuvev_SpecCube0_BoxMax", "zuvev_SpecCube0_BoxMin", "zuvev_SpecCube0_ProbePosition",
        "zuvev_SpecCube1_HDR", "zuvev_SpecCube1_BoxMax", "zuvev_SpecCube1_BoxMin", "zuvev_SpecCube1_ProbePosition",
        "zuvev_BillboardNormal", "zuvev_BillboardTangent", "zuvev_BillboardCameraParams",
        "",
        // texture environments
        "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "blackCube", "lightmap",
        "zuvev_Lightmap", "zuvev_LightmapInd", "zuvev_DynamicLightmap", "zuvev_DynamicDirectionality",
        "zuvev_DynamicNormal", "_DitherMaskLOD", "_DitherMaskLOD2D", "zuvev_RandomRotation16", "zuvev_NHxRoughness",
        "zuvev_SpecCube0", "zuvev_SpecCube1", "_PlanarReflectionTex0", "_PlanarReflectionTex1",
        "_PlanarReflectionTex2",
        "",
    };
    enum
    {
        kInstanceMatBegin = 0,
        kMatBegin = kInstanceMatBegin + kShaderInstanceMatCount + 1,
        kVecBegin = kMatBegin + kShaderMatCount + 1,
        kTexEnvBegin = kVecBegin + kShaderVecCount + 1,
    };

    struct ParamNameIndex
    {
        const char* name;
        int index;
    };

    // Names of one kind sorted byte-wise, synonyms included.
    class ParamNameLookup
    {
    public:
        void AddBuiltinNames(const char* const* names, int count)
        {
            m_Entries.resize((size_t)count);
            for (int i = 0; i < count; ++i)
                m_Entries[(size_t)i] = ParamNameIndex{ names[i], i };
        }
        void AddSynonyms(const ParamNameIndex* entries, int count) { m_Entries.insert(m_Entries.end(), entries, entries + count); }
        void Sort()
        {
            std::sort(m_Entries.begin(), m_Entries.end(),
                      [](const ParamNameIndex& a, const ParamNameIndex& b) { return std::strcmp(a.name, b.name) < 0; });
        }
        bool Find(const char* name, int* index) const
        {
            for (const ParamNameIndex& entry : m_Entries)
            {
                if (std::strcmp(entry.name, name) != 0)
                    continue;
                if (index != nullptr)
                    *index = entry.index;
                return true;
            }
            return false;
        }
        void Clear() { std::vector<ParamNameIndex>().swap(m_Entries); }

    private:
        std::vector<ParamNameIndex> m_Entries;
    };

    struct Lookups
    {
        ParamNameLookup instanceMatrices, vectors, matrices, texEnvs;
        bool built = false;
    };
    inline Lookups s_Lookups;

    inline const char* NameAt(int begin, int count, int index)
    {
        return index >= 0 && index < count ? kNames[begin + index] : nullptr;
    }
}

// Builds the four lookups once (a second call does nothing).
inline void InitializeBuiltinShaderParamNames()
{
    using namespace BuiltinShaderParamsDetail;
    if (s_Lookups.built)
        return;
    static const ParamNameIndex kVectorSynonyms[] = {
        { "glstate_light0_diffuse", 0 }, { "glstate_light1_diffuse", 1 }, { "glstate_light2_diffuse", 2 }, { "glstate_light3_diffuse", 3 },
        { "glstate_light0_position", 8 }, { "glstate_light1_position", 9 }, { "glstate_light2_position", 10 }, { "glstate_light3_position", 11 },
        { "glstate_light0_attenuation", 24 }, { "glstate_light1_attenuation", 25 }, { "glstate_light2_attenuation", 26 }, { "glstate_light3_attenuation", 27 },
        { "glstate_light0_spotDirection", 16 }, { "glstate_light1_spotDirection", 17 }, { "glstate_light2_spotDirection", 18 }, { "glstate_light3_spotDirection", 19 },
    };
    static const ParamNameIndex kMatrixSynonyms[] = {
        { "zuvev_World2Shadow", 5 }, { "zuvev_World2Shadow0", 5 }, { "zuvev_World2Shadow1", 6 }, { "zuvev_World2Shadow2", 7 }, { "zuvev_World2Shadow3", 8 },
    };
    s_Lookups.instanceMatrices.AddBuiltinNames(kNames + kInstanceMatBegin, kShaderInstanceMatCount);
    s_Lookups.instanceMatrices.Sort();
    s_Lookups.vectors.AddBuiltinNames(kNames + kVecBegin, kShaderVecCount);
    s_Lookups.vectors.AddSynonyms(kVectorSynonyms, 16);
    s_Lookups.vectors.Sort();
    s_Lookups.matrices.AddBuiltinNames(kNames + kMatBegin, kShaderMatCount);
    s_Lookups.matrices.AddSynonyms(kMatrixSynonyms, 5);
    s_Lookups.matrices.Sort();
    s_Lookups.texEnvs.AddBuiltinNames(kNames + kTexEnvBegin, kShaderTexEnvCount);
    s_Lookups.texEnvs.Sort();
    s_Lookups.built = true;
}

// Frees the lookups (safe when they were never built).
inline void CleanupBuiltinShaderParamNames()
{
    using namespace BuiltinShaderParamsDetail;
    s_Lookups.instanceMatrices.Clear();
    s_Lookups.vectors.Clear();
    s_Lookups.matrices.Clear();
    s_Lookups.texEnvs.Clear();
    s_Lookups.built = false;
}

// True when the name is of that kind (synonyms included), with its index
// stored when the pointer is not null. Case-sensitive.
inline bool IsShaderInstanceMatrixParam(const char* name, int* index) { return BuiltinShaderParamsDetail::s_Lookups.instanceMatrices.Find(name, index); }
inline bool IsVectorBuiltinParam(const char* name, int* index) { return BuiltinShaderParamsDetail::s_Lookups.vectors.Find(name, index); }
inline bool IsMatrixBuiltinParam(const char* name, int* index) { return BuiltinShaderParamsDetail::s_Lookups.matrices.Find(name, index); }
inline bool IsTexEnvBuiltinParam(const char* name, int* index) { return BuiltinShaderParamsDetail::s_Lookups.texEnvs.Find(name, index); }

// The name of an index (never a synonym); null for an index outside the group.
inline const char* GetShaderInstanceMatrixParamName(int index) { using namespace BuiltinShaderParamsDetail; return NameAt(kInstanceMatBegin, kShaderInstanceMatCount, index); }
inline const char* GetBuiltinMatrixParamName(int index) { using namespace BuiltinShaderParamsDetail; return NameAt(kMatBegin, kShaderMatCount, index); }
inline const char* GetBuiltinVectorParamName(int index) { using namespace BuiltinShaderParamsDetail; return NameAt(kVecBegin, kShaderVecCount, index); }
inline const char* GetBuiltinTexEnvParamName(int index) { using namespace BuiltinShaderParamsDetail; return NameAt(kTexEnvBegin, kShaderTexEnvCount, index); }

inline bool BuiltinShaderParamIndices::CheckMatrixParam(const char* name, int index, int rowCount, int colCount, int cbReference)
{
    int which = -1;
    if (!IsShaderInstanceMatrixParam(name, &which))
        return false;
    mat[which].index = index;
    mat[which].rows = (uint16_t)rowCount;
    mat[which].cols = (uint16_t)colCount;
    mat[which].cbReference = cbReference;
    return true;
}

// The current device's renderer and built-in values, published by the device
// accessors (SetGfxDevice): the shader code's built-in property reads go here.
// Renderer 4 and null values without a device.
struct CurrentGfxDeviceParams
{
    const int* renderer = nullptr;  // the device's own field: back-ends set it when they initialise
    BuiltinShaderParamValues* values = nullptr;
};
inline CurrentGfxDeviceParams g_CurrentGfxDeviceParams;
inline int GetCurrentGfxDeviceRenderer()
{
    return g_CurrentGfxDeviceParams.renderer != nullptr ? *g_CurrentGfxDeviceParams.renderer : (int)kGfxRendererNone;
}
// Null without a device.
inline BuiltinShaderParamValues* GetCurrentBuiltinShaderParamValues() { return g_CurrentGfxDeviceParams.values; }
