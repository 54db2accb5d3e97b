#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

#include "Runtime/GfxDevice/GfxDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>
#include <dirent.h>
#include <sys/syscall.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/SkyboxGenerator.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Platform/Device/ShellPlayer.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    class EngineEntryPoints : public ManagerContextTest
    {
    };

    // The engine's graphics started on the recording device, whose test
    // programs compile.
    void StartGraphicsOn(RecordingGfxDevice& device)
    {
        device.SetTestPrograms(true);
        SetGfxDevice(&device);
        InitializeEngineGraphics();
    }
}

TEST_F(EngineEntryPoints, AnswerTheShellsQuestions_AsTheTableSays)
{
    static const char* argv[] = {"player", "-batchmode"};  // kept, not copied: later lookups read it
    ZuvevParseCommandLine(2, argv);
    EXPECT_TRUE(HasARGV("batchmode"));
    EXPECT_FALSE(IsHumanControllingUs());
    SetupArgv(0, nullptr);

    BuildSettings* build = MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
    struct ApiCase
    {
        std::vector<int> stored;
        int capacity;
        std::vector<int> written;
    };
    const ApiCase apiCases[] = {
        {{}, 4, {2}},
        {{16, 11, 8}, 2, {4, 3}},
        {{17, 8}, 4, {2}},
        {{16}, 0, {}},
    };
    for (const ApiCase& c : apiCases)
    {
        build->m_GraphicsAPIs = c.stored;
        int apis[4] = {-1, -1, -1, -1};
        const int count = ZuvevGetRenderingAPIs(c.capacity, apis);
        ASSERT_EQ(int(c.written.size()), count) << c.capacity;
        EXPECT_EQ(c.written, std::vector<int>(apis, apis + count));
        EXPECT_EQ(-1, apis[count]) << "nothing written past the count";
    }

    QualitySettings* quality = MakeManager<QualitySettings>(ManagerContext::kQualitySettings);
    EXPECT_EQ(4, ZuvevGetDesiredMSAASampleCount(4)) << "a manager without levels leaves the default";
    quality->Reset();
    for (auto c : {std::pair<int, int>{-1, 0}, {8, 4}, {0, 0}, {4, 4}})
    {
        quality->SetAntiAliasing(c.first);
        EXPECT_EQ(c.second, ZuvevGetDesiredMSAASampleCount(2)) << c.first;
    }

    for (auto c : {std::pair<int, int>{-1, 30}, {120, 60}, {45, 45}})
    {
        SetTargetFrameRate(c.first);
        EXPECT_EQ(c.second, ZuvevGetTargetFPS()) << c.first;
    }
    SetTargetFrameRate(-1);

    EXPECT_EQ(nullptr, ZuvevDisplayManager_GetDisplayDeviceAt(8));
    EXPECT_EQ(nullptr, ZuvevDisplayManager_GetDisplayDeviceAt(-1));
    EXPECT_NE(nullptr, ZuvevDisplayManager_GetDisplayDeviceAt(0));

    SetPlayerPauseState(kPlayerPausing);
    EXPECT_EQ(0, ZuvevIsPaused());
    SetPlayerPauseState(kPlayerPaused);
    EXPECT_EQ(1, ZuvevIsPaused());
    SetPlayerPauseState(kPlayerRunning);
}

TEST_F(EngineEntryPoints, CleanupAllObjects_LeavesNoObjectAndEveryManagerSlotEmpty)
{
    EnsureObjectLifecycleInitialized();
    MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
    Zuvev::GameObject& kept = CreateGameObjectWithHideFlags("DontSave", true, 4, "Transform", nullptr);
    Zuvev::GameObject& scene = CreateGameObjectWithHideFlags("Scene", true, 0, "Transform", nullptr);
    scene.GetComponentTransform().SetParent(&kept.GetComponentTransform());

    CleanupAllObjects();
    dynamic_array<int> alive(kMemTempAlloc);
    Object::FindInstanceIDsOfType(Object::GetClassIDStatic(), alive);
    EXPECT_TRUE(alive.empty()) << alive.size() << " objects left";
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_EQ(nullptr, GetManagerPtrFromContext(slot)) << "slot " << slot;
}

// The orientation queries read the screen manager's mask (orientation o is
// bit o - 1); the settings the shell reads come from the player settings,
// with their defaults when there are none; the headless device makes no
// render surface, and a frame start still reaches the shell.
// "defaultScreenOrientation" 0 to 3 request orientations 1, 2, 4 and 3;
// 4 requests automatic rotation (5), never landscape right (4).
TEST_F(EngineEntryPoints, StartUpOrientations_FollowTheDefaultOrientationSetting)
{
    PlayerSettings* settings = MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    settings->Reset();
    settings->allowedAutorotateToLandscapeLeft = false;
    for (const auto& [setting, requested] : {std::pair<int, int>{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}})
    {
        TestScreenManager screen;
        settings->defaultScreenOrientation = setting;
        ApplyStartUpOrientations(screen, *settings);
        EXPECT_EQ(requested, screen.GetRequestedOrientation()) << setting;
        EXPECT_EQ(11, screen.GetEnabledOrientations()) << "all but landscape left";
    }
}

TEST_F(EngineEntryPoints, OrientationsSettingsAndSurfaces_AsTheShellReadsThem)
{
    EXPECT_EQ(0, ZuvevIsOrientationEnabled(1)) << "no screen manager";
    EXPECT_EQ(0, ZuvevDisableDepthAndStencilBuffers());
    EXPECT_EQ(60, ZuvevGetAccelerometerFrequency());
    EXPECT_EQ(0, ZuvevGetAppBackgroundBehavior());

    PlayerSettings* settings = MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeRight = false;
    settings->disableDepthAndStencilBuffers = true;
    settings->accelerometerFrequency = 30;
    settings->iosAppInBackgroundBehavior = 1;
    InitScreenManager();
    GetScreenManager().EnableOrientationsFromPlayerSettings();
    const std::pair<int, int> orientations[] = { { 1, 1 }, { 2, 0 }, { 3, 1 }, { 4, 0 }, { 0, 0 }, { -1, 0 }, { 40, 0 } };
    for (const auto& [orientation, enabled] : orientations)
        EXPECT_EQ(enabled, ZuvevIsOrientationEnabled(orientation)) << orientation;
    ReleaseScreenManager();
    EXPECT_EQ(1, ZuvevDisableDepthAndStencilBuffers());
    EXPECT_EQ(30, ZuvevGetAccelerometerFrequency());
    EXPECT_EQ(1, ZuvevGetAppBackgroundBehavior());

    RenderSurfaceDesc desc;
    desc.width = 640;
    desc.height = 1136;
    EXPECT_EQ(nullptr, ZuvevCreateExternalSurfaceGLES(nullptr, 1, 7, 0, 0, &desc));
    EXPECT_EQ(nullptr, ZuvevCreateExternalSurfaceMTL(nullptr, 1, &desc, &desc));
    EXPECT_EQ(nullptr, ZuvevCreateDummySurface(nullptr, 0, &desc));
    EXPECT_EQ(0, ZuvevHasRenderingAPIExtension("GL_EXT_discard_framebuffer"));
    const int starts = GetShellPlayerState().frameRenderingStarts;
    ZuvevStartFrame(nullptr, nullptr);
    ZuvevBlitToBackbuffer(nullptr, nullptr, nullptr);
    ZuvevDestroyExternalSurface(nullptr);
    ZuvevEndFrame();
    EXPECT_EQ(starts + 1, GetShellPlayerState().frameRenderingStarts);
}

namespace
{
    std::vector<std::string> gDestroyed;
    void NoteDestroyed(void* userData, void*, int eventCode)
    {
        if (eventCode == kWillDestroyEvent)
            gDestroyed.push_back(static_cast<const char*>(userData));
    }
    template<class T>
    T& Watched(T& object, const char* name)
    {
        object.AddEvent(&NoteDestroyed, const_cast<char*>(name));
        return object;
    }
}

// Scene game objects first, then kept game objects, then assets, kept assets,
// the managers of slots 26 down to 1, and last whatever is left (the player
// settings of slot 0, a manager in no slot).
TEST_F(EngineEntryPoints, CleanupAllObjects_DestroysInFivePassesAndTheSlotsBetween)
{
    EnsureObjectLifecycleInitialized();
    gDestroyed.clear();
    Watched(*MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings), "slot 0");
    Watched(*MakeManager<BuildSettings>(ManagerContext::kBuildSettings), "slot 10");
    Watched(*MakeManager<QualitySettings>(ManagerContext::kQualitySettings), "slot 11");
    Watched(*MakeManager<TagManager>(), "manager in no slot");
    auto asset = [](int hideFlags, const char* name) {
        Object* preload = Object::Produce(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        preload->Reset();
        preload->SetHideFlags(hideFlags);
        Watched(*preload, name);
    };
    asset(4, "kept asset");
    asset(0, "asset");
    Watched(CreateGameObjectWithHideFlags("DontSave", true, 4, "Transform", nullptr), "kept game object");
    Watched(CreateGameObjectWithHideFlags("Scene", true, 0, "Transform", nullptr), "scene game object");

    CleanupAllObjects();
    EXPECT_EQ((std::vector<std::string>{ "scene game object", "kept game object", "asset", "kept asset", "slot 11", "slot 10", "slot 0",
                                         "manager in no slot" }),
              gDestroyed);
}

namespace
{
    // The kernel's ID of a thread of this process that has the name (as the
    // kernel keeps it, 15 bytes); 0 when none has.
    long ThreadIdNamed(const std::string& name)
    {
        DIR* tasks = opendir("/proc/self/task");
        if (tasks == nullptr)
            return 0;
        long found = 0;
        while (dirent* task = readdir(tasks))
        {
            std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
            std::string line;
            if (std::getline(comm, line) && line == name.substr(0, 15))
                found = std::atol(task->d_name);
        }
        closedir(tasks);
        return found;
    }
    bool HasThreadNamed(const std::string& name) { return ThreadIdNamed(name) != 0; }
    // A new thread names itself once it runs: wait for that, for at most 10 s.
    long WaitForThreadNamed(const std::string& name)
    {
        for (int waited = 0; waited < 10000; ++waited)
        {
            if (const long found = ThreadIdNamed(name))
                return found;
            usleep(1000);
        }
        return 0;
    }

    // Notes the kernel ID of the thread that runs its destructor.
    std::atomic<long> s_DestructorThread{0};
    class DestructorThreadProbe : public EditorExtension
    {
    public:
        DestructorThreadProbe() : EditorExtension(kMemBaseObject, kCreateObjectDefault) {}
        ~DestructorThreadProbe() override { s_DestructorThread = long(syscall(SYS_gettid)); }
    };
}

// Start-up without graphics starts the batch-delete thread; the engine's
// clean-up stops it. In a child process: the engine's classes and modules
// start there once.
TEST_F(EngineEntryPoints, EngineStartUp_RunsTheBatchDeleteThread_AndItsCleanupStopsIt)
{
    EXPECT_EXIT(
        {
            const bool before = HasThreadNamed("BatchDeleteObjects");
            InitializeEngineNoGraphics();
            const bool running = WaitForThreadNamed("BatchDeleteObjects") != 0;
            CleanupEngine();
            const bool gone = !HasThreadNamed("BatchDeleteObjects");
            fprintf(stderr, "before %d running %d gone %d\n", before, running, gone);
            _exit(!before && running && gone ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "before 0 running 1 gone 1");
}

// After start-up without graphics, a batch delete runs its destructors on
// the thread "BatchDeleteObjects"; the engine's clean-up waits for them. In a
// child process, as above.
TEST_F(EngineEntryPoints, EngineStartUp_BatchDeletesRunTheirDestructorsOnTheBatchDeleteThread)
{
    EXPECT_EXIT(
        {
            InitializeEngineNoGraphics();
            const long deleteThread = WaitForThreadNamed("BatchDeleteObjects");
            DestructorThreadProbe* probe = ZUVEV_NEW_ALIGNED(DestructorThreadProbe, kMemBaseObject, 16)();
            Object::AllocateAndAssignInstanceID(probe);
            const int id = probe->GetInstanceID();
            BatchDeleteObjectInternal(&id, 1);
            CleanupEngine();
            const long destructorThread = s_DestructorThread.load();
            fprintf(stderr, "delete thread found %d, destructor on it %d, off the main thread %d\n", deleteThread != 0,
                    destructorThread == deleteThread, destructorThread != long(syscall(SYS_gettid)));
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "delete thread found 1, destructor on it 1, off the main thread 1");
}

// The shell's clean-up takes the file system down with the runtime: its
// getter answers null, and the next start-up builds a new one. In a child
// process, which first ends the runtime the test program started without a
// file system, so that the shell's start-up starts it afresh.
TEST_F(EngineEntryPoints, Cleanup_LeavesNoFileSystem_AndTheNextStartUpBuildsANewOne)
{
    EXPECT_EXIT(
        {
            RuntimeCleanup();
            const char* argv[] = {"player"};
            ZuvevParseCommandLine(1, argv);
            const bool started = GetFileSystem() != nullptr;
            ZuvevCleanup();
            const bool gone = GetFileSystem() == nullptr;
            ZuvevParseCommandLine(1, argv);
            const bool again = GetFileSystem() != nullptr && GetFileSystem()->LocalFileSystem() != nullptr;
            fprintf(stderr, "started %d gone %d again %d\n", started, gone, again);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "started 1 gone 1 again 1");
}

// The first start-up step without graphics: the debugger variable read once
// per process, and the built-in resources remapped into the bundle. In a
// child process, where the variable has not been read yet.
TEST_F(EngineEntryPoints, StartUpWithoutGraphics_ReadsTheDebuggerVariableOnce_AndRemapsTheBuiltinResources)
{
    EXPECT_EXIT(
        {
            setenv("ZUVEV_GIVE_CHANCE_TO_ATTACH_DEBUGGER", "1", 1);
            GiveDebuggerChanceToAttachIfRequired();
            unsetenv("ZUVEV_GIVE_CHANCE_TO_ATTACH_DEBUGGER");
            GiveDebuggerChanceToAttachIfRequired();
            if (GetPersistentManagerPtr() == nullptr)
                InitPathNamePersistentManager();
            AddPathRemapsForBuiltinResources("/bundle");
            const std::string builtin = GetPersistentManager().RemapToAbsolutePath("LIBRARY/zuvev default resources");
            const std::string extra = GetPersistentManager().RemapToAbsolutePath("resources/zuvev_builtin_extra");
            fprintf(stderr, "requested %d builtin %s extra %s\n", WasDebuggerAttachRequested(), builtin.c_str(), extra.c_str());
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "requested 1 builtin /bundle/Data/zuvev default resources extra Resources/zuvev_builtin_extra");
}

// The game's progress is saved through the preferences, which reach storage
// when the application pauses even if the game never saves them itself.
TEST_F(EngineEntryPoints, Pause_WritesThePreferencesToTheirFile)
{
    const std::string path = ::testing::TempDir() + "pause.prefs";
    std::remove(path.c_str());
    {
        UserDefaults file(path);
        SetStandardUserDefaults(&file);
        PlayerPrefs::SetInt("best", 12);
        ZuvevPause(1);
        ZuvevPause(0);
        SetStandardUserDefaults(nullptr);
    }
    UserDefaults reread(path);
    SetStandardUserDefaults(&reread);
    EXPECT_EQ(12, PlayerPrefs::GetInt("best", 0));
    SetStandardUserDefaults(nullptr);
    std::remove(path.c_str());
}

// The render settings' post-initialise step generates the built-in textures
// (the attenuation texture over the lights' curve) once graphics start-up
// reaches it, and a repeated start-up keeps them. In a child process, as above.
TEST_F(EngineEntryPoints, StartUpWithGraphics_GeneratesTheBuiltinTexturesOnce)
{
    EXPECT_EXIT(
        {
            InitializeEngineNoGraphics();
            const bool beforeGraphics = builtintex::GetAttenuationTexture() != nullptr;
            RecordingGfxDevice device;
            StartGraphicsOn(device);
            Texture2D* attenuation = builtintex::GetAttenuationTexture();
            InitializeEngineGraphics();
            const bool kept = attenuation != nullptr && builtintex::GetAttenuationTexture() == attenuation;
            fprintf(stderr, "before %d kept %d\n", beforeGraphics ? 1 : 0, kept ? 1 : 0);
            _exit(!beforeGraphics && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "before 0 kept 1");
}

// Start-up makes the render manager with the graphics settings class; graphics
// start-up warms the preloaded variant collections once, in order, passing
// over one that does not resolve. In a child process, as above.
TEST_F(EngineEntryPoints, StartUp_MakesTheRenderManager_GraphicsWarmsThePreloadedCollectionsOnce)
{
    EXPECT_EXIT(
        {
            InitializeEngineNoGraphics();
            const bool manager = GetRenderManagerPtr() != nullptr;
            static std::vector<int> s_Looked;
            static ShaderVariantCollection s_Collection;
            GraphicsSettings::SetPreloadedShadersLookup([](const PPtr<Object>& reference) -> ShaderVariantCollection* {
                s_Looked.push_back(reference.GetInstanceID());
                return reference.GetInstanceID() == 7 ? &s_Collection : nullptr;
            });
            GraphicsSettings* settings = CreateObjectFromCode<GraphicsSettings>();
            SetManagerPtrInContext(ManagerContext::kGraphicsSettings, settings);
            settings->GetPreloadedShaders().push_back(PreloadedShadersReference(9));
            settings->GetPreloadedShaders().push_back(PreloadedShadersReference(7));
            RecordingGfxDevice device;
            StartGraphicsOn(device);
            InitializeEngineGraphics();
            std::string looked;
            for (int id : s_Looked)
                looked += " " + std::to_string(id);
            fprintf(stderr, "manager %d looked%s warmed %d\n", manager, looked.c_str(), s_Collection.IsWarmedUp());
            _exit(manager && looked == " 9 7" && s_Collection.IsWarmedUp() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "manager 1 looked 9 7 warmed 1");
}

// Graphics start-up builds the built-in textures through that hook and binds
// them to the device's built-in properties. In a child process, as above.
TEST_F(EngineEntryPoints, StartUpWithGraphics_BuildsAndBindsTheBuiltInTextures)
{
    EXPECT_EXIT(
        {
            InitializeEngineNoGraphics();
            const bool before = builtintex::GetWhiteTexture() != nullptr;
            RecordingGfxDevice device;
            StartGraphicsOn(device);
            Texture2D* white = builtintex::GetWhiteTexture();
            const bool bound = white != nullptr && device.GetBuiltinParamValues().GetTexEnvParam(0).textureID == white->GetTextureID();
            const bool attenuation = builtintex::GetAttenuationTexture() != nullptr;
            fprintf(stderr, "before %d bound %d attenuation %d\n", before, bound, attenuation);
            _exit(!before && bound && attenuation ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "before 0 bound 1 attenuation 1");
}

// Start-up with graphics registers the clearing of the one-frame renderers
// for the end of play mode. In a child process, as above.
TEST_F(EngineEntryPoints, StartUpWithGraphics_EndOfPlayModeClearsTheOneFrameRenderers)
{
    EXPECT_EXIT(
        {
            InitializeEngineNoGraphics();
            RecordingGfxDevice device;
            StartGraphicsOn(device);
            AddCanvasIntermediateRenderer(nullptr, nullptr, 0, nullptr, Matrix4x4f::identity, 0, AABB::zero, PPtr<Zuvev::Material>(), 0,
                                          kShadowCastingOff, false, nullptr);
            IntermediateRenderers& renderers = Zuvev::GetRendererScene().GetIntermediateRenderers();
            const int before = renderers.GetRendererCount();
            GlobalCallbacks::Get().exitPlayMode.Invoke();
            fprintf(stderr, "before %d after %d\n", before, renderers.GetRendererCount());
            _exit(before == 1 && renderers.GetRendererCount() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "before 1 after 0");
}

// The engine's clean-up deletes both sky meshes on the device; the next start
// would build them again. In a child process, as above.
TEST_F(EngineEntryPoints, Cleanup_DeletesBothSkyMeshesOnTheDevice)
{
    EXPECT_EXIT(
        {
            InitializeEngineNoGraphics();
            RecordingGfxDevice device;
            StartGraphicsOn(device);
            const GfxBuffer* meshes[2];
            meshes[0] = SkyboxGenerator::GetSixFaceSkyboxVB();
            meshes[1] = SkyboxGenerator::GetCubemapSkyboxVB();
            device.ClearRecord();
            CleanupEngine();
            int deleted = 0;
            for (const RecordingGfxDevice::Call& call : device.GetCalls(RecordingGfxDevice::kDeleteBuffer))
                for (const GfxBuffer* mesh : meshes)
                    deleted += mesh != nullptr && call.args[0] == (double)reinterpret_cast<uintptr_t>(mesh) ? 1 : 0;
            fprintf(stderr, "deleted %d count %d\n", deleted, SkyboxGenerator::GetCubemapSkyboxVertexCount());
            _exit(deleted == 2 && SkyboxGenerator::GetCubemapSkyboxVertexCount() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "deleted 2 count 0");
}
