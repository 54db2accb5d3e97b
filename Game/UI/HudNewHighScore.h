#pragma once
// HudNewHighScore: the new-best banner of the heads-up display. It is out of
// sight at anchored y 1000 (900 or more counts as hidden); its entry clip
// brings it in and leaves it there, so it shows at most once per run however
// many gates beat the best score. One scene instance, published in Awake.
// Main thread.

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"

namespace Game
{
    class HudNewHighScore : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(HudNewHighScore, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<HudNewHighScore> instance;

        // Publishes the instance, caches the rect transform and the animation, hides.
        void Awake();
        // At every run reset: hidden.
        void OnGameInit();
        // Plays the entry clip unless the banner is coming in or already out.
        void Show();
        // Stops the clip and puts the banner back out of sight.
        void Hide();

        static constexpr const char* kShowClip = "HudNewHighScoreShow";
        static constexpr float kHiddenY = 1000.0F;
        // At or above this anchored y the banner counts as hidden.
        static constexpr float kShownBelowY = 900.0F;

    private:
        ZuvevEngine::ObjectRef<ZuvevEngine::RectTransform> rectTransform;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> anim;

        void PutOutOfSight();
    };
}
