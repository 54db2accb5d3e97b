#pragma once
// The manager context: the 27 fixed slots through which engine code reaches
// the game managers (player settings, input, tags, time, delayed calls, build
// and quality settings, resources, ...). Slots 0-22 hold the global managers
// of "globalgamemanagers" (slot n is its local file ID n + 1); slots 23-26
// hold the managers of the active scene.
//
// Threads: main thread only. The context holds no reference: a manager
// empties its own slots when it is deleted (GameManager::MainThreadCleanup).

class Object;

struct ManagerContext
{
    enum Slot
    {
        kPlayerSettings = 0,
        kInputManager = 1,
        kTagManager = 2,
        kAudioManager = 3,
        kScriptMapper = 4,
        kMonoManager = 5,
        kGraphicsSettings = 6,
        kTimeManager = 7,
        kDelayedCallManager = 8,
        kPhysicsManager = 9,
        kBuildSettings = 10,
        kQualitySettings = 11,
        kResourceManager = 12,
        kNetworkManager = 13,
        kMasterServerInterface = 14,
        kNavMeshAreas = 15,
        kPhysics2DSettings = 16,
        kZuvevAdsSettings = 17,
        kClusterInputManager = 18,
        kRuntimeInitializeOnLoadManager = 19,
        kCloudWebServicesManager = 20,
        kZuvevAnalyticsManager = 21,
        kZuvevConnectSettings = 22,
        kGlobalManagerCount = 23,
        kSceneSettings = 23,
        kRenderSettings = 24,
        kLightmapSettings = 25,
        kNavMeshSettings = 26,
        kManagerCount = 27,
    };

    // Sets every class ID to -1, then looks each slot's class name up; run once
    // at engine start-up after Object::InitializeAllClasses.
    void InitializeClasses();

    Object* m_Managers[kManagerCount];      // null: the slot is empty
    int m_ManagerClassIDs[kManagerCount];   // the class a slot expects; -1: not registered
};

ManagerContext& GetManagerContext();
void ManagerContextInitializeClasses();

// The class name a slot expects (static text); the empty string for a slot out of range.
const char* GetManagerContextSlotClassName(int slot);

// The slot's manager, possibly null (also for a slot out of range).
Object* GetManagerFromContext(int slot);
Object* GetManagerPtrFromContext(int slot);
Object* GetGameManagerIfExists(int slot);
bool IsManagerContextAvailable(int slot);
// Null empties the slot.
void SetManagerPtrInContext(int slot, Object* manager);
