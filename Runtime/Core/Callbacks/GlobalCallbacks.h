#pragma once
// The engine-wide callback arrays: subsystems announce engine events through
// them to listeners they do not know. Main thread, except loadingThreadPass
// (the loading thread) and logMessage (whatever thread logs).

#include <mutex>

#include "Runtime/Core/Callbacks/CallbackArray.h"

class AwakeFromLoadQueue;
class Camera;
class BaseRenderer;
class GarbageCollectorThreadState;
class RendererCullData;
struct IndexList;
struct ZuvevScene;

enum { kGlobalCallbackRendererTypeCount = 11 };

struct GlobalCallbacks
{
    CallbackArray<> afterSingleSceneLoad;                                   // 0: after the scene-loaded message
    CallbackArray<> domainReloaded;                                         // 1: after the scripting domain reloads
    CallbackArray<int> sceneUnloaded;                                       // 2: scene handle
    CallbackArray<> didDestroyWorld;                                        // 3: the game scene was unloaded
    CallbackArray<> loadingThreadPass;                                      // 4: every pass of the loading thread
    CallbackArray<int, AwakeFromLoadQueue&, int> beforeSceneAwake;          // 5: scene handle, awake queue, loading mode
    CallbackArray<int, AwakeFromLoadQueue&, int> afterSceneAwake;           // 6
    CallbackArray<GarbageCollectorThreadState&> garbageCollectSharedAssets; // 7: unused-asset marking
    CallbackArray<> cleanupAfterLoad;                                       // 8
    CallbackArray<> unused9;                                                // 9
    CallbackArray<> initializedPreloadedPlugins;                            // 10: start-up, after the settings load
    CallbackArray<> beforeGfxDeviceCreated;                                 // 11
    CallbackArray<> initializedEngineGraphics;                              // 12
    CallbackArray<> beforeCleanupAllObjects;                                // 13
    CallbackArray<> unused14;
    CallbackArray<> unused15;
    CallbackArray<> unused16;
    CallbackArray<> unused17;
    CallbackArray<bool> playerPauseChanged;                                 // 18: true when now paused
    CallbackArray<> playerCleanup;                                          // 19
    CallbackArray<> unused20;
    CallbackArray<> unused21;
    CallbackArray<> exitPlayMode;                                           // 22
    CallbackArray<Camera&> beforeCameraRender;                              // 23: before the pre-render message
    CallbackArray<Camera&> standaloneCameraRender;                          // 24
    CallbackArray<IndexList&, RendererCullData*> sceneCulling;              // 25
    // 26 + t: the visible renderers of renderer type t (renderers, count, camera).
    CallbackArray<BaseRenderer**, int, Camera&> cullingOutputReady[kGlobalCallbackRendererTypeCount];
    CallbackArray<const char*, const char*, int, bool> logMessage;          // 37: text, stack trace, log type, on main thread
    CallbackArray<ZuvevScene*, ZuvevScene*> activeSceneChanged;             // 38: previous, new
    CallbackArray<int> gfxDeviceEvent;                                      // 39: device event type

    static GlobalCallbacks& Get();
};

extern GlobalCallbacks gGlobalCallback;

// Guards logMessage, which threads that log read: whoever changes it while
// other threads may log holds this, and the log copies the array under it
// and calls the copy unlocked (so a callback may log or change the list).
std::mutex& GetLogMessageCallbacksMutex();
