#pragma once
// The bonus word: five letters placed on the road one at a time, across
// runs. WordBonusManager keeps how many letters of the current word were
// collected and how many words were completed (both stored through
// CryptoPlayerPrefs), places the next letter where the road asks, and counts
// a collected letter. WordBonusUI lights the collected letters in a strip
// for 2 s after each pickup. One scene instance each, published in Awake.
// Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "Game/BonusWord/BonusLetter.h"
#include "Game/GameConfig.h"

namespace Game
{
    inline constexpr int32_t kBonusWordLength = 5;

    class WordBonusManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(WordBonusManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<WordBonusManager> instance;

        // Letters of the current word collected, 0 to 5.
        int32_t collected;
        // Words completed ever.
        int32_t words;
        // The word's letters in order (scene objects, reused).
        Vu2Rid::ArrayOf<BonusLetter*> letters;

        // Loads the progress, collected clamped to [0, 5] and words to at least 0.
        void Awake();
        void OnGameInit();
        void OnGameStart();
        void OnGameOver();

        // Parks every letter, not collectable.
        void HideAllLetters();
        // Places the next letter of the word at the anchor; nothing once the word is complete.
        void SpawnBonusLetter(ZuvevEngine::Transform* anchor);
        // A placed letter picked up; a letter no longer placed is ignored.
        void OnCollectLetter(BonusLetter* letter);
        // After the word was paid: a new word (collected 0, words + 1), stored at once.
        void ResetBonus();
    };

    class WordBonusUI : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(WordBonusUI, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<WordBonusUI> instance;

        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> lettersOn;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> lettersOff;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> anim;

        void Awake();
        // Every position unlit.
        void AllLettersOff();
        // Lights the letters up to index, plays the show clip, hides the strip 2.0 s later.
        void Show(int32_t index);
        void Hide();

        static constexpr const char* kShowClip = ClipNames::kWordBonusShow;
        static constexpr const char* kHideClip = ClipNames::kWordBonusHide;
        static constexpr float kHideDelay = 2.0F;
    };

    void RegisterBonusWordClasses(Vu2RidImage* image, const char* nameSpace);
}
