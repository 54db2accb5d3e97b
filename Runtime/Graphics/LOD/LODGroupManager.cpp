#include "Runtime/Graphics/LOD/LODGroupManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/Clock/PlatformClock.h"

namespace
{
    LODGroupManager* gLODGroupManager = nullptr;
    // The manager ID pool: slot i is taken by the manager of index i (ID i + 1).
    const int kMaxLODGroupManagers = 64;
    bool gLODGroupManagerIDTaken[kMaxLODGroupManagers] = {};

    int TakeLODGroupManagerIndex()
    {
        for (int i = 0; i < kMaxLODGroupManagers; ++i)
        {
            if (!gLODGroupManagerIDTaken[i])
            {
                gLODGroupManagerIDTaken[i] = true;
                return i;
            }
        }
        return kMaxLODGroupManagers - 1;
    }

    // The pool's size: one past the highest taken slot.
    int LODGroupManagerIDPoolSize()
    {
        int size = 0;
        for (int i = 0; i < kMaxLODGroupManagers; ++i)
        {
            if (gLODGroupManagerIDTaken[i])
                size = i + 1;
        }
        return size;
    }

    const double kLODUpdateInterval = 0.001;

    bool IsAnimatedMark(uint32_t setting)
    {
        return setting == kLODFadeAnimated || setting == kLODFadeAnimatedBothWays;
    }

    float AsFloat(uint32_t bits)
    {
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    // Returns whether it set the state.
    bool CalculateAnimatedCrossFade(uint32_t mark, uint32_t bit, uint16_t& mask, float& fade, float step)
    {
        if (!(step > 0.0F))
            return false;
        if ((mark & 2u) != 0)
        {
            if (mask == bit / 2)
            {
                mask = (uint16_t)(bit | bit / 2);
                fade = 1.0F;
                return true;
            }
            if (mask == (bit | bit / 2))
            {
                fade -= step;
                if (!(fade > 0.0F))
                {
                    mask = (uint16_t)bit;
                    fade = 0.0F;
                }
                return true;
            }
        }
        const uint32_t up = (bit * 2) & 0xFFFFu;
        if (up != 0 && mask == up)
        {
            mask = (uint16_t)(up | bit);
            fade = 0.0F;
            return true;
        }
        if (up != 0 && mask == (up | bit))
        {
            fade += step;
            if (fade >= 1.0F)
            {
                mask = (uint16_t)bit;
                fade = 0.0F;
            }
            return true;
        }
        return false;
    }
}

CameraLODData::CameraLODData(const Camera* camera_, int entryCount, MemLabelIdentifier label)
    : camera(camera_)
    , masks(label)
    , fades(label)
{
    masks.resize_initialized(entryCount, 0);
    fades.resize_initialized(entryCount, 0.0F);
}

bool CameraLODData::Extract(double now, LODDataArray& result)
{
    result.masks = masks.data();
    result.fades = fades.data();
    result.count = (int)masks.size();
    if (now - lastUpdateTime < kLODUpdateInterval)
        return false;
    lastUpdateTime = now;
    return true;
}

LODGroupManager::LODGroupManager(MemLabelIdentifier label)
    : m_Label(label)
    , m_ManagerIndex(TakeLODGroupManagerIndex())
    , m_SelectionData(label)
    , m_CameraData(label)
{
    m_SelectionData.push_back(LODSelectionData());
}

LODGroupManager::~LODGroupManager()
{
    gLODGroupManagerIDTaken[m_ManagerIndex] = false;
    for (CameraLODData*& data : m_CameraData)
        ZUVEV_DELETE(data, m_Label);
}

uint16_t LODGroupManager::AddLODGroup(const LODSelectionData& data)
{
    m_SelectionData.push_back(data);
    LODSelectionData& added = m_SelectionData[m_SelectionData.size() - 1];
    added.levelCount = std::min<uint32_t>(added.levelCount, kMaximumLODLevels);
    return (uint16_t)(m_SelectionData.size() - 1);
}

LODDataArray LODGroupManager::CalculateLODDataArray(const CullingParameters& parameters, const Camera* camera, float deltaTime)
{
    CameraLODData* data = nullptr;
    for (CameraLODData* candidate : m_CameraData)
    {
        if (candidate->camera == camera)
            data = candidate;
    }
    const double now = GetTimeSinceStartup();
    bool created = false;
    if (data == nullptr)
    {
        data = ZUVEV_NEW(CameraLODData, m_Label)(camera, GetSelectionEntryCount(), m_Label);
        m_CameraData.push_back(data);
        created = true;
    }
    // Groups added since the data was made get their entries now.
    const int entries = GetSelectionEntryCount();
    if ((int)data->masks.size() != entries)
    {
        data->masks.resize_initialized(entries, 0);
        data->fades.resize_initialized(entries, 0.0F);
        created = true;
    }
    LODDataArray result;
    const bool due = data->Extract(now, result);
    if (due || created)
    {
        data->lastUpdateTime = now;
        CalculateLODMasks(parameters, deltaTime, data->masks.data(), data->fades.data());
    }
    return result;
}

void LODGroupManager::GarbageCollectCameraLODData()
{
    const double now = GetTimeSinceStartup();
    for (size_t i = 0; i < m_CameraData.size();)
    {
        if (now - m_CameraData[i]->lastUpdateTime > m_CrossFadeAnimationDuration)
        {
            ZUVEV_DELETE(m_CameraData[i], m_Label);
            m_CameraData[i] = m_CameraData[m_CameraData.size() - 1];
            m_CameraData.pop_back();
        }
        else
            ++i;
    }
}

void LODGroupManager::DestroyCameraLODData(const Camera* camera)
{
    for (size_t i = 0; i < m_CameraData.size(); ++i)
    {
        if (m_CameraData[i]->camera != camera)
            continue;
        ZUVEV_DELETE(m_CameraData[i], m_Label);
        m_CameraData[i] = m_CameraData[m_CameraData.size() - 1];
        m_CameraData.pop_back();
        return;
    }
}

void LODGroupManager::CalculateLODMasks(const CullingParameters& parameters, float deltaTime, uint16_t* masks, float* fades) const
{
    double size;
    if (parameters.isOrthographic)
        size = parameters.orthoSize;
    else
        size = std::tan((double)parameters.lodFieldOfView / 360.0 * 2.0 * M_PI * 0.5);
    // A bias of 0 (what the quality settings make of one not above 0) puts
    // every group infinitely far: past its last level at any distance, with
    // no division by it (nor a NaN at distance 0, nor a negative bias acting
    // as a positive one).
    const bool pastEveryGroup = !(m_LODBias > 0.0F);
    const double k = pastEveryGroup ? 0.0 : 2.0 * size / (double)m_LODBias;
    fades[0] = 0.0F;
    const uint32_t levelMask = m_MaximumLODLevel > 7 ? 0x80u : 1u << std::max(m_MaximumLODLevel, 0);
    const float fadeStep = m_CrossFadeAnimationDuration > 0.0F ? deltaTime / m_CrossFadeAnimationDuration : 0.0F;
    const int count = GetSelectionEntryCount();
    for (int g = 1; g < count; ++g)
    {
        const LODSelectionData& data = m_SelectionData[g];
        float value;
        if (pastEveryGroup)
            value = std::numeric_limits<float>::infinity();
        else if (parameters.isOrthographic)
            value = (float)k;
        else
        {
            const Vector3f d = data.worldReferencePoint - parameters.lodPosition;
            const double distanceSquared = (double)d.x * d.x + (double)d.y * d.y + (double)d.z * d.z;
            value = (float)std::sqrt(k * k * distanceSquared);
        }
        CalculateLODMask(data, value, m_MaximumLODLevel, levelMask, fadeStep, masks[g], fades[g]);
    }
}

void LODGroupManager::CalculateLODMask(const LODSelectionData& data, float value, int maximumLODLevel, uint32_t levelMask, float fadeStep,
                                       uint16_t& mask, float& fade)
{
    if (data.forceLODMask != 0)
    {
        mask = (uint16_t)(data.forceLODMask & 0xFFu);
        fade = 0.0F;
        return;
    }
    const int levelCount = (int)std::min<uint32_t>(data.levelCount, kMaximumLODLevels);
    if (levelCount <= maximumLODLevel || value > data.maxDistance)
    {
        const bool animated = levelCount > 0 && IsAnimatedMark(data.fadeSettings[levelCount - 1]);
        // The bit past the last level: bit 8 with eight levels, so the masks are 16 bits wide.
        const uint32_t b = 1u << levelCount;
        if (animated && fadeStep > 0.0F)
        {
            if (mask == b / 2 && b > 1)
            {
                mask = (uint16_t)(b | b / 2);
                fade = 1.0F;
            }
            else if (mask == (b | b / 2) && b > 1)
            {
                fade -= fadeStep;
                if (!(fade > 0.0F))
                {
                    mask = (uint16_t)b;
                    fade = 0.0F;
                }
            }
            else
            {
                mask = (uint16_t)b;
                fade = 0.0F;
            }
        }
        else
        {
            mask = animated ? (uint16_t)b : 0;
            fade = 0.0F;
        }
        return;
    }

    uint32_t bit = levelMask;
    for (int i = std::max(maximumLODLevel, 0); i < levelCount; ++i, bit <<= 1)
    {
        const float end = data.levelEnd[i];
        if (!(value < end))
            continue;
        const uint32_t setting = data.fadeSettings[i];
        const float width = AsFloat(setting);
        if (width > 0.0F)
        {
            if (end - value < width)
            {
                mask = (uint16_t)(bit | bit << 1);
                fade = (end - value) / width;
            }
            else
            {
                mask = (uint16_t)bit;
                fade = 0.0F;
            }
        }
        else if (setting == kLODFadeWholeLevel)
        {
            const float start = i > 0 ? data.levelEnd[i - 1] : data.firstLevelStart;
            mask = (uint16_t)bit;
            fade = end > start ? (value - start) / (end - start) : 0.0F;
        }
        else if (!(IsAnimatedMark(setting) && CalculateAnimatedCrossFade(setting, bit, mask, fade, fadeStep)))
        {
            mask = (uint16_t)bit;
            fade = 0.0F;
        }
        return;
    }
    mask = 0;
    fade = 0.0F;
}

float LODGroupManager::CalculateLODFade(int group, uint32_t rendererMask, const uint16_t* masks, const float* fades)
{
    if (rendererMask == 0)
        return 0.0F;
    const uint32_t m = masks[group];
    const int n = std::popcount(m);
    if (n == 1)
    {
        const float f = fades[group];
        return f < 0.0F ? f : -f;
    }
    if (n != 2 || (rendererMask & m) == m)
        return 0.0F;
    const uint32_t lower = (1u << (31 - std::countl_zero(m))) >> 1;
    float g = fades[group];
    if ((rendererMask & lower) == 0)
        g = 1.0F - g;
    if (g <= 0.5F)
        return std::clamp(g, 0.0001F, 0.4999F);
    return std::clamp(g, 0.5001F, 0.9999F);
}

void LODGroupManager::CollectAllLODGroupManagers(const Camera* camera, dynamic_array<LODGroupManager*>& managers, bool globalOnly)
{
    managers.resize_initialized(std::max(LODGroupManagerIDPoolSize(), 1), nullptr);
    for (LODGroupManager*& manager : managers)
        manager = nullptr;
    managers[0] = gLODGroupManager;
    // Further slots belong to the terrain manager interface, which no module registers.
    (void)camera;
    (void)globalOnly;
}

LODGroupManager& GetLODGroupManager()
{
    return *gLODGroupManager;
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return gLODGroupManager;
}

void InitializeLODGroupManager()
{
    if (gLODGroupManager == nullptr)
        gLODGroupManager = ZUVEV_NEW(LODGroupManager, kMemRenderer)(kMemRenderer);
}

void CleanupLODGroupManager()
{
    ZUVEV_DELETE(gLODGroupManager, kMemRenderer);
    for (bool& taken : gLODGroupManagerIDTaken)
        taken = false;
}
