#pragma once
// MessageHowTo: the two hints of a run, travelling with the car's egg. Hint 1
// shows from the run's start; 1.5 s of game time after the first accelerate
// of the run it gives way to hint 2, which shows for 2.0 s. The end of a run
// cancels both pending steps and hides both hints. One scene instance,
// published in Awake. Main thread.

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"

namespace Game
{
    class MessageHowTo : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(MessageHowTo, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<MessageHowTo> instance;

        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> hint1;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> hint2;

        void Awake();
        void OnGameInit();
        // From the car's run start: hint 1, following the egg.
        void OnGameStart();
        // Every frame the player drives; only the run's first call counts.
        void OnCarAccelerate();
        // While following: at the egg's position.
        void LateUpdate();
        void HideHowTo1();
        void HideHowTo2();
        void OnGameOver();

        static constexpr float kHint1Seconds = 1.5F;
        static constexpr float kHint2Seconds = 2.0F;

    private:
        bool following;
        bool firstPressSeen;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
    };
}
