#include "Runtime/PreloadManager/SceneLoadingServices.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"

namespace
{
    AfterLoadCollection s_Collect = nullptr;
    const int kAfterLoadDelayedCalls = 0x10;
    const uint64_t kSceneLoadingLoopWaitNs = 10000000;  // 10 ms
}

void SceneLoadingLoop(EventCount& loadingProgress, EventCount::Ticket seen)
{
    loadingProgress.WaitFor(seen, kSceneLoadingLoopWaitNs);
}

void PostprocessScene() {}

void VerifyNothingIsPersistentInLoadedScene(const std::string&) {}

void SetAfterLoadCollection(AfterLoadCollection collect)
{
    s_Collect = collect;
}

void CleanupAfterLoad()
{
    GlobalCallbacks::Get().cleanupAfterLoad.Invoke();
    if (RenderBufferManager* buffers = GetRenderBufferManagerPtr())
        buffers->GarbageCollect(0);
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    ClearRepeatingLogMessageState();
    if (s_Collect != nullptr)
        s_Collect();
    if (RenderManager* renderers = GetRenderManagerPtr())
        renderers->UpdateAllRenderers();
    if (Object* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    if (DelayedCallManager* delayed = dynamic_instanceID_cast_object<DelayedCallManager>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager)))
        delayed->Update(kAfterLoadDelayedCalls);
    // The loaded textures take the current level's mip limit and filtering; nothing expensive.
    QualitySettings* quality = GetQualitySettingsPtr();
    if (quality != nullptr && quality->HasCurrentLevel())
        quality->ApplySettings(-1, false);
}
