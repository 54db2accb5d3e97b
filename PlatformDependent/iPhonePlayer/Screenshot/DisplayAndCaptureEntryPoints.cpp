#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"

#include <vector>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"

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
    // The system's screens in their order (the main one first), each the
    // shell reports available, by its index there.
    std::vector<void*> available;
    const std::vector<display::Screen*>& screens = display::Screens();
    for (size_t screen = 0; screen < screens.size(); ++screen)
        if (ZuvevDisplayManager_DisplayAvailable((int)screen))
            available.push_back(screens[screen]);
    const int count = (int)available.size();
    ScriptingArrayPtr handles = scripting_array_new(intPtrClass, sizeof(void*), (uintptr_t)count);
    for (int i = 0; i < count; ++i)
        *static_cast<void**>(scripting_array_element_ptr(handles, (uintptr_t)i, sizeof(void*))) = available[i];
    ScriptingInvocation invocation(recreate);
    invocation.Arguments().AddArray(handles);
    invocation.Invoke();
}

extern "C" int ZuvevIsCaptureScreenshotRequested() { return IsScreenshotQueued() ? 1 : 0; }

extern "C" void ZuvevCaptureScreenshot() { UpdateCaptureScreenshot(); }
