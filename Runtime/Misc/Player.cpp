#include "Runtime/Misc/Player.h"

#include <cstdlib>
#include <unistd.h>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SkyboxGenerator.h"
#include "Platform/Device/ShellPlayer.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GlobalManagersLoading.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/PreloadManager/SceneLoadingServices.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/HardwareInfoReporter.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    bool s_EngineGraphicsInitialized = false;
    bool s_PlayerCleanedUp = false;

    const char* const kEngineVersion = "5.3.2p4 (3df229d35023)";
    const char* const kGlobalManagersFile = "globalgamemanagers";
    const char* const kGlobalManagersAssetsFile = "globalgamemanagers.assets";

    std::string Join(const std::string& folder, const char* name)
    {
        return folder.empty() ? std::string(name) : folder + "/" + name;
    }

    // Each pass collects the live IDs first and resolves each again just
    // before acting, so objects the earlier ones took along are skipped.
    template<class Act>
    void ForEachLiveObject(Act act)
    {
        dynamic_array<int> ids(kMemTempAlloc);
        Object::FindInstanceIDsOfType(Object::GetClassIDStatic(), ids);
        for (int id : ids)
            if (Object* object = Object::IDToPointer(id))
                act(*object);
    }

    bool IsGameManager(Object& object)
    {
        return dynamic_cast<GameManager*>(&object) != nullptr;
    }

    const int kHideFlagDontSave = 4;

    // A class the table says is implemented (NATIVE, or LINKED and linked
    // here) but that was registered without its factory cannot be loaded
    // from data: the link lost its registration.
    void LogClassesRegisteredWithoutFactory()
    {
        for (size_t i = 0; i < GetClassTableSize(); ++i)
        {
            const ClassTableRecord& row = GetClassTable()[i];
            if (!IsClassRegistrationLinked(row.classID) || row.isAbstract)
                continue;
            const Object::RTTI* rtti = Object::ClassIDToRTTI(row.classID);
            if (rtti == nullptr || rtti->factory == nullptr)
                ErrorString(Format("Class %d (%s) is registered without its factory; objects of it cannot be loaded.", row.classID, row.name).c_str());
        }
    }

    // The runtime runs from start-up A on: every scene load ends with a full collection.
    void CollectAfterLoad() { scripting_gc_collect(scripting_gc_maxgeneration()); }
}

bool InitializeEngineNoGraphics()
{
    Thread::mainThreadId = Thread::GetCurrentThreadID();
    InitializeBatchDelete();
    RegisterPlayerStandIns();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    LogClassesRegisteredWithoutFactory();
    InitializeAsyncReadManager();
    Zuvev::GameObject::InitializeMessageIdentifiers();
    ManagerContextInitializeClasses();
    InitRenderBufferManager();
    InitializeLODGroupManager();
    ModuleManager::Get().Load();
    ModuleManager::Get().InvokeSetup();
    InitScreenManager();
    ZuvevDisplayManager_Initialize();
    InitFloatExceptions();
    Object::CallInitializeClass();
    return true;
}

namespace
{
    bool s_DebuggerAttachChecked = false;
    bool s_DebuggerAttachRequested = false;
}

void GiveDebuggerChanceToAttachIfRequired()
{
    if (s_DebuggerAttachChecked)
        return;
    s_DebuggerAttachChecked = true;
    s_DebuggerAttachRequested = std::getenv("ZUVEV_GIVE_CHANCE_TO_ATTACH_DEBUGGER") != nullptr;
}

bool WasDebuggerAttachRequested() { return s_DebuggerAttachRequested; }

void AddPathRemapsForBuiltinResources(const std::string& bundlePath)
{
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathRemap("library/zuvev default resources", Join(bundlePath, "Data/zuvev default resources"));
    manager.SetPathRemap(ToLower(std::string("Resources/zuvev_builtin_extra")), "Resources/zuvev_builtin_extra");
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& bundlePath)
{
    GiveDebuggerChanceToAttachIfRequired();
    if (chdir(dataFolder.c_str()) != 0)
        printf_console("PlayerInitEngineNoGraphics: cannot enter the data folder %s\n", dataFolder.c_str());
    InitPathNamePersistentManager();
    AddPathRemapsForBuiltinResources(bundlePath);
    SetAfterLoadCollection(&CollectAfterLoad);

    if (!InitializeEngineNoGraphics())
    {
        printf_console("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }

    const std::string archive = Join(dataFolder, kPlayerDataBundleFilename);
    GetFileSystem()->MountDataFolderFileSystem(dataFolder.c_str(), archive.c_str());

    const std::string managers = Join(dataFolder, kGlobalManagersFile);
    if (!FileSystemEntry(managers.c_str()).Exists())
    {
        printf_console("No GlobalGameManagers file was found, quitting player!\n");
        return false;
    }
    const std::string error = PlayerLoadSettingsAndInput(managers);
    if (!error.empty())
    {
        printf_console("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    GlobalCallbacks::Get().initializedPreloadedPlugins.Invoke();
    return true;
}

// One-frame renderers do not outlive play mode.
static void ClearIntermediateRenderersOnExitPlayMode()
{
    Zuvev::GetRendererScene().ClearIntermediateRenderers();
}

bool InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return true;
    printf_console("Initialize engine version: %s\n", kEngineVersion);
    CreateJobSystem();
    static const GlobalShaderTimeQuery kShaderTime = {
        [] { return GetTimeManager().GetTimeSinceSceneLoad(); },
        [] { return GetTimeManager().GetDeltaTime(); },
        [] { return GetTimeManager().GetSmoothDeltaTime(); },
    };
    SetGlobalShaderTimeQuery(&kShaderTime);
    DadedoRoz::InitDadedoRoz();
    // The render settings' step builds the built-in textures.
    Object::CallPostInitializeClass();
    Zuvev::GameObject::InitializeMessageHandlers();
    InitializeAllResources();
    Shader::LoadDefaultShaders();
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmupPreloadedShaders();
    GlobalCallbacks::Get().exitPlayMode.Register(&ClearIntermediateRenderersOnExitPlayMode);
    s_EngineGraphicsInitialized = true;
    GlobalCallbacks::Get().initializedEngineGraphics.Invoke();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        printf_console("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const std::string unsupported = GetGraphicsCaps().CheckGPUSupported();
    if (!unsupported.empty())
    {
        printf_console("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported.c_str());
        return false;
    }
    // Only when a person controls the player ("-batchmode" turns it off).
    GetHardwareInfoReporter().ReportHardwareInfo();
    const std::string error = PlayerLoadGlobalManagers(kGlobalManagersFile, kGlobalManagersAssetsFile, 0xFFFFFFFFu);
    if (!error.empty())
    {
        printf_console("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    DadedoRoz::UpdateGlobalShaderProperties(-1.0F);
    return true;
}

void PlayerLoadFirstScene()
{
    RuntimeSceneManager& scenes = GetSceneManager();
    scenes.PrepareNewBootstrapScene();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    BuildSettings* build = GetBuildSettingsPtr();
    const std::string path = build != nullptr && !build->scenes.empty() ? build->scenes[0] : std::string();
    scenes.LoadScene(ZuvevStr(path.c_str()), ZuvevStr("level0"), ZuvevStr("sharedassets0.assets"), ZuvevGUID(), 0,
                     RuntimeSceneManager::kLoadFirstScene);
}

void CleanupAllObjects()
{
    GlobalCallbacks::Get().beforeCleanupAllObjects.Invoke();
    ForEachLiveObject([](Object& object) {
        auto* go = dynamic_cast<Zuvev::GameObject*>(&object);
        if (go != nullptr && !go->IsPersistent() && (go->GetHideFlags() & kHideFlagDontSave) == 0)
            DestroyObjectHighLevel(go);
    });
    ForEachLiveObject([](Object& object) {
        auto* go = dynamic_cast<Zuvev::GameObject*>(&object);
        if (go != nullptr && !go->IsPersistent())
            DestroyObjectHighLevel(go);
    });
    if (RenderBufferManager* buffers = GetRenderBufferManagerPtr())
        buffers->Cleanup();
    DadedoRoz::Pass::DidClearAllTempRenderTextures();
    // The cached text meshes go before the objects they hold.
    if (TextRendering::ITextRendering* text = TextRendering::GetITextRendering())
        text->TMGenFlush();
    ForEachLiveObject([](Object& object) {
        if (!IsGameManager(object) && (object.GetHideFlags() & kHideFlagDontSave) == 0)
            DestroySingleObject(&object);
    });
    ForEachLiveObject([](Object& object) {
        if (!IsGameManager(object))
            DestroySingleObject(&object);
    });
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
    {
        if (Object* manager = GetManagerPtrFromContext(slot))
        {
            if (PersistentManager* persistent = GetPersistentManagerPtr())
                persistent->MakeObjectUnpersistent(manager->GetInstanceID(), kDontDestroyFromFile);
            DestroySingleObject(manager);
        }
        SetManagerPtrInContext(slot, nullptr);
    }
    ForEachLiveObject([](Object& object) { DestroySingleObject(&object); });
    // Nothing reads slot 0 afterwards, but a pointer to the deleted player
    // settings must not stay behind.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        SetManagerPtrInContext(slot, nullptr);
    FinishAllCaptureScreenshot();
    // A material something still holds keeps no runtime values past shutdown.
    ClearAllMaterialProperties();
}

void CleanupEngineGraphics()
{
    if (!s_EngineGraphicsInitialized)
        return;
    GlobalCallbacks::Get().exitPlayMode.Unregister(&ClearIntermediateRenderersOnExitPlayMode);
    CleanupShaders();
    s_EngineGraphicsInitialized = false;
}

void CleanupEngine()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    CleanupAllObjects();
    SkyboxGenerator::ReleaseSkyboxVertexBuffers();
    Object::CleanupAllClasses();
    ModuleManager::Get().InvokeCleanupAllModules();
    CleanupRenderBufferManager();
    CleanupLODGroupManager();
    CleanupEngineGraphics();
    CleanupBatchDelete();
    if (BackgroundJobQueue* background = GetBackgroundJobQueue())
        background->Shutdown();
    DestroyJobSystem();
    ReleaseScreenManager();
}

bool PlayerCleanup(bool forceQuit)
{
    if (s_PlayerCleanedUp)
        return true;
    SetPlayerPauseState(kPlayerPaused);
    if (!NotifyPlayerQuit(forceQuit))
    {
        SetPlayerPauseState(kPlayerRunning);
        return false;
    }
    s_PlayerCleanedUp = true;
    GlobalCallbacks::Get().playerCleanup.Invoke();
    ReleasePreloadManager();
    PlayerPrefs::Sync();
    CleanupEngine();
    SetAfterLoadCollection(nullptr);
    CleanupVu2Rid();
    InputShutdown();
    CleanupAsyncReadManager();
    CleanupPersistentManager();
    GetHardwareInfoReporter().Shutdown();
    DestroyGfxDevice();
    return true;
}
