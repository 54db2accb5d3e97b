#pragma once
// GameLogic: the spine of the game. One instance in the game scene, published
// in Awake (GameLogic::instance). It holds the game state, applies the time
// scale of each state, sets the frame-rate, screen and quality settings once
// at wake, and drives every other game component through the run hooks, in
// a fixed order, when a run is prepared (GameInit), started (GameStart) and
// ended (GameOver, then DoGameOver 0.4 s of game time later).
//
// Other components read gameState, language, timeScale and isAccelerating
// through the instance. Main thread, inside the engine's script callbacks and
// delayed calls.

#include <cstdint>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Rendering/Light.h"

namespace Game
{
    enum GameState : int32_t
    {
        kGameStateNone = 0,  // until Start
        kGameStateMenu = 1,
        kGameStatePlaying = 2,
        kGameStateGameOver = 3,
        kGameStateShop = 4,
    };

    // The language code that selects the French texts; every other code selects the default texts.
    inline constexpr int32_t kLanguageFrench = 14;

    class GameLogic : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GameLogic, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<GameLogic> instance;

        // Scene data and run-time state, in this order.
        bool useFixedLanguage;
        int32_t language;
        int32_t gameState;
        float timeScale;
        float timeScaleMenu;
        float timeScalePlay;
        float timeScaleGameOver;
        bool isAccelerating;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> carStartPoint;
        ZuvevEngine::ObjectRef<ZuvevEngine::Light> sceneLight;
        bool isBackButtonLocked;

        void Ctor();
        void Awake();
        void Start();
        void MenuStart();
        void Update();

        // The fan-outs: each calls the hooks of the other components in order.
        void GameInit();
        void GameStart();
        void GameOver();
        void ShowInterstitialAd();
        void DoGameOver();

        // Coroutine: isBackButtonLocked for 2 s of game time.
        System::Collections::IEnumerator* PressedAndroidBackButton();

        // The delay from the end of a run to the game-over fan-out, in game time.
        static constexpr float kGameOverDelay = 0.4F;
        static constexpr float kBackButtonLockSeconds = 2.0F;

    private:
        // timeScale := scale, applied to the engine.
        void ApplyTimeScale(float scale);
    };
}
