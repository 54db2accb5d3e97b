#include "Game/GameLogic.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/QualitySettings.h"
#include "EngineScriptingAPI/Screen.h"
#include "EngineScriptingAPI/Time.h"
#include "Game/Ads/AdsManager.h"
#include "Game/BonusWord/WordBonusManager.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/SceneryCycle.h"
#include "Game/Car/Car.h"
#include "Game/Car/CarEffects.h"
#include "Game/GameHookLog.h"
#include "Game/InputHandler.h"
#include "Game/Road/LevelSection.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Screenshot/ScreenshotManager.h"
#include "Game/SoundManager.h"
#include "Game/UI/HudNewHighScore.h"
#include "Game/UI/MenuLogic.h"
#include "Game/UI/MessageHowTo.h"

VU2RID_DESCRIBE(Game::GameLogic)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(useFixedLanguage);
    VU2RID_FIELD(language);
    VU2RID_PRIVATE_FIELD(gameState);
    VU2RID_PRIVATE_FIELD(timeScale);
    VU2RID_FIELD(timeScaleMenu);
    VU2RID_FIELD(timeScalePlay);
    VU2RID_FIELD(timeScaleGameOver);
    VU2RID_PRIVATE_FIELD(isAccelerating);
    VU2RID_FIELD(carStartPoint);
    VU2RID_FIELD(sceneLight);
    VU2RID_PRIVATE_FIELD(isBackButtonLocked);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(MenuStart);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(GameInit);
    VU2RID_METHOD(GameStart);
    VU2RID_METHOD(GameOver);
    VU2RID_METHOD(ShowInterstitialAd);
    VU2RID_METHOD(DoGameOver);
    VU2RID_METHOD(PressedAndroidBackButton);
}

namespace Game
{
    ZuvevEngine::ObjectRef<GameLogic> GameLogic::instance;

    void GameLogic::Ctor()
    {
        Super::Ctor();
        timeScale = 1.0F;
        timeScaleMenu = 1.0F;
        timeScalePlay = 1.4F;
        timeScaleGameOver = 0.5F;
    }

    void GameLogic::ApplyTimeScale(float scale)
    {
        timeScale = scale;
        ZuvevEngine::Time::set_timeScale(timeScale);
    }

    void GameLogic::Awake()
    {
        instance = this;
        if (!useFixedLanguage)
            language = ZuvevEngine::Application::get_systemLanguage();
        ApplyTimeScale(timeScaleMenu);
        ZuvevEngine::Screen::set_sleepTimeout(-1);
        ZuvevEngine::Application::set_targetFrameRate(60);
        ZuvevEngine::QualitySettings::set_antiAliasing(2);
        sceneLight->set_shadows(ZuvevEngine::LightShadows::None);
    }

    void GameLogic::Start()
    {
        ScoreManager::instance->LoadData();
        MenuStart();
    }

    void GameLogic::MenuStart()
    {
        ScoreManager::instance->CoinUpdate();
        // The menu draws the themes, calls GameInit and shows itself; a scene
        // without the menus (the tests of single parts) prepares the run alone.
        if (MenuLogic::instance)
            MenuLogic::instance->ShowPanelMenu(true);
        else
            GameInit();
        gameState = kGameStateMenu;
    }

    void GameLogic::Update()
    {
        isAccelerating = false;
        if (gameState == kGameStatePlaying && InputHandler::instance->isPressed)
        {
            isAccelerating = true;
            MessageHowTo::instance->OnCarAccelerate();
        }
    }

    void GameLogic::GameInit()
    {
        NoteHook("GameLogic.GameInit");
        ApplyTimeScale(timeScaleMenu);
        if (ScreenshotManager::instance)
            ScreenshotManager::instance->OnGameInit();
        WordBonusManager::instance->OnGameInit();
        AdsManager::instance->OnGameInit();
        FXExplosion::instance->OnGameInit();
        ForegroundCycle::instance->OnGameInit();
        BackgroundCycle::instance->OnGameInit();
        MessageHowTo::instance->OnGameInit();
        HudNewHighScore::instance->OnGameInit();
        EggExplode::instance->OnGameInit();
        // Scenes without a road (the tests of the car alone) skip it, as
        // scenes without the screenshot rig or the menus skip theirs.
        if (LevelSectionManager::instance)
            LevelSectionManager::instance->OnGameInit();
        Car::instance->OnGameInit(carStartPoint->get_position());
        GameCamera::instance->OnGameInit();
    }

    void GameLogic::GameStart()
    {
        NoteHook("GameLogic.GameStart");
        ApplyTimeScale(timeScalePlay);
        WordBonusManager::instance->OnGameStart();
        SoundManager::instance->PlayGameStart();
        ScoreManager::instance->OnGameStart();
        AdsManager::instance->OnGameStart();
        ForegroundCycle::instance->OnGameStart();
        BackgroundCycle::instance->OnGameStart();
        if (LevelSectionManager::instance)
            LevelSectionManager::instance->OnGameStart();
        Car::instance->OnGameStart();
        GameCamera::instance->OnGameStart();
        if (MenuLogic::instance)
        {
            MenuLogic::instance->OnGameStart();
            MenuLogic::instance->UpdateGame();
        }
        gameState = kGameStatePlaying;
    }

    void GameLogic::GameOver()
    {
        // A run ends once, whatever reports the end first.
        if (gameState != kGameStatePlaying)
            return;
        NoteHook("GameLogic.GameOver");
        ApplyTimeScale(timeScaleGameOver);
        gameState = kGameStateGameOver;
        // The question also counts this run's end.
        System::String* chosen = Vu2Rid::NewString(AdsManager::instance->WillShowInterstialAd() ? "ShowInterstitialAd" : "DoGameOver");
        CancelInvoke(chosen);
        Invoke(chosen, kGameOverDelay);
    }

    void GameLogic::ShowInterstitialAd()
    {
        // The game-over display is prepared beneath the advertisement.
        AdsManager::instance->ShowInterstitalAd();
        DoGameOver();
    }

    void GameLogic::DoGameOver()
    {
        NoteHook("GameLogic.DoGameOver");
        AdsManager::instance->OnGameOver();
        WordBonusManager::instance->OnGameOver();
        ScoreManager::instance->OnGameOver();
        Car::instance->OnGameOver();
        Car::instance->egg->OnGameOver();
        ForegroundCycle::instance->OnGameOver();
        BackgroundCycle::instance->OnGameOver();
        MessageHowTo::instance->OnGameOver();
        if (ScreenshotManager::instance)
            ScreenshotManager::instance->CaptureWithDelay();
        SoundManager::instance->PlayGameOver();
        GameCamera::instance->OnGameOver();
        if (MenuLogic::instance)
            MenuLogic::instance->OnGameOver();
    }

    System::Collections::IEnumerator* GameLogic::PressedAndroidBackButton()
    {
        isBackButtonLocked = true;
        co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(kBackButtonLockSeconds);
        isBackButtonLocked = false;
    }
}
