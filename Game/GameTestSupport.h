#pragma once
// The game's test fixture: the runtime with the engine assembly, the UI
// framework's image, the kits' image and the game's; the player's stand-in
// classes; time, delayed calls and the input manager; a 320 x 568-point view
// on a 640 x 1136-pixel screen; the preferences in a store in memory; and the
// headless driver's tick (the shell's UI events, input processing, the
// canvases, one frame of scripts, end of input frame). Touches go through the
// shell's touch entry points; positions are screen pixels from the
// bottom-left.
//
// The scene, built in code: an event system (standalone input module,
// running before every game script) over a screen-space canvas with a
// graphic raycaster and one button ("Button", 200 x 100 pixels at 100, 300);
// the light; the car's start point; the sound manager with its three sources
// and clips; the score's, shop's and bonus word's scene
// (Score/ScoreSceneTestSupport.h), then the car's scene over a 2D world that
// each fixed step steps (CarSceneTestSupport.h), whose shell burst reads the
// shop as it wakes; the hints and the new-best banner
// (UI/HudSceneTestSupport.h); and the game object "Game" with GameLogic and InputHandler,
// awakened last, once every reference is set. Frames run from there: the
// first frame's Start enters the menu.

#include <memory>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Game/Ads/AdsTestSupport.h"
#include "Game/CarSceneTestSupport.h"
#include "Game/GameAssembly.h"
#include "Game/GameHookLog.h"
#include "Game/GameLogic.h"
#include "Game/InputHandler.h"
#include "Game/Score/ScoreSceneTestSupport.h"
#include "Game/SoundManager.h"
#include "Game/UI/HudSceneTestSupport.h"
#include "Platform/Device/PlatformDevice.h"
#include "PlatformDependent/iPhonePlayer/HeadlessInputTestSupport.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/Preferences/UserDefaults.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioDataFolderForTests.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "ServiceKits/ServiceKitsAssembly.h"
#include "UIFramework/Controls/Button.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/StandaloneInputModule.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/MadeGameObjects.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace GameTests
{
    class GameTest : public EngineScriptingAPITest::OverTheEngine, protected UIFrameworkTest::MadeGameObjects, protected HeadlessInputTest
    {
    protected:
        static constexpr float kFrameSeconds = 0.02F;
        // The button's rectangle on the screen, in pixels.
        static constexpr float kButtonX = 100.0F, kButtonY = 300.0F, kButtonWidth = 200.0F, kButtonHeight = 100.0F;
        // The event system runs before every game script.
        static constexpr int kEventSystemExecutionOrder = -1000;

        void SetUp() override
        {
            RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
            RegisterTestImageOnce(ServiceKits::RegisterServiceKitsAssembly);
            RegisterTestImageOnce(Game::RegisterGameAssembly);
            RegisterPlayerStandIns();
            OverTheEngine::SetUp();
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, ZuvevEngine::UI::kAssemblyName, ServiceKits::kAssemblyName, Game::kAssemblyName});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            MakeManager<QualitySettings>(ManagerContext::kQualitySettings)->Reset();
            // The sources play through the kit on the null output, which never
            // renders here: every play keeps its channel, so a clip's channels
            // count its plays.
            m_AudioData.reset(new ScopedAudioDataFolder());
            AudioManager* audio = MakeManager<AudioManager>(ManagerContext::kAudioManager);
            audio->Reset();
            audio->AwakeFromLoad(kDefaultAwakeFromLoad);
            // The cameras' frames read the lightmaps too.
            MakeManager<LightmapSettings>(ManagerContext::kLightmapSettings);
            CarScene::Prepare();
            StartTimeManagerAtZero(GetTimeManager());
            while (GetTimeManager().StepFixedTime())
            {
            }
            SetUpHeadlessInput(MakeManager<InputManager>(ManagerContext::kInputManager));
            SetStandardUserDefaults(&m_Prefs);
            ClearKitJournal();
            ResetAdKits();
            SetSystemLanguage("en");
            iphone::ResetDeviceInfoCaches();
            Game::RecordHooks(false);
        }
        void TearDown() override
        {
            DestroyMade();
            GetDelayedCallManager().ClearAll();
            TearDownHeadlessInput();
            SetStandardUserDefaults(nullptr);
            ClearKitJournal();
            ResetAdKits();
            SetSystemLanguageFromEnvironment();
            iphone::ResetDeviceInfoCaches();
            systeminfo::SetRuntimePlatformForTests(-1);
            Game::RecordHooks(false);
            OverTheEngine::TearDown();
            m_AudioData.reset();
        }

        // The scene above; set preferences, language and platform before.
        void BuildScene()
        {
            namespace ES = ZuvevEngine::EventSystems;
            namespace UI = ZuvevEngine::UI;
            ZuvevEngine::GameObject* canvas = Make("Canvas");
            canvas->AddComponent<ZuvevEngine::RectTransform>();
            SetCanvasRenderModeForTests(canvas->AddComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 0);
            canvas->AddComponent<UI::GraphicRaycaster>();
            ZuvevEngine::GameObject* button = Make("Button", canvas);
            ZuvevEngine::RectTransform* rect = button->AddComponent<ZuvevEngine::RectTransform>();
            rect->set_anchorMin(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_anchorMax(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_pivot(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_sizeDelta(ZuvevEngine::Vector2(kButtonWidth, kButtonHeight));
            rect->set_anchoredPosition(ZuvevEngine::Vector2(kButtonX, kButtonY));
            button->AddComponent<UI::Image>();
            m_Button = button->AddComponent<UI::Button>();

            m_Light = MakeWith<ZuvevEngine::Light>("Light");
            m_CarStart = Make("CarStart")->get_transform();
            m_CarStart->set_position(ZuvevEngine::Vector3(0.0F, 1.0F, 0.0F));

            ZuvevEngine::GameObject* sound = Make("Sound");
            sound->SetActive(false);
            m_Sound = sound->AddComponent<Game::SoundManager>();
            m_Sound->audioSource1 = MakeWith<ZuvevEngine::AudioSource>("Source1", sound);
            m_Sound->audioSource2 = MakeWith<ZuvevEngine::AudioSource>("Source2", sound);
            m_Sound->audioSource3 = MakeWith<ZuvevEngine::AudioSource>("Source3", sound);
            ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip>* clips[] = {
                &m_Sound->clipButton, &m_Sound->clipCoin, &m_Sound->clipEggExplosion, &m_Sound->clipError, &m_Sound->clipGameOver,
                &m_Sound->clipGameStart, &m_Sound->clipUnused, &m_Sound->clipUnlock, &m_Sound->clipBonusLetter, &m_Sound->clipScore,
                &m_Sound->clipCoinVideoReward};
            for (ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip>* clip : clips)
                *clip = MakeClip();

            ZuvevEngine::GameObject* game = Make("Game");
            game->SetActive(false);
            m_Logic = game->AddComponent<Game::GameLogic>();
            m_Logic->carStartPoint = m_CarStart;
            m_Logic->sceneLight = m_Light;
            m_Handler = game->AddComponent<Game::InputHandler>();
            m_Ads = game->AddComponent<Game::AdsManager>();
            // The shop wakes before the car's effects, which read its designs at wake.
            m_ScoreScene.Build();
            m_CarScene.Build();
            m_HudScene.Build();
            BuildGameComponents();
            sound->SetActive(true);
            game->SetActive(true);

            // Made after the game's scripts, it still runs before them.
            SetExecutionOrder(ScriptingClassOf<ES::EventSystem>(), kEventSystemExecutionOrder);
            m_Events = MakeWith<ES::EventSystem>("Events");
            m_Events->get_gameObject()->AddComponent<ES::StandaloneInputModule>();
        }

        // The test's objects and the car's scene.
        void DestroyMade()
        {
            m_CarScene.Destroy();
            m_ScoreScene.Destroy();
            m_HudScene.Destroy();
            MadeGameObjects::DestroyMade();
        }

        // The rest of the game's scene: a fixture that extends this one adds
        // its objects and components here. The sound manager's and the game's
        // objects stay inactive until it returns, so their references can be
        // set before any of them wakes.
        virtual void BuildGameComponents() {}

        // The driver's tick after the shell's events; time moves on by seconds of real time.
        void Tick(double seconds = kFrameSeconds)
        {
            BeginInputFrame();
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            RunScriptFrame(*m_Clock, seconds, &StepPhysics2D);
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            gPlayerLoopCallbacks.WillRenderCanvases();
            EndInputFrame();
            StartPlayedSounds();
        }
        // What the frame's audio update starts: the sounds played since the
        // last (until then a second play of a waiting sound only resumes it).
        static void StartPlayedSounds()
        {
            if (AudioManager* audio = GetAudioManagerPtr())
                audio->ProcessScheduledSources();
        }
        void Ticks(int count)
        {
            for (int i = 0; i < count; ++i)
                Tick();
        }
        // Ticks for seconds of real time (whole frames).
        void TickFor(double seconds) { Ticks(int(std::lround(seconds / kFrameSeconds))); }

        // How often the hook was noted since recording began (Game::RecordHooks).
        static int CountHook(const char* hook)
        {
            const std::vector<std::string>& hooks = Game::RecordedHooks();
            return int(std::count(hooks.begin(), hooks.end(), hook));
        }

        // A new finger down, moved or lifted before the next tick, at a screen pixel.
        int Press(float pixelX, float pixelY)
        {
            Send(++m_Fingers, display::TouchScript::kDown, pixelX, pixelY);
            m_Down.push_back(m_Fingers);
            return m_Fingers;
        }
        void Release(int finger, float pixelX, float pixelY)
        {
            Send(finger, display::TouchScript::kUp, pixelX, pixelY);
            m_Down.erase(std::remove(m_Down.begin(), m_Down.end(), finger), m_Down.end());
        }
        // Lifts every finger still down, at the screen's corner.
        void ReleaseAll()
        {
            while (!m_Down.empty())
                Release(m_Down.back(), 0.0F, 0.0F);
        }
        void Send(int finger, display::TouchScript::Action phase, float pixelX, float pixelY) { SendTouch(finger, phase, pixelX, pixelY); }

        // The native object behind a wrapper.
        template<class Native, class Wrapper>
        static Native& NativeOf(Wrapper* wrapper)
        {
            return *static_cast<Native*>(::Object::IDToPointer(wrapper->GetInstanceID()));
        }
        static AudioSource& NativeSource(ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> source) { return NativeOf<AudioSource>(source.Get()); }
        static AudioClip* NativeClip(ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clip)
        {
            return static_cast<AudioClip*>(::Object::IDToPointer(clip->GetInstanceID()));
        }
        // The plays of the clip so far.
        static int Plays(ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clip) { return ChannelsOf(NativeClip(clip)); }

        CarScene m_CarScene;
        ScoreScene m_ScoreScene;
        HudScene m_HudScene;
        UserDefaults m_Prefs;
        std::vector<int> m_Down;
        ScopedManualTimeSource m_Clock;
        std::unique_ptr<ScopedAudioDataFolder> m_AudioData;

        ZuvevEngine::EventSystems::EventSystem* m_Events = nullptr;
        ZuvevEngine::UI::Button* m_Button = nullptr;
        ZuvevEngine::Light* m_Light = nullptr;
        ZuvevEngine::Transform* m_CarStart = nullptr;
        Game::SoundManager* m_Sound = nullptr;
        Game::GameLogic* m_Logic = nullptr;
        Game::InputHandler* m_Handler = nullptr;
        Game::AdsManager* m_Ads = nullptr;

    private:
        template<class T>
        static ScriptingClassPtr ScriptingClassOf()
        {
            return reinterpret_cast<ScriptingClassPtr>(Vu2Rid::ClassOf<T>());
        }
        // The class's script asset, made ahead of its first component, runs at that order.
        static void SetExecutionOrder(ScriptingClassPtr klass, int order)
        {
            MonoScript* script = MonoScriptManager::FindRuntimeScript(klass);
            if (script == nullptr)
                script = CreateMonoScriptFromScriptingType(klass);
            script->SetExecutionOrder(order);
        }
        // A clip, destroyed with the test's objects.
        ZuvevEngine::AudioClip* MakeClip()
        {
            ::Object* clip = ::Object::Produce(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
            m_Made.push_back(clip->GetInstanceID());
            m_AudioData->LoadTone(*static_cast<AudioClip*>(clip));
            return reinterpret_cast<ZuvevEngine::AudioClip*>(Scripting::ScriptingWrapperFor(clip));
        }
    };
}
