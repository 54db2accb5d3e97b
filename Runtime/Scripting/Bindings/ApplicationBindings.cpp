// ZuvevEngine.Application: what the player answers about itself and its platform.
#include "PlatformDependent/iPhonePlayer/PlatformServices.h"
#include "PlatformDependent/iPhonePlayer/PlatformUtilities.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/File/PersistentDataPath.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

static bool Application_Get_Custom_PropIsPlaying() { return IsWorldPlaying(); }
static bool Application_Get_Custom_PropIsEditor() { return false; }
static int Application_Get_Custom_PropPlatform() { return systeminfo::GetRuntimePlatform(); }
static ScriptingStringPtr Application_Get_Custom_PropPersistentDataPath()
{
    const std::string path = GetPersistentDataPathApplicationSpecific();
    return scripting_string_new(path.c_str(), (unsigned)path.size());
}
static ScriptingStringPtr Application_Get_Custom_PropZuvevVersion() { return scripting_string_new("5.3.2p4"); }
static void Application_CUSTOM_OpenURL(ICallString url)
{
    const ZuvevStr text = url.AsUTF8();
    OpenURL(std::string(text.data(), text.size()));
}
static void Application_Set_Custom_PropTargetFrameRate(int rate) { SetTargetFrameRate(rate); }
static int Application_Get_Custom_PropSystemLanguage() { return systeminfo::GetSystemLanguage(); }
static int Application_Get_Custom_PropInternetReachability() { return GetInternetReachability(); }

ZUVEV_BINDING(ZuvevEngine_Application_get_isPlaying, "ZuvevEngine.Application::get_isPlaying", &Application_Get_Custom_PropIsPlaying)
ZUVEV_BINDING(ZuvevEngine_Application_get_isEditor, "ZuvevEngine.Application::get_isEditor", &Application_Get_Custom_PropIsEditor)
ZUVEV_BINDING(ZuvevEngine_Application_get_platform, "ZuvevEngine.Application::get_platform", &Application_Get_Custom_PropPlatform)
ZUVEV_BINDING(ZuvevEngine_Application_get_persistentDataPath, "ZuvevEngine.Application::get_persistentDataPath", &Application_Get_Custom_PropPersistentDataPath)
ZUVEV_BINDING(ZuvevEngine_Application_get_zuvevVersion, "ZuvevEngine.Application::get_zuvevVersion", &Application_Get_Custom_PropZuvevVersion)
ZUVEV_BINDING(ZuvevEngine_Application_OpenURL, "ZuvevEngine.Application::OpenURL", &Application_CUSTOM_OpenURL)
ZUVEV_BINDING(ZuvevEngine_Application_set_targetFrameRate, "ZuvevEngine.Application::set_targetFrameRate", &Application_Set_Custom_PropTargetFrameRate)
ZUVEV_BINDING(ZuvevEngine_Application_get_systemLanguage, "ZuvevEngine.Application::get_systemLanguage", &Application_Get_Custom_PropSystemLanguage)
ZUVEV_BINDING(ZuvevEngine_Application_get_internetReachability, "ZuvevEngine.Application::get_internetReachability", &Application_Get_Custom_PropInternetReachability)
