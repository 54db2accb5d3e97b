#include "Runtime/IMGUI/IMGUIScriptingClasses.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

namespace
{
    IMGUIScriptingClasses* s_Classes = nullptr;
    const char* const kEngineAssembly = "ZuvevEngine.dll";
    const char* const kEngineNamespace = "ZuvevEngine";

    void RegisterWithCommonClassesOnce()
    {
        static const bool s_Registered = (SetupModuleScriptingClasses(&InitializeIMGUIScriptingClasses, &CleanupIMGUIScriptingClasses), true);
        (void)s_Registered;
    }
}

void InitializeIMGUIScriptingClasses()
{
    RegisterWithCommonClassesOnce();
    if (s_Classes == nullptr)
        s_Classes = ZUVEV_NEW(IMGUIScriptingClasses, kMemScriptManager);
    IMGUIScriptingClasses& classes = *s_Classes;
    classes = IMGUIScriptingClasses();
    classes.makeMasterEventCurrent = RequireMethod(kEngineAssembly, kEngineNamespace, "Event", "Internal_MakeMasterEventCurrent");
    classes.callWindowDelegate = RequireMethod(kEngineAssembly, kEngineNamespace, "GUI", "CallWindowDelegate");
    classes.getGUITargetAttrValue = RequireMethod(kEngineAssembly, kEngineNamespace, "GUITargetAttribute", "GetGUITargetAttrValue");
    classes.endGUIFromException = RequireMethod(kEngineAssembly, kEngineNamespace, "GUIUtility", "EndGUIFromException");
    classes.beginGUI = RequireMethod(kEngineAssembly, kEngineNamespace, "GUIUtility", "BeginGUI");
    classes.endGUI = RequireMethod(kEngineAssembly, kEngineNamespace, "GUIUtility", "EndGUI");
    classes.guiSkin = OptionalType(kEngineAssembly, kEngineNamespace, "GUISkin");
    classes.guiStyle = OptionalType(kEngineAssembly, kEngineNamespace, "GUIStyle");
    classes.sliderState = OptionalType(kEngineAssembly, kEngineNamespace, "SliderState");
}

void CleanupIMGUIScriptingClasses()
{
    if (s_Classes != nullptr)
        ZUVEV_DELETE(s_Classes, kMemScriptManager);
    s_Classes = nullptr;
}

const IMGUIScriptingClasses& GetIMGUIScriptingClasses()
{
    if (s_Classes == nullptr)
        InitializeIMGUIScriptingClasses();
    return *s_Classes;
}
