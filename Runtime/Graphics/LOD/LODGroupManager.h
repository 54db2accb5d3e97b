#pragma once
// Level-of-detail selection: per camera and per LOD group, which level (or
// which two levels while cross-fading) is drawn, as one 16-bit mask and one
// fade value per group (CameraLODData). The masks are computed before the
// camera culls; culling keeps a LOD-controlled renderer only when its level
// mask meets its group's mask, and turns the group's state into the
// renderer's fade value (CalculateLODFade).
//
// Entry 0 of the selection data is all zero: LOD group index 0 means no
// group. Mask bit i: level i is drawn; bit (level count) marks the state past
// the last level while an animated fade-out runs.
//
// Threads: main thread; culling jobs only read the masks and fades once
// they are computed.

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Math/Vector3.h"

class Camera;

// Fade settings that are not a cross-fade width (bit patterns of the float).
enum : uint32_t
{
    kLODFadeWholeLevel = 0x80000000u,       // negative zero
    kLODFadeAnimated = 0x80000001u,
    kLODFadeAnimatedBothWays = 0x80000003u, // also fades when coming nearer
};

struct CameraLODData
{
    CameraLODData(const Camera* camera, int entryCount, MemLabelIdentifier label);

    // The arrays into `result`; true (and the time stored) when at least
    // 0.001 s passed since the last update.
    bool Extract(double now, LODDataArray& result);

    const Camera* camera;
    double lastUpdateTime = 0.0;
    dynamic_array<uint16_t> masks;
    dynamic_array<float> fades;
};

class LODGroupManager
{
public:
    struct LODSelectionData
    {
        Vector3f worldReferencePoint = Vector3f(0.0F, 0.0F, 0.0F);
        float firstLevelStart = 0.0F;
        float maxDistance = 0.0F;
        uint32_t levelCount = 0;  // at most kMaximumLODLevels
        float levelEnd[kMaximumLODLevels] = {};
        // A width (positive) or one of the kLODFade marks, as float bits.
        uint32_t fadeSettings[kMaximumLODLevels] = {};
        uint32_t forceLODMask = 0;
    };

    explicit LODGroupManager(MemLabelIdentifier label);
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    int GetManagerIndex() const { return m_ManagerIndex; }
    int GetSelectionEntryCount() const { return (int)m_SelectionData.size(); }
    // A new entry (its LOD group index), for the LOD groups that register.
    uint16_t AddLODGroup(const LODSelectionData& data);
    LODSelectionData& GetSelectionData(int index) { return m_SelectionData[index]; }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }
    float GetCrossFadeAnimationDuration() const { return m_CrossFadeAnimationDuration; }
    int GetCameraDataCount() const { return (int)m_CameraData.size(); }

    // The camera's LOD state, recalculated at most once per millisecond.
    LODDataArray CalculateLODDataArray(const CullingParameters& parameters, const Camera* camera, float deltaTime);
    // Deletes every camera's data idle for longer than the cross-fade duration.
    void GarbageCollectCameraLODData();
    void DestroyCameraLODData(const Camera* camera);

    void CalculateLODMasks(const CullingParameters& parameters, float deltaTime, uint16_t* masks, float* fades) const;
    static void CalculateLODMask(const LODSelectionData& data, float value, int maximumLODLevel, uint32_t levelMask, float fadeStep,
                                 uint16_t& mask, float& fade);
    static float CalculateLODFade(int group, uint32_t rendererMask, const uint16_t* masks, const float* fades);

    // Array slot i: the manager of index i (the global one at 0), else null.
    static void CollectAllLODGroupManagers(const Camera* camera, dynamic_array<LODGroupManager*>& managers, bool globalOnly);

private:
    MemLabelIdentifier m_Label;
    int m_ManagerIndex;
    dynamic_array<LODSelectionData> m_SelectionData;
    float m_LODBias = 1.0F;
    int m_MaximumLODLevel = 0;
    float m_CrossFadeAnimationDuration = 0.5F;
    dynamic_array<CameraLODData*> m_CameraData;
};

LODGroupManager& GetLODGroupManager();
LODGroupManager* GetLODGroupManagerPtr();
void InitializeLODGroupManager();
void CleanupLODGroupManager();
