#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"
#include "Platform/Device/ShellPlayer.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    // The headless shell has no screen objects: a screen's native handle is
    // the address of its slot here, the same for the whole process.
    const int kMaxScreens = 8;
    char s_ScreenHandles[kMaxScreens];
}

extern "C" void ZuvevUpdateDisplayList()
{
    iphone::ShouldFireDisplaysUpdated();
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return;
    const ScriptingMethodVu2Rid recreate = GetCoreScriptingClasses().recreateDisplayList;
    const ScriptingClassPtr intPtrClass = manager->GetCommonClasses().intptr;
    if (recreate.IsNull() || intPtrClass == nullptr)
        return;
    void* available[kMaxScreens];
    int count = 0;
    const int screens = ZuvevDisplayManager_DisplayCount();
    for (int screen = 0; screen < screens && screen < kMaxScreens; ++screen)
        if (ZuvevDisplayManager_DisplayAvailable(screen))
            available[count++] = &s_ScreenHandles[screen];
    ScriptingArrayPtr handles = scripting_array_new(intPtrClass, sizeof(void*), (uintptr_t)count);
    for (int i = 0; i < count; ++i)
        *static_cast<void**>(scripting_array_element_ptr(handles, (uintptr_t)i, sizeof(void*))) = available[i];
    ScriptingInvocation invocation(recreate);
    invocation.Arguments().AddArray(handles);
    invocation.Invoke();
}

extern "C" int ZuvevIsCaptureScreenshotRequested() { return IsScreenshotQueued() ? 1 : 0; }

extern "C" void ZuvevCaptureScreenshot() { UpdateCaptureScreenshot(); }
