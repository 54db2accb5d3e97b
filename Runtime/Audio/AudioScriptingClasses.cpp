#include "Runtime/Audio/AudioScriptingClasses.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

namespace
{
    AudioScriptingClasses* s_Classes = nullptr;
    const char* const kEngineAssembly = "ZuvevEngine.dll";
    const char* const kEngineNamespace = "ZuvevEngine";

    void RegisterWithCommonClassesOnce()
    {
        static const bool s_Registered = (SetupModuleScriptingClasses(&InitializeAudioScriptingClasses, &CleanupAudioScriptingClasses), true);
        (void)s_Registered;
    }
}

void InitializeAudioScriptingClasses()
{
    RegisterWithCommonClassesOnce();
    if (s_Classes == nullptr)
        s_Classes = ZUVEV_NEW(AudioScriptingClasses, kMemScriptManager);
    AudioScriptingClasses& classes = *s_Classes;
    classes = AudioScriptingClasses();
    classes.invokePCMReaderCallback_Internal = RequireMethod(kEngineAssembly, kEngineNamespace, "AudioClip", "InvokePCMReaderCallback_Internal");
    classes.invokePCMSetPositionCallback_Internal = RequireMethod(kEngineAssembly, kEngineNamespace, "AudioClip", "InvokePCMSetPositionCallback_Internal");
    classes.invokeOnAudioConfigurationChanged = RequireMethod(kEngineAssembly, kEngineNamespace, "AudioSettings", "InvokeOnAudioConfigurationChanged");
    classes.webCamDevice = OptionalType(kEngineAssembly, kEngineNamespace, "WebCamDevice");
}

void CleanupAudioScriptingClasses()
{
    if (s_Classes != nullptr)
        ZUVEV_DELETE(s_Classes, kMemScriptManager);
    s_Classes = nullptr;
}

const AudioScriptingClasses& GetAudioScriptingClasses()
{
    if (s_Classes == nullptr)
        InitializeAudioScriptingClasses();
    return *s_Classes;
}
