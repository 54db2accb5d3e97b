#pragma once
// BonusLetter: one letter pickup of the bonus word, a scene object reused
// across runs. WordBonusManager places it (collectable, collider on, scale
// one) and counts it; the letter only plays its pickup clip and parks
// itself 0.2 s later. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Physics2D/Rigidbody2D.h"
#include "Game/GameConfig.h"

namespace Game
{
    class BonusLetter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(BonusLetter, ZuvevEngine::MonoBehaviour)
    public:
        // Placed and collectable.
        bool isActive;
        bool isCollectPlayed;
        // Position in the word, 0 to 4.
        int32_t letterIndex;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        ZuvevEngine::ObjectRef<ZuvevEngine::Collider2D> letterCollider;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animation;
        // The transform whose scale the word resets to one when it places the letter.
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> visual;

        void Awake();
        // Once per placing: plays the collect clip, parks the letter 0.2 s later.
        void DoCollectAnimation();
        void Hide();

        static constexpr const char* kCollectClip = ClipNames::kBonusLetterCollect;
        static constexpr float kHideDelay = 0.2F;
    };

    // Where a letter waits while it is not placed, far outside the play area.
    inline constexpr float kParkedLetterX = -2300.0F;
    inline constexpr float kParkedLetterY = -1300.0F;
}
