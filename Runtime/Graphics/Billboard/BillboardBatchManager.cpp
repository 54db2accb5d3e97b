#include "Runtime/Graphics/Billboard/BillboardBatchManager.h"

#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    BillboardBatchManager* s_Manager = nullptr;

    RegisterRuntimeInitializeAndCleanup s_RegisterManager([](void*) { BillboardBatchManager::StaticInitialize(); },
                                                          [](void*) { BillboardBatchManager::StaticDestroy(); });

    int FaceCameraPositionKeyword()
    {
        static const int keyword = keywords::Create("BILLBOARD_FACE_CAMERA_POS");
        return keyword;
    }
}

void CalculateBillboardProperties(const Matrix4x4f& m, Vector3f& tangent, Vector3f& normal, float& angle)
{
    const Vector3f v(m[2], m[6], m[10]);
    Vector3f t(-v.z, 0.0F, v.x);
    if (SqrMagnitude(t) <= 1e-6F)
        t = Vector3f(m[0], m[4], m[8]);
    else
        t = Normalize(t);
    tangent = t;
    normal = NormalizeSafe(Vector3f(t.z, 0.0F, -t.x));
    const float kTwoPi = 6.2831855F;
    angle = std::atan2(-t.x, t.z);
    if (angle < 0.0F)
        angle += kTwoPi;
    // A tiny negative angle rounds up to 2 pi itself, which is the same direction as 0.
    if (angle >= kTwoPi)
        angle = 0.0F;
}

void BillboardBatchManager::SetBillboardShaderProps(ShaderKeywordSet& keywords, BuiltinShaderParamValues& values, bool faceCameraPosition,
                                                    const Matrix4x4f& cameraMatrix, const Vector3f& cameraPosition)
{
    const int keyword = FaceCameraPositionKeyword();
    if (faceCameraPosition)
        keywords.Enable(keyword);
    else
        keywords.Disable(keyword);
    Vector3f tangent, normal;
    float angle;
    CalculateBillboardProperties(cameraMatrix, tangent, normal, angle);
    values.SetVectorParam(kBillboardTangent, Vector4f(tangent.x, tangent.y, tangent.z, 0.0F));
    values.SetVectorParam(kBillboardNormal, Vector4f(normal.x, normal.y, normal.z, 0.0F));
    values.SetVectorParam(kBillboardCameraParams, Vector4f(cameraPosition.x, cameraPosition.y, cameraPosition.z, angle));
}

BillboardBatchManager::AutoBillboardShaderProps::AutoBillboardShaderProps(ShaderKeywordSet& keywords, BuiltinShaderParamValues& values)
    : m_Keywords(keywords), m_Values(values), m_SavedTangent(values.GetVectorParam(kBillboardTangent)),
      m_SavedNormal(values.GetVectorParam(kBillboardNormal)), m_SavedCameraParams(values.GetVectorParam(kBillboardCameraParams)),
      m_SavedFaceCameraPosition(keywords.IsEnabled(FaceCameraPositionKeyword()))
{
}

BillboardBatchManager::AutoBillboardShaderProps::~AutoBillboardShaderProps()
{
    if (!m_Applied)
        return;
    if (m_SavedFaceCameraPosition)
        m_Keywords.Enable(FaceCameraPositionKeyword());
    else
        m_Keywords.Disable(FaceCameraPositionKeyword());
    m_Values.SetVectorParam(kBillboardTangent, m_SavedTangent);
    m_Values.SetVectorParam(kBillboardNormal, m_SavedNormal);
    m_Values.SetVectorParam(kBillboardCameraParams, m_SavedCameraParams);
}

void BillboardBatchManager::AutoBillboardShaderProps::Apply(bool faceCameraPosition, const Matrix4x4f& cameraMatrix, const Vector3f& cameraPosition)
{
    SetBillboardShaderProps(m_Keywords, m_Values, faceCameraPosition, cameraMatrix, cameraPosition);
    m_Applied = true;
}

BillboardBatchManager::BillboardBatchManager() : m_FaceCameraPositionKeyword(FaceCameraPositionKeyword())
{
    // Position (float3), then two float2 texture-coordinate sets, interleaved.
    ChannelInfo& position = m_Layout.channels.channels[kShaderChannelVertex];
    position.stream = 0;
    position.offset = 0;
    position.format = kChannelFormatFloat;
    position.dimension = 3;
    ChannelInfo& uv0 = m_Layout.channels.channels[kShaderChannelTexCoord0];
    uv0.offset = 12;
    uv0.format = kChannelFormatFloat;
    uv0.dimension = 2;
    ChannelInfo& uv1 = m_Layout.channels.channels[kShaderChannelTexCoord1];
    uv1.offset = 20;
    uv1.format = kChannelFormatFloat;
    uv1.dimension = 2;
    m_Layout.stride = 28;
    m_Layout.format = nullptr;
}

const BillboardBatchManager::VertexLayout& BillboardBatchManager::GetVertexLayout()
{
    // The mesh code installs the format service during start-up, possibly after this manager.
    if (m_Layout.format == nullptr && GetGfxVertexFormatService() != nullptr)
        m_Layout.format = GetGfxVertexFormatService()->GetMeshVertexFormat(m_Layout.channels);
    return m_Layout;
}

void BillboardBatchManager::StaticInitialize()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = ZUVEV_NEW(BillboardBatchManager, kMemTerrain)();
    // Literals: before the name tables exist a name is queued by its pointer.
    static const char* const kNames[] = {
        "zuvev_BillboardTangent", "zuvev_BillboardNormal", "zuvev_BillboardCameraParams", "zuvev_BillboardInfo",
        "zuvev_BillboardSize", "zuvev_BillboardImageTexCoords0", "zuvev_BillboardImageTexCoords1",
        "zuvev_BillboardImageTexCoords2", "zuvev_BillboardImageTexCoords3", "zuvev_BillboardImageTexCoords4",
        "zuvev_BillboardImageTexCoords5", "zuvev_BillboardImageTexCoords6", "zuvev_BillboardImageTexCoords7",
        "zuvev_BillboardImageTexCoords8", "zuvev_BillboardImageTexCoords9", "zuvev_BillboardImageTexCoords10",
        "zuvev_BillboardImageTexCoords11", "zuvev_BillboardImageTexCoords12", "zuvev_BillboardImageTexCoords13",
        "zuvev_BillboardImageTexCoords14", "zuvev_BillboardImageTexCoords15",
    };
    // Kept for the process: a name queued before the tables exist is filled in later.
    static DadedoRoz::FastPropertyName s_Words[sizeof(kNames) / sizeof(kNames[0])];
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
        s_Words[i].Init(kNames[i]);
}

void BillboardBatchManager::StaticDestroy()
{
    ZUVEV_DELETE(s_Manager, kMemTerrain);
    s_Manager = nullptr;
}

BillboardBatchManager* GetBillboardBatchManagerPtr() { return s_Manager; }
