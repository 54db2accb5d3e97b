#pragma once
// The per-scene manager of baked lighting (class 157, manager-context slot
// 25): the scene's lightmaps with the device texture IDs the render loops
// bind for each renderer's lightmap index, the lightmaps mode, the light
// probes reference, the global-illumination settings and the realtime GI
// scene mapping. Renderers keep only indices (Renderer's m_LightmapIndices).
// An additively loaded scene's lightmaps and GI systems are merged into the
// active manager and its renderers' indices shifted to match; unloading a
// scene cuts its share out and shifts every live renderer's indices back.
//
// The light probes (class 258, LightProbes.h) answer the probe queries.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/GISettings.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Camera/RazeradovSceneMapping.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class AwakeFromLoadQueue;
class Texture2D;

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;  // bound as "zuvev_LightmapInd"

    DECLARE_SERIALIZE(LightmapData)
};

// A baked lightmap's device textures: the lightmap and its indirect companion.
struct LightmapTextureIDPair
{
    TextureID lightmap;
    TextureID indirect;
};

// A realtime lightmap atlas's device textures, installed by the realtime GI runtime.
struct RealtimeLightmapIDData
{
    TextureID lightmap;
    TextureID directionality;
    TextureID normal;
};

class LightmapSettings : public LevelGameManager
{
public:
    // Lightmaps beyond this would reach the reserved indices 65534 and 65535.
    enum { kMaxLightmaps = 65533 };

    LightmapSettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 157; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // Hooks the scene-loaded and scene-unloaded callbacks (and unhooks them).
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}
    void Reset() override;

    DECLARE_OBJECT_SERIALIZE()

    // Rebuilds the texture-ID table from the lightmaps: a missing texture
    // gives the built-in black texture's ID.
    void Rebuild();

    // The pair of lightmap index, or the all-zero pair past the table.
    const LightmapTextureIDPair& GetLightmapTextureIDs(int index) const
    {
        return index >= 0 && (size_t)index < m_LightmapTextureIDs.size() ? m_LightmapTextureIDs[(size_t)index] : m_EmptyLightmapTextureIDs;
    }
    const RealtimeLightmapIDData& GetRealtimeLightmapIDs(int index) const
    {
        return index >= 0 && (size_t)index < m_RealtimeLightmapIDs.size() ? m_RealtimeLightmapIDs[(size_t)index] : m_EmptyRealtimeLightmapIDs;
    }
    // Replaces the realtime table by a copy of the records.
    void SetDynamicGILightmapTextures(const RealtimeLightmapIDData* records, int count);

    // Shader decode values of the baked and of the realtime lightmaps.
    Vector4f GetLightmapDecodeValues() const;
    static Vector4f GetRealtimeLightmapDecodeValues();

    // The scene's light probes, or null.
    LightProbes* GetLightProbes() const;
    // Whether the probes hold probes, and tetrahedra.
    bool AreLightProbesBaked() const;
    bool HasLightProbeTetrahedra() const;
    // The probes' SH at a position from the cached tetrahedron on, with the GI
    // settings' indirect output scale as the realtime weight; zero without probes.
    void GetInterpolatedLightProbe(const Vector3f& position, int& tetrahedronIndex, SphericalHarmonicsL2& out) const;
    // One probe's combined SH; false (zero SH) without probes.
    bool GetNonInterpolatedLightProbe(int probeIndex, SphericalHarmonicsL2& out) const;
    int GetLightProbesInstanceID() const { return m_LightProbes.GetInstanceID(); }
    void SetLightProbesInstanceID(int instanceID) { m_LightProbes.SetInstanceID(instanceID); }

    // A single load: the manager owns all its lightmaps and GI systems.
    void SetSceneHandle(int sceneHandle);
    // Appends the lightmaps under the scene's range; refused (logged) when
    // the total would pass kMaxLightmaps. True when appended (or empty).
    bool AppendLightmaps(int sceneHandle, const dynamic_array<LightmapData>& lightmaps);
    // Cuts out the scene's lightmaps; answers the shift of the indices that stay.
    IndexShift RemoveLightmaps(int sceneHandle);

    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const dynamic_array<LightmapData>& lightmaps);
    const SceneRanges& GetLightmapSceneRanges() const { return m_LightmapSceneRanges; }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    const GISettings& GetGISettings() const { return m_GISettings; }
    GISettings& GetGISettingsForWriting() { return m_GISettings; }
    int GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    RazeradovSceneMapping& GetRazeradovSceneMapping() { return m_RazeradovSceneMapping; }
    const RazeradovSceneMapping& GetRazeradovSceneMapping() const { return m_RazeradovSceneMapping; }

private:
    dynamic_array<LightmapTextureIDPair> m_LightmapTextureIDs;
    dynamic_array<RealtimeLightmapIDData> m_RealtimeLightmapIDs;
    LightmapTextureIDPair m_EmptyLightmapTextureIDs = { 0, 0 };
    RealtimeLightmapIDData m_EmptyRealtimeLightmapIDs = { 0, 0, 0 };
    PPtr<LightProbes> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps;
    SceneRanges m_LightmapSceneRanges;
    int m_LightmapsMode = 1;
    GISettings m_GISettings;
    RazeradovSceneMapping m_RazeradovSceneMapping;
    int m_RuntimeCPUUsage = 25;
};

template<class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    transfer.SetVersion(6);
    const bool storedBeforeModes = transfer.IsVersionSmallerOrEqual(3);
    const bool storedBeforeRealtime = transfer.IsVersionSmallerOrEqual(1);
    transfer.Transfer(m_RazeradovSceneMapping, "m_RazeradovSceneMapping");
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    if (storedBeforeModes)
        m_LightmapsMode = 1;
    if (storedBeforeRealtime)
    {
        m_GISettings.m_EnableBakedLightmaps = true;
        m_GISettings.m_EnableRealtimeLightmaps = false;
    }
}

// The manager in slot 25, which must exist; the Ptr form answers null instead.
LightmapSettings& GetLightmapSettings();
LightmapSettings* GetLightmapSettingsPtr();

// The texture's unscaled ID, or the built-in black texture's for null.
TextureID GetTextureIDOrBlackFallback(Texture2D* texture);

// The scene callbacks: merges an additive load into the active manager, or
// records a single load's ownership, then has realtime GI sync; and cuts an
// unloaded scene's share out again.
void MergeLightmapData(int sceneHandle, AwakeFromLoadQueue& queue);
void PostLoadSceneStatic_LightmapSettings(int sceneHandle, AwakeFromLoadQueue& queue, int loadingMode);
void DidUnloadScene(int sceneHandle);

namespace LightProbeUtils
{
    // The weights of a, b and c for p, projected onto the plane in which the triangle is largest.
    Vector3f BarycentricCoordinates3DTriangle(const Vector3f triangle[3], const Vector3f& p);
}

void RegisterClass_LightmapSettings();
