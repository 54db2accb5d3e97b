// 120 player-loop frames of the game's scene from a run's start, the screen
// held (a touch through the shell's entry points), each iteration over a
// scene built anew outside the timing. Ours runs the game's components; the
// baseline is the same scene without them (the event system, the canvas and
// every body, collider and joint stay), with the car's bodies made dynamic as
// the run's start does and, before each frame, the wheels given the angular
// velocity the car would give them, so that the world does the same work.
// The ratio is the cost of the game's script calls and of the collision
// records its handlers receive.
#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <filesystem>

#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "EngineScriptingAPI/Rendering/Light.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Game/Ads/AdsTestSupport.h"
#include "Game/CarSceneTestSupport.h"
#include "Game/GameAssembly.h"
#include "Game/GameLogic.h"
#include "Game/InputHandler.h"
#include "Game/Layout/ShuffleBag.h"
#include "Game/Score/ScoreSceneTestSupport.h"
#include "Game/Screenshot/ScreenshotManager.h"
#include "Game/UI/HudSceneTestSupport.h"
#include "Game/UI/UIComponents.h"
#include "Game/SoundManager.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/ShellView.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Device/Testing/TestShell.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/SimulateInputEvents.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/HeadlessInputTestSupport.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/GLESTestDevice.h"
#include "Runtime/Graphics/ImageConversionTestSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "ServiceKits/ServiceKitsAssembly.h"
#include "UIFramework/Controls/Button.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/StandaloneInputModule.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/MadeGameObjects.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace
{
    namespace ZE = ZuvevEngine;

    constexpr int kFrames = 120;
    constexpr double kFrameSeconds = 1.0 / 60.0;
    constexpr float kScreenWidth = 640.0F, kScreenHeight = 1136.0F;
    // The open screen, where a press drives the car.
    constexpr float kPressX = 500.0F, kPressY = 100.0F;

    template<class T>
    T& MakeManager(int slot)
    {
        T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        manager->Reset();
        SetManagerPtrInContext(slot, manager);
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *manager;
    }

    // The runtime, the managers a player frame reads and the null device,
    // made once for the process; each iteration builds its scene.
    struct GameBench : UIFrameworkTest::MadeGameObjects
    {
        using MadeGameObjects::Make;
        ManualTimeSource clock;
        GfxDeviceNull device;
        UserDefaults prefs;
        display::TouchScript touches;
        int frame = 0;
        int finger = 0;
        GameTests::CarScene scene;
        GameTests::ScoreScene scoreScene;
        GameTests::HudScene hudScene;
        Game::GameLogic* logic = nullptr;

        GameBench()
        {
            RegisterPlayerStandIns();
            ZE::UI::QueueRegistration();
            Game::QueueRegistration();
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            GetMonoManager().SetAssemblyNames({ZE::kAssemblyName, ZE::UI::kAssemblyName, ServiceKits::kAssemblyName, Game::kAssemblyName});
            GetMonoManager().LoadAssemblies();
            SetTimeSource(&clock);
            StartTimeManagerAtZero(MakeManager<TimeManager>(ManagerContext::kTimeManager));
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            MakeManager<InputManager>(ManagerContext::kInputManager);
            MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
            MakeManager<QualitySettings>(ManagerContext::kQualitySettings).Reset();
            GameTests::CarScene::Prepare();
            SetGfxDevice(&device);
            RenderManager::InitializeClass();
            g_ViewInfo = ViewInfo();
            InitScreenManager();
            InitRenderBufferManager();
            ViewInfo_OnViewResized(int(kScreenWidth), int(kScreenHeight), 1);
            ResetTestShellView();
            display::View& view = TestShellView();
            view.SetFrame({ 0.0, 0.0, double(kScreenWidth / 2.0F), double(kScreenHeight / 2.0F) });
            SetPlayerPauseState(kPlayerRunning);
            InputInit();
            ResetSimulatedMouseState();
            SetStandardUserDefaults(&prefs);
            // The event system runs before the game's scripts.
            ScriptingClassPtr events = reinterpret_cast<ScriptingClassPtr>(Vu2Rid::ClassOf<ZE::EventSystems::EventSystem>());
            MonoScript* script = MonoScriptManager::FindRuntimeScript(events);
            if (script == nullptr)
                script = CreateMonoScriptFromScriptingType(events);
            script->SetExecutionOrder(-1000);
        }

        // The shell's touch events, then one player-loop pass.
        void Frame()
        {
            touches.Deliver(frame++, GetTimeSinceStartup(), ZuvevGetGLView(), SendTouchesToEngine);
            iphone::DeliverZuvevUIEvents();
            ZuvevInputProcess();
            clock.AdvanceSeconds(kFrameSeconds);
            PlayerLoop(false, false);
        }

        // Both sides: an event system over a screen-space canvas with a button.
        void BuildInterface()
        {
            namespace UI = ZE::UI;
            ZE::GameObject* canvas = Make("Canvas");
            canvas->AddComponent<ZE::RectTransform>();
            SetCanvasRenderModeForTests(canvas->AddComponent<ZE::Canvas>()->GetInstanceID(), 0);
            canvas->AddComponent<UI::GraphicRaycaster>();
            ZE::GameObject* button = Make("Button", canvas);
            ZE::RectTransform* rect = button->AddComponent<ZE::RectTransform>();
            rect->set_anchorMin(ZE::Vector2(0.0F, 0.0F));
            rect->set_anchorMax(ZE::Vector2(0.0F, 0.0F));
            rect->set_pivot(ZE::Vector2(0.0F, 0.0F));
            rect->set_sizeDelta(ZE::Vector2(200.0F, 100.0F));
            rect->set_anchoredPosition(ZE::Vector2(100.0F, 300.0F));
            button->AddComponent<UI::Image>();
            button->AddComponent<UI::Button>();
            ZE::GameObject* events = Make("Events");
            events->AddComponent<ZE::EventSystems::EventSystem>();
            events->AddComponent<ZE::EventSystems::StandaloneInputModule>();
        }

        // The game's scene in the menu after its first frame, then the run started.
        void BuildGame()
        {
            BuildInterface();
            ZE::Light* light = Make("Light")->AddComponent<ZE::Light>();
            ZE::Transform* start = Make("CarStart")->get_transform();
            start->set_position(ZE::Vector3(0.0F, GameTests::CarScene::kStartY, 0.0F));
            ZE::GameObject* sound = Make("Sound");
            sound->SetActive(false);
            Game::SoundManager* manager = sound->AddComponent<Game::SoundManager>();
            manager->audioSource1 = Make("Source1", sound)->AddComponent<ZE::AudioSource>();
            manager->audioSource2 = Make("Source2", sound)->AddComponent<ZE::AudioSource>();
            manager->audioSource3 = Make("Source3", sound)->AddComponent<ZE::AudioSource>();
            for (ZE::ObjectRef<ZE::AudioClip>* clip :
                 {&manager->clipButton, &manager->clipCoin, &manager->clipEggExplosion, &manager->clipError, &manager->clipGameOver, &manager->clipGameStart,
                  &manager->clipUnused, &manager->clipUnlock, &manager->clipBonusLetter, &manager->clipScore, &manager->clipCoinVideoReward})
                *clip = scene.MakeClip();
            ZE::GameObject* game = Make("Game");
            game->SetActive(false);
            logic = game->AddComponent<Game::GameLogic>();
            logic->carStartPoint = start;
            logic->sceneLight = light;
            game->AddComponent<Game::InputHandler>();
            game->AddComponent<Game::AdsManager>();
            // The shop first: the car's shell burst reads its selected egg as it wakes.
            scoreScene.Build();
            scene.Build(true);
            hudScene.Build();
            sound->SetActive(true);
            game->SetActive(true);
            Frame();
            logic->GameStart();
        }

        // The same bodies, colliders and joints, all dynamic from the start as
        // the run's start leaves them, after the same first frame, at the
        // playing state's time scale.
        void BuildBaseline()
        {
            BuildInterface();
            scene.Build(false);
            Frame();
            GetTimeManager().SetTimeScale(1.4F);
        }

        // The screen held from the next frame on, and that frame taken.
        void Hold()
        {
            touches.Add(frame, ++finger, display::TouchScript::kDown, kPressX / 2.0F, (kScreenHeight - kPressY) / 2.0F);
            Frame();
        }

        void Clear()
        {
            touches.Add(frame, finger, display::TouchScript::kUp, kPressX / 2.0F, (kScreenHeight - kPressY) / 2.0F);
            Frame();
            scene.Destroy();
            scoreScene.Destroy();
            hudScene.Destroy();
            DestroyMade();
            GetDelayedCallManager().ClearAll();
            GameTests::ResetAdKits();
            ClearKitJournal();
            Frame();
        }
    };

    GameBench& Bench()
    {
        static GameBench* bench = new GameBench();
        return *bench;
    }
}

// Each iteration: the scene built by build and the screen held (untimed),
// kFrames frames with beforeFrame ahead of each (timed), then the scene
// checked by check and destroyed (untimed).
template<class Build, class BeforeFrame, class Check>
static void RunFromARunsStart(benchmark::State& state, Build build, BeforeFrame beforeFrame, Check check)
{
    GameBench& bench = Bench();
    // How far the car got in how much game time: both sides drive the same world.
    float distance = 0.0F;
    double gameSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        build(bench);
        bench.Hold();
        const double started = GetTimeManager().GetCurTime();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i)
        {
            beforeFrame(bench);
            bench.Frame();
        }
        state.PauseTiming();
        if (!check(bench))
            state.SkipWithError("the run ended, or the screen was not held, within the timed frames");
        distance = bench.scene.m_Wheels[0]->get_position().x;
        gameSeconds = GetTimeManager().GetCurTime() - started;
        bench.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["distance"] = distance;
    state.counters["game_seconds"] = gameSeconds;
}

static void BM_RunCoreFrame(benchmark::State& state)
{
    RunFromARunsStart(
        state, [](GameBench& bench) { bench.BuildGame(); }, [](GameBench&) {},
        [](GameBench& bench) { return bench.logic->gameState == Game::kGameStatePlaying && bench.logic->isAccelerating; });
}
BENCHMARK(BM_RunCoreFrame)->Unit(benchmark::kMillisecond);

// The wheels get the angular velocity Car.Update gives them while the screen is held.
static void BM_RunCoreFrame_Baseline(benchmark::State& state)
{
    RunFromARunsStart(
        state, [](GameBench& bench) { bench.BuildBaseline(); },
        [](GameBench& bench) {
            for (ZE::Rigidbody2D* wheel : bench.scene.m_Wheels)
                GameTests::CarScene::Native<::Rigidbody2D>(wheel).SetAngularVelocity(GameTests::CarScene::kMoveDirection);
        },
        [](GameBench&) { return true; });
}
BENCHMARK(BM_RunCoreFrame_Baseline)->Unit(benchmark::kMillisecond);

// The share picture: MakePostImage (the render texture read back into a new
// texture, applied, encoded as PNG and written to the persistent folder)
// against libpng called directly (8-bit RGBA, the default compression)
// encoding the same 512 x 512 pixels into memory. The render texture holds
// the capture camera's background, all a render shows without renderers.
namespace
{
    // The share picture's render texture on the OpenGL ES device over the
    // machine's driver, cleared to one colour, and its pixels read once for
    // the baseline. The device is current only while the picture's benchmarks
    // run.
    struct PictureBench
    {
        ::RenderTexture* target = nullptr;
        Game::ScreenshotManager* shot = nullptr;
        std::string root;
        GLESTestDevice* gles = nullptr;
        std::vector<uint8_t> pixels;

        PictureBench()
        {
            Bench();
            FileSystem::Start();
            char pattern[] = "/tmp/picturebenchXXXXXX";
            root = mkdtemp(pattern);
            SetPlatformFoldersRoot(root.c_str());
            gles = new GLESTestDevice();
            if (gles->Get() == nullptr)
                return;
            const int size = Game::ScreenshotManager::kPictureSize;
            target = CreateObjectFromCode<::RenderTexture>();
            target->SetWidth(size);
            target->SetHeight(size);
            if (::RenderTexture::SetActive(target))
            {
                gles->Get()->Clear(1, ColorRGBAf(40 / 255.0F, 120 / 255.0F, 200 / 255.0F, 1.0F), 1.0F, 0);
                pixels.assign((size_t)size * size * 4, 0);
                ImageReference image(size, size, size * 4, kTexFormatRGBA32, pixels.data());
                gles->Get()->ReadbackImage(image, 0, 0, size, size, 0, 0);
            }
            ::RenderTexture::SetActive(nullptr);
            ZE::GameObject* rig = Bench().Make("ShotRig");
            shot = rig->AddComponent<Game::ScreenshotManager>();
            shot->renderTexture = reinterpret_cast<ZE::RenderTexture*>(Scripting::ScriptingWrapperFor(target));
            SetGfxDevice(&Bench().device);
        }
    };
    PictureBench& Picture()
    {
        static PictureBench* bench = new PictureBench();
        return *bench;
    }
}

static void BM_MakePostImage(benchmark::State& state)
{
    PictureBench& bench = Picture();
    if (bench.target == nullptr)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    SetGfxDevice(bench.gles->Get());
    for (auto _ : state)
        bench.shot->MakePostImage();
    SetGfxDevice(&Bench().device);
    if (!std::filesystem::is_regular_file(bench.root + "/Documents/SharePicture.png"))
        state.SkipWithError("no picture file was written");
}
BENCHMARK(BM_MakePostImage)->Unit(benchmark::kMicrosecond);

static void BM_MakePostImage_Baseline(benchmark::State& state)
{
    PictureBench& bench = Picture();
    const int size = Game::ScreenshotManager::kPictureSize;
    if (bench.target == nullptr)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    const std::vector<uint8_t>& pixels = bench.pixels;
    std::vector<png_bytep> rows(size);
    for (int y = 0; y < size; ++y)
        rows[y] = const_cast<png_bytep>(pixels.data() + size_t(size - 1 - y) * size * 4);
    std::vector<uint8_t> encoded;
    for (auto _ : state)
    {
        encoded.clear();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("libpng failed");
            break;
        }
        png_set_write_fn(png, &encoded, image_conversion_testing::PngAppend, image_conversion_testing::PngNoFlush);
        // The engine's encoder writes at compression level 1.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(encoded.data());
    }
}
BENCHMARK(BM_MakePostImage_Baseline)->Unit(benchmark::kMicrosecond);

// The gradient over a 4,096-vertex quad mesh. Ours runs ModifyMesh on the
// helper; the baseline does the same work in plain C++ over arrays of the
// same channels: the triangle stream copied out, the scan for the low and
// high y, and the Color32 blend written into every vertex.
namespace
{
    constexpr int kGradientQuads = 1024;

    void QuadCorners(int q, ZuvevEngine::Vector3 corners[4])
    {
        const float x = float(q % 32) * 10.0F;
        const float y = float(q / 32) * 10.0F;
        corners[0] = ZuvevEngine::Vector3(x, y, 0);
        corners[1] = ZuvevEngine::Vector3(x, y + 10, 0);
        corners[2] = ZuvevEngine::Vector3(x + 10, y + 10, 0);
        corners[3] = ZuvevEngine::Vector3(x + 10, y, 0);
    }
}

static void BM_GradientModifyMesh(benchmark::State& state)
{
    namespace ZE = ZuvevEngine;
    GameBench& bench = Bench();
    Game::Gradient* gradient = bench.Make("Gradient")->AddComponent<Game::Gradient>();
    ZE::UI::VertexHelper* vh = Vu2Rid::New<ZE::UI::VertexHelper>();
    for (int q = 0; q < kGradientQuads; ++q)
    {
        ZE::Vector3 corners[4];
        QuadCorners(q, corners);
        for (const ZE::Vector3& corner : corners)
            vh->AddVert(corner, ZE::Color32(255, 255, 255, 255), ZE::Vector2(0, 0));
        vh->AddTriangle(q * 4, q * 4 + 1, q * 4 + 2);
        vh->AddTriangle(q * 4 + 2, q * 4 + 3, q * 4);
    }
    for (auto _ : state)
        gradient->ModifyMesh(vh);
    ZE::UIVertex top{};
    vh->PopulateUIVertex(top, kGradientQuads * 4 - 2);
    if (top.color.r != 255 || vh->get_currentVertCount() != kGradientQuads * 4)
        state.SkipWithError("the mesh was not coloured");
    vh->Dispose();
    bench.Clear();
}
BENCHMARK(BM_GradientModifyMesh)->Unit(benchmark::kMicrosecond);

static void BM_GradientModifyMesh_Baseline(benchmark::State& state)
{
    namespace ZE = ZuvevEngine;
    std::vector<ZE::Vector3> positions, normals;
    std::vector<ZE::Color32> colors;
    std::vector<ZE::Vector2> uv0, uv1;
    std::vector<ZE::Vector4> tangents;
    std::vector<int32_t> indices;
    for (int q = 0; q < kGradientQuads; ++q)
    {
        ZE::Vector3 corners[4];
        QuadCorners(q, corners);
        for (const ZE::Vector3& corner : corners)
        {
            positions.push_back(corner);
            normals.push_back(ZE::Vector3(0, 0, -1));
            colors.push_back(ZE::Color32(255, 255, 255, 255));
            uv0.push_back(ZE::Vector2(0, 0));
            uv1.push_back(ZE::Vector2(0, 0));
            tangents.push_back(ZE::Vector4(1, 0, 0, -1));
        }
        for (int i : {0, 1, 2, 2, 3, 0})
            indices.push_back(q * 4 + i);
    }
    const ZE::Color32 start(255, 255, 255, 255);
    const ZE::Color32 end(0, 0, 0, 255);
    std::vector<ZE::UIVertex> stream;
    for (auto _ : state)
    {
        stream.clear();
        for (int32_t index : indices)
        {
            ZE::UIVertex v{};
            v.position = positions[index];
            v.normal = normals[index];
            v.color = colors[index];
            v.uv0 = uv0[index];
            v.uv1 = uv1[index];
            v.tangent = tangents[index];
            stream.push_back(v);
        }
        float low = stream[0].position.y;
        float high = low;
        for (size_t i = stream.size() - 1; i >= 1; --i)
        {
            const float c = stream[i].position.y;
            if (c > high)
                high = c;
            else if (c < low)
                low = c;
        }
        const float scale = 1.0F / (high - low);
        for (size_t i = 0; i < positions.size(); ++i)
            colors[i] = ZE::Color32::Lerp(end, start, (positions[i].y - low) * scale);
        benchmark::DoNotOptimize(colors.data());
    }
}
BENCHMARK(BM_GradientModifyMesh_Baseline)->Unit(benchmark::kMicrosecond);

// One million draws from a bag of 64 items. Ours draws through the bag (its
// List<int> and its generators); the baseline does the same System.Random
// draws and the same swaps (a new generator per reshuffle, the bag's own for
// the draws in between) on a std::vector<int>.
namespace
{
    constexpr int32_t kBagItems = 64;
    constexpr int kBagDraws = 1000000;
}

static void BM_ShuffleBagNext(benchmark::State& state)
{
    Bench();
    Game::ShuffleBag* bag = Vu2Rid::New<Game::ShuffleBag>();
    for (int32_t i = 0; i < kBagItems; ++i)
        bag->Add(i);
    int64_t sum = 0;
    for (auto _ : state)
    {
        for (int draw = 0; draw < kBagDraws; ++draw)
            sum += bag->Next();
        benchmark::DoNotOptimize(sum);
    }
    if (sum < 0)
        state.SkipWithError("the bag drew nothing");
}
BENCHMARK(BM_ShuffleBagNext)->Unit(benchmark::kMillisecond);

static void BM_ShuffleBagNext_Baseline(benchmark::State& state)
{
    Bench();
    std::vector<int32_t> items;
    items.reserve(kBagItems);
    for (int32_t i = 0; i < kBagItems; ++i)
        items.push_back(i);
    int32_t cursor = -1;
    System::Random* random = System::Random::New();
    int64_t sum = 0;
    for (auto _ : state)
    {
        for (int draw = 0; draw < kBagDraws; ++draw)
        {
            if (cursor < 1)
            {
                cursor = kBagItems - 1;
                System::Random* shuffle = System::Random::New();
                for (int32_t n = kBagItems - 1; n >= 1; --n)
                    std::swap(items[size_t(n)], items[size_t(shuffle->Next(n + 1))]);
                sum += items[0];
                continue;
            }
            const int32_t k = random->Next(cursor + 1);
            const int32_t value = items[size_t(k)];
            items[size_t(k)] = items[size_t(cursor)];
            items[size_t(cursor)] = value;
            --cursor;
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    if (sum < 0)
        state.SkipWithError("the model drew nothing");
}
BENCHMARK(BM_ShuffleBagNext_Baseline)->Unit(benchmark::kMillisecond);
