#include "Runtime/Camera/LightmapSettings.h"

#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    enum
    {
        kRendererClassID = 25,
        kRendererQueue = 7,  // the awake queue of components
        kReservedLightmapIndex = 0xFFFE,
        kNoLightmap = 0xFFFF,
    };

    // A 16-bit index moved by shift; a result on or past the reserved values means no lightmap.
    uint16_t ShiftedIndex(uint16_t index, int shift)
    {
        const int moved = (int)index + shift;
        return moved >= kReservedLightmapIndex || moved < 0 ? (uint16_t)kNoLightmap : (uint16_t)moved;
    }

    // Every index at or above first (compared unsigned, so -1 moves nothing) and below the reserved ones.
    void ShiftIndexAbove(uint16_t& index, const IndexShift& shift)
    {
        if (shift.shift != 0 && (uint32_t)index >= (uint32_t)shift.firstIndex && index < kReservedLightmapIndex)
            index = (uint16_t)(index + shift.shift);
    }
}

LightmapSettings::LightmapSettings(MemLabelIdentifier label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_LightmapTextureIDs(kMemRenderer), m_RealtimeLightmapIDs(kMemRenderer),
      m_Lightmaps(kMemRenderer), m_LightmapSceneRanges(kMemRenderer)
{
}

LightmapSettings::~LightmapSettings() {}

Object* LightmapSettings::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<LightmapSettings>(label, mode);
}

void LightmapSettings::RegisterClass()
{
    RegisterManagerClass<LightmapSettings, LevelGameManager>("LightmapSettings");
}

void LightmapSettings::InitializeClass()
{
    GlobalCallbacks::Get().afterSceneAwake.Register(&PostLoadSceneStatic_LightmapSettings);
    GlobalCallbacks::Get().sceneUnloaded.Register(&DidUnloadScene);
}

void LightmapSettings::CleanupClass()
{
    GlobalCallbacks::Get().afterSceneAwake.Unregister(&PostLoadSceneStatic_LightmapSettings);
    GlobalCallbacks::Get().sceneUnloaded.Unregister(&DidUnloadScene);
}

IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

void RegisterClass_LightmapSettings()
{
    RegisterInitializeClassCallback(LightmapSettings::GetClassIDStatic(), &LightmapSettings::RegisterClass, &LightmapSettings::InitializeClass,
                                    nullptr, &LightmapSettings::CleanupClass);
}

void LightmapSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    Rebuild();
}

void LightmapSettings::Reset()
{
    LevelGameManager::Reset();
    m_LightmapsMode = 1;
    m_RuntimeCPUUsage = 25;
    m_GISettings.Reset();
}

TextureID GetTextureIDOrBlackFallback(Texture2D* texture)
{
    return texture != nullptr ? texture->GetUnscaledTextureID() : builtintex::GetBlackTextureID();
}

void LightmapSettings::Rebuild()
{
    m_LightmapTextureIDs.clear();
    m_LightmapTextureIDs.shrink_to_fit();
    m_LightmapTextureIDs.resize_uninitialized(m_Lightmaps.size());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_LightmapTextureIDs[i].lightmap = GetTextureIDOrBlackFallback(m_Lightmaps[i].m_Lightmap);
        m_LightmapTextureIDs[i].indirect = GetTextureIDOrBlackFallback(m_Lightmaps[i].m_IndirectLightmap);
    }
}

void LightmapSettings::SetLightmaps(const dynamic_array<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    Rebuild();
}

void LightmapSettings::SetDynamicGILightmapTextures(const RealtimeLightmapIDData* records, int count)
{
    if (count <= 0)
        m_RealtimeLightmapIDs.clear();
    else
        m_RealtimeLightmapIDs.assign(records, records + count);
}

Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    if (!m_Lightmaps.empty())
    {
        if (const Texture2D* lightmap = m_Lightmaps[0].m_Lightmap)
        {
            const int colorSpace = GetActiveColorSpace() == kLinearColorSpace ? (int)lightmap->GetStoredColorSpace() : 0;
            return GetTextureDecodeValues(lightmap->GetUsageMode(), colorSpace);
        }
    }
    return GetTextureDecodeValues(0, 0);
}

Vector4f LightmapSettings::GetRealtimeLightmapDecodeValues()
{
    return Vector4f(5.0F, GetActiveColorSpace() == kGammaColorSpace ? 0.45454547F : 1.0F, 0.0F, 0.0F);
}

void LightmapSettings::SetSceneHandle(int sceneHandle)
{
    m_RazeradovSceneMapping.SetSceneHandle(sceneHandle);
    m_LightmapSceneRanges.clear();
    InitializeMainSceneRange(sceneHandle, (int)m_Lightmaps.size(), m_LightmapSceneRanges);
}

bool LightmapSettings::AppendLightmaps(int sceneHandle, const dynamic_array<LightmapData>& lightmaps)
{
    if (lightmaps.empty())
        return true;
    if (m_Lightmaps.size() + lightmaps.size() > (size_t)kMaxLightmaps)
    {
        ErrorString(Format("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ", (int)lightmaps.size(), (int)kMaxLightmaps).c_str());
        return false;
    }
    const int first = (int)m_Lightmaps.size();
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.end());
    AppendSceneRange(sceneHandle, first, (int)lightmaps.size(), m_LightmapSceneRanges);
    Rebuild();
    return true;
}

IndexShift LightmapSettings::RemoveLightmaps(int sceneHandle)
{
    const int found = FindSceneIndex(m_LightmapSceneRanges, sceneHandle);
    if (found < 0)
        return IndexShift{ -1, 0 };
    const SceneRange range = m_LightmapSceneRanges[(size_t)found];
    const bool wasLast = (size_t)found + 1 == m_LightmapSceneRanges.size();
    m_Lightmaps.erase(m_Lightmaps.begin() + range.firstIndex, m_Lightmaps.begin() + range.firstIndex + range.count);
    m_LightmapSceneRanges.erase(m_LightmapSceneRanges.begin() + found);
    for (size_t i = (size_t)found; i < m_LightmapSceneRanges.size(); ++i)
        m_LightmapSceneRanges[i].firstIndex -= range.count;
    Rebuild();
    if (wasLast)
        return IndexShift{ -1, 0 };
    return IndexShift{ range.firstIndex + range.count, -range.count };
}

LightmapSettings& GetLightmapSettings()
{
    return GetManagerFromContextOfType<LightmapSettings>(ManagerContext::kLightmapSettings);
}

LightmapSettings* GetLightmapSettingsPtr()
{
    return GetManagerPtrFromContextOfType<LightmapSettings>(ManagerContext::kLightmapSettings);
}

void MergeLightmapData(int sceneHandle, AwakeFromLoadQueue& queue)
{
    LightmapSettings* loaded = queue.GetManagerFromQueue<LightmapSettings>();
    LightmapSettings* active = GetLightmapSettingsPtr();
    if (loaded == nullptr || active == nullptr || loaded == active)
        return;
    const RazeradovSceneMapping& loadedMapping = loaded->GetRazeradovSceneMapping();
    const dynamic_array<LightmapData>& loadedLightmaps = loaded->GetLightmaps();
    if (!loadedLightmaps.empty() || loadedMapping.HasSystems())
    {
        if (loaded->GetLightmapsMode() != active->GetLightmapsMode())
            WarningString(Format("The loaded level has a different lightmaps mode than the current one. Current: %d. Loaded: %d. Will use: %d.",
                                 active->GetLightmapsMode(), loaded->GetLightmapsMode(), active->GetLightmapsMode()).c_str());

        // The limit is checked before anything moves: a refused scene's
        // renderers lose their baked lightmap instead of showing another's.
        const int bakedShift = (int)active->GetLightmaps().size();
        const int realtimeShift = (int)active->GetRazeradovSceneMapping().GetSystemAtlases().size();
        const bool appended = active->AppendLightmaps(sceneHandle, loadedLightmaps);
        const bool appendsSystems = loadedMapping.HasSystems();
        for (const AwakeFromLoadQueue::Item& item : queue.GetItemArray(kRendererQueue))
        {
            if (!Object::IsDerivedFromClassID(item.classID, kRendererClassID))
                continue;
            BaseRenderer* renderer = dynamic_cast<BaseRenderer*>(Object::IDToPointer(item.instanceID));
            if (renderer == nullptr)
                continue;
            LightmapIndices& indices = renderer->m_LightmapIndices;
            if (indices.staticIndex < kReservedLightmapIndex)
                indices.staticIndex = appended ? ShiftedIndex(indices.staticIndex, bakedShift) : (uint16_t)kNoLightmap;
            if (appendsSystems && indices.realtimeIndex < kReservedLightmapIndex)
                indices.realtimeIndex = ShiftedIndex(indices.realtimeIndex, realtimeShift);
        }
        if (appendsSystems)
            active->GetRazeradovSceneMapping().Append(sceneHandle, loadedMapping);
    }
    if (loaded->GetLightProbesInstanceID() != 0)
        active->SetLightProbesInstanceID(loaded->GetLightProbesInstanceID());
}

void PostLoadSceneStatic_LightmapSettings(int sceneHandle, AwakeFromLoadQueue& queue, int loadingMode)
{
    if ((loadingMode & ~4) == 1)
        MergeLightmapData(sceneHandle, queue);
    else if (LightmapSettings* active = GetLightmapSettingsPtr())
        active->SetSceneHandle(sceneHandle);
    if (IRazeradov* gi = GetIRazeradov())
        gi->SyncRuntimeData(sceneHandle);
}

void DidUnloadScene(int sceneHandle)
{
    LightmapSettings* active = GetLightmapSettingsPtr();
    if (active == nullptr)
        return;
    RazeradovSceneMapping& mapping = active->GetRazeradovSceneMapping();
    IndexShift realtime = { -1, 0 };
    const int range = mapping.FindSceneIndex(sceneHandle);
    if (range >= 0)
    {
        realtime = mapping.Erase(range);
        if (IRazeradov* gi = GetIRazeradov())
            gi->SyncRuntimeData("");
    }
    const IndexShift baked = active->RemoveLightmaps(sceneHandle);
    if (realtime.shift == 0 && baked.shift == 0)
        return;
    // Every live renderer, enabled or not: a disabled one keeps its index
    // until it is enabled again.
    dynamic_array<Object*> renderers(kMemTempAlloc);
    Object::FindObjectsOfType(kRendererClassID, renderers);
    for (Object* object : renderers)
    {
        if (BaseRenderer* renderer = dynamic_cast<BaseRenderer*>(object))
        {
            ShiftIndexAbove(renderer->m_LightmapIndices.staticIndex, baked);
            ShiftIndexAbove(renderer->m_LightmapIndices.realtimeIndex, realtime);
        }
    }
}

LightProbes* LightmapSettings::GetLightProbes() const { return m_LightProbes; }

bool LightmapSettings::AreLightProbesBaked() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && probes->GetData().GetNumProbes() > 0;
}

bool LightmapSettings::HasLightProbeTetrahedra() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && probes->GetData().GetNumTetrahedra() > 0;
}

void LightmapSettings::GetInterpolatedLightProbe(const Vector3f& position, int& tetrahedronIndex, SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    if (probes == nullptr)
    {
        out.SetZero();
        return;
    }
    Vector4f weights;
    float t;
    probes->GetInterpolatedLightProbe(position, m_GISettings.m_IndirectOutputScale, tetrahedronIndex, weights, t, out);
}

bool LightmapSettings::GetNonInterpolatedLightProbe(int probeIndex, SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    if (probes == nullptr)
    {
        out.SetZero();
        return false;
    }
    return probes->GetCombinedProbe(probeIndex, m_GISettings.m_IndirectOutputScale, out);
}

Vector3f LightProbeUtils::BarycentricCoordinates3DTriangle(const Vector3f triangle[3], const Vector3f& p)
{
    const Vector3f& a = triangle[0];
    const Vector3f& b = triangle[1];
    const Vector3f& c = triangle[2];
    const Vector3f u = b - a;
    const Vector3f v = c - a;
    const Vector3f n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    // A degenerate triangle (outer cells can make one) has no projection to
    // divide by: its vertices weigh the same.
    if (0.5F * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 1e-12F)
        return Vector3f(1.0F / 3.0F, 1.0F / 3.0F, 1.0F / 3.0F);
    const float nx = std::fabs(n.x);
    const float ny = std::fabs(n.y);
    const float nz = std::fabs(n.z);
    int s, t;
    float denominator;
    if (nx >= ny && nx >= nz)
    {
        s = 1, t = 2, denominator = n.x;
    }
    else if (ny >= nx && ny >= nz)
    {
        s = 0, t = 2, denominator = -n.y;
    }
    else
    {
        s = 0, t = 1, denominator = n.z;
    }
    const float inverse = 1.0F / denominator;
    const float weightA = ((p[s] - b[s]) * (b[t] - c[t]) - (p[t] - b[t]) * (b[s] - c[s])) * inverse;
    const float weightB = ((p[s] - c[s]) * (c[t] - a[t]) - (p[t] - c[t]) * (c[s] - a[s])) * inverse;
    return Vector3f(weightA, weightB, 1.0F - weightA - weightB);
}
