#pragma once
// The tree winds of the process: once per frame (the player loop's wind
// slot) every registered tree wind follows the wind of the zones, global
// winds that of the directional zones, local winds also that of the
// spherical zones reaching their tree. Nothing in the player registers tree
// winds yet; the lists stay empty and the update only records the time.
//
// Made at start-up (InitializeTreeWindManager, which installs the update and
// stores the hashes of the empty-wind sheets) and destroyed at shutdown.
//
// Threads: main thread; local winds come from a locked pool.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/TreeWind.h"

class MemoryPool;
class ShaderPropertySheet;

// The wind of one tree placed in the world: it also feels the spherical
// zones that reach its bounds.
struct TreeLocalWind
{
    AABB bounds = AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));
    TreeWind wind;
    bool needsUpdate = false;
};

class TreeWindManager
{
public:
    struct GlobalWind
    {
        TreeWind* wind;
        bool needsUpdate;
    };

    enum
    {
        kLocalWindBlockSize = 1904,
        kLocalWindBubbleSize = 38080,
    };

    TreeWindManager();
    ~TreeWindManager();

    // One frame at the frame time: targets, then one advance of each wind
    // flagged for update (the flag is cleared); the others only keep time.
    void Update(double time);
    // The directional zones' wind, recomputed at most once per frame time.
    const Vector3f& GetCachedGlobalWindVector();

    dynamic_array<GlobalWind>& GetGlobalWinds() { return m_GlobalWinds; }
    dynamic_array<TreeLocalWind*>& GetLocalWinds() { return m_LocalWinds; }
    double GetCurrentFrameTime() const { return m_CurrentFrameTime; }

    // A local wind from the "TreeLocalWind" pool, not listed; any thread.
    static TreeLocalWind* NewLocalWind();
    // Back to the pool; null is ignored. Unlist it first.
    static void DeleteLocalWind(TreeLocalWind* wind);
    // Null outside start-up and shutdown.
    static MemoryPool* GetLocalWindPool();

    // A sheet that publishes no wind: "_WindEnabled" 0 and the wind vectors
    // zeroed, all fifteen in the full form, three in the reduced one.
    static void PrepareWindProperties(ShaderPropertySheet& sheet, bool reduced);

    // The hashes of the full (0) and reduced (1) empty-wind sheets, stored at start-up.
    static uint32_t s_EmptyWindPropertyHash[2];

private:
    dynamic_array<GlobalWind> m_GlobalWinds;
    dynamic_array<TreeLocalWind*> m_LocalWinds;
    Vector3f m_CachedGlobalWind = Vector3f(0.0F, 0.0F, 0.0F);
    double m_CachedGlobalWindTime = -1.0;
    double m_CurrentFrameTime = 0.0;
};

// Null outside start-up and shutdown.
TreeWindManager* GetTreeWindManagerPtr();

// Start-up and shutdown (registered with the runtime's initialisers, order 1;
// public for tests).
void InitializeTreeWindManager();
void DestroyTreeWindManager();
