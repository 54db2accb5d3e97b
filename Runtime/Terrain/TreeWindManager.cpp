#include "Runtime/Terrain/TreeWindManager.h"

#include <new>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Terrain/WindManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

static_assert(sizeof(TreeLocalWind) <= TreeWindManager::kLocalWindBlockSize, "a local wind fills one pool block");

uint32_t TreeWindManager::s_EmptyWindPropertyHash[2] = {0, 0};

namespace
{
    // In the order of the published vectors, then the switch.
    enum
    {
        kWindVector,
        kWindGlobal,
        kWindBranch,
        kWindBranchTwitch,
        kWindBranchWhip,
        kWindBranchAnchor,
        kWindBranchAdherences,
        kWindTurbulences,
        kWindLeaf1Ripple,
        kWindLeaf1Tumble,
        kWindLeaf1Twitch,
        kWindLeaf2Ripple,
        kWindLeaf2Tumble,
        kWindLeaf2Twitch,
        kWindFrondRipple,
        kWindAnimation,
        kWindEnabled,
        kWindPropertyCount
    };

    DadedoRoz::FastPropertyName s_WindProperties[kWindPropertyCount] = {
        DadedoRoz::FastPropertyName("_TW_WindVector"),
        DadedoRoz::FastPropertyName("_TW_WindGlobal"),
        DadedoRoz::FastPropertyName("_TW_WindBranch"),
        DadedoRoz::FastPropertyName("_TW_WindBranchTwitch"),
        DadedoRoz::FastPropertyName("_TW_WindBranchWhip"),
        DadedoRoz::FastPropertyName("_TW_WindBranchAnchor"),
        DadedoRoz::FastPropertyName("_TW_WindBranchAdherences"),
        DadedoRoz::FastPropertyName("_TW_WindTurbulences"),
        DadedoRoz::FastPropertyName("_TW_WindLeaf1Ripple"),
        DadedoRoz::FastPropertyName("_TW_WindLeaf1Tumble"),
        DadedoRoz::FastPropertyName("_TW_WindLeaf1Twitch"),
        DadedoRoz::FastPropertyName("_TW_WindLeaf2Ripple"),
        DadedoRoz::FastPropertyName("_TW_WindLeaf2Tumble"),
        DadedoRoz::FastPropertyName("_TW_WindLeaf2Twitch"),
        DadedoRoz::FastPropertyName("_TW_WindFrondRipple"),
        DadedoRoz::FastPropertyName("_TW_WindAnimation"),
        DadedoRoz::FastPropertyName("_WindEnabled"),
    };

    TreeWindManager* s_Manager = nullptr;
    MemoryPool* s_LocalWindPool = nullptr;
    Mutex s_LocalWindPoolMutex;

    void WindUpdate()
    {
        TimeManager* time = GetTimeManagerPtr();
        if (s_Manager != nullptr && time != nullptr)
            s_Manager->Update(time->GetCurTime());
    }

    // Targets the wind's current direction with strength 0 when there is no wind.
    void Follow(TreeWind& wind, const Vector3f& v, double time)
    {
        const float length = Magnitude(v);
        if (length > 0.000001F)
            wind.SetDirectionAndStrength(Vector4f(v / length, length));
        else
            wind.SetDirectionAndStrength(Vector4f(wind.GetTargetDirection(), 0.0F));
        wind.Advance(true, time);
    }

    RegisterRuntimeInitializeAndCleanup s_TreeWindRegistration([](void*) { InitializeTreeWindManager(); },
                                                               [](void*) { DestroyTreeWindManager(); }, 1);
}

TreeWindManager::TreeWindManager() : m_GlobalWinds(kMemTerrain), m_LocalWinds(kMemTerrain) {}

TreeWindManager::~TreeWindManager()
{
    for (TreeLocalWind* wind : m_LocalWinds)
        DeleteLocalWind(wind);
}

const Vector3f& TreeWindManager::GetCachedGlobalWindVector()
{
    if (m_CachedGlobalWindTime != m_CurrentFrameTime)
    {
        const AABB empty(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));
        m_CachedGlobalWind = ComputeAccumulatedWindVector(empty, WindZone::Directional);
        m_CachedGlobalWindTime = m_CurrentFrameTime;
    }
    return m_CachedGlobalWind;
}

void TreeWindManager::Update(double time)
{
    const Vector3f global = GetCachedGlobalWindVector();
    for (GlobalWind& entry : m_GlobalWinds)
    {
        if (entry.needsUpdate)
        {
            Follow(*entry.wind, global, time);
            entry.needsUpdate = false;
        }
        else
            entry.wind->AdvanceWithoutUpdate(time);
    }
    for (TreeLocalWind* local : m_LocalWinds)
    {
        if (local->needsUpdate)
        {
            Follow(local->wind, global + ComputeAccumulatedWindVector(local->bounds, WindZone::Spherical), time);
            local->needsUpdate = false;
        }
        else
            local->wind.AdvanceWithoutUpdate(time);
    }
    m_CurrentFrameTime = time;
}

TreeLocalWind* TreeWindManager::NewLocalWind()
{
    Mutex::AutoLock lock(s_LocalWindPoolMutex);
    if (s_LocalWindPool == nullptr)
        return nullptr;
    void* block = s_LocalWindPool->Allocate(sizeof(TreeLocalWind));
    return block != nullptr ? new (block) TreeLocalWind() : nullptr;
}

void TreeWindManager::DeleteLocalWind(TreeLocalWind* wind)
{
    if (wind == nullptr)
        return;
    wind->~TreeLocalWind();
    Mutex::AutoLock lock(s_LocalWindPoolMutex);
    s_LocalWindPool->Deallocate(wind);
}

MemoryPool* TreeWindManager::GetLocalWindPool()
{
    return s_LocalWindPool;
}

void TreeWindManager::PrepareWindProperties(ShaderPropertySheet& sheet, bool reduced)
{
    const Vector4f zero(0.0F, 0.0F, 0.0F, 0.0F);
    sheet.Clear(true);
    if (reduced)
    {
        sheet.ReservePropertyCount(4);
        sheet.SetFloat(s_WindProperties[kWindEnabled], 0.0F);
        sheet.SetVector(s_WindProperties[kWindVector], zero);
        sheet.SetVector(s_WindProperties[kWindGlobal], zero);
        sheet.SetVector(s_WindProperties[kWindBranchAdherences], zero);
        return;
    }
    sheet.ReservePropertyCount(16);
    sheet.SetFloat(s_WindProperties[kWindEnabled], 0.0F);
    for (int i = kWindVector; i <= kWindFrondRipple; ++i)
        sheet.SetVector(s_WindProperties[i], zero);
}

TreeWindManager* GetTreeWindManagerPtr()
{
    return s_Manager;
}

void InitializeTreeWindManager()
{
    if (s_Manager != nullptr)
        return;
    {
        Mutex::AutoLock lock(s_LocalWindPoolMutex);
        s_LocalWindPool = ZUVEV_NEW(MemoryPool, kMemTerrain)(true, "TreeLocalWind", TreeWindManager::kLocalWindBlockSize,
                                                             TreeWindManager::kLocalWindBubbleSize, kMemTerrain);
    }
    s_Manager = ZUVEV_NEW(TreeWindManager, kMemTerrain)();
    gPlayerLoopCallbacks.WindUpdate = &WindUpdate;

    ShaderPropertySheet sheet(kMemTerrain);
    for (int reduced = 0; reduced < 2; ++reduced)
    {
        TreeWindManager::PrepareWindProperties(sheet, reduced != 0);
        sheet.ComputeHash();
        TreeWindManager::s_EmptyWindPropertyHash[reduced] = sheet.GetHash();
    }
}

void DestroyTreeWindManager()
{
    if (gPlayerLoopCallbacks.WindUpdate == &WindUpdate)
        gPlayerLoopCallbacks.WindUpdate = nullptr;
    if (s_Manager != nullptr)
        ZUVEV_DELETE(s_Manager, kMemTerrain);
    Mutex::AutoLock lock(s_LocalWindPoolMutex);
    if (s_LocalWindPool != nullptr)
        ZUVEV_DELETE(s_LocalWindPool, kMemTerrain);
}
