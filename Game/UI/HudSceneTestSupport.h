#pragma once
// The hints and the new-best banner of the game's test scene, built in code:
// MessageHowTo with its two hint objects, and HudNewHighScore on a rect
// transform with an animation whose entry clip plays kShowClipLength of
// scaled time (the legacy animation samples no curves yet: the banner stays). Both are built
// inactive and woken once their references are set. The game fixture
// (GameTestSupport.h) builds this with its scene and destroys it after each
// test.

#include <string>

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Game/UI/HudNewHighScore.h"
#include "Game/UI/MessageHowTo.h"
#include "Runtime/Animation/MadeClip.h"
#include "UIFramework/MadeGameObjects.h"

namespace GameTests
{
    class HudScene : protected UIFrameworkTest::MadeGameObjects
    {
    public:
        static constexpr float kShowClipLength = 0.5F;
        // Where the entry clip leaves the banner.
        static constexpr float kShownY = 0.0F;
        static constexpr float kBannerX = 12.0F;

        void Build()
        {
            namespace ZE = ZuvevEngine;
            ZE::GameObject* howTo = Make("MessageHowTo");
            howTo->SetActive(false);
            m_HowTo = howTo->AddComponent<Game::MessageHowTo>();
            m_HowTo->hint1 = Make("Hint1", howTo);
            m_HowTo->hint2 = Make("Hint2", howTo);

            ZE::GameObject* banner = Make("HudNewHighScore");
            banner->SetActive(false);
            m_BannerRect = banner->AddComponent<ZE::RectTransform>();
            m_BannerRect->set_anchoredPosition(ZE::Vector2(kBannerX, kShownY));
            m_BannerAnimation = banner->AddComponent<ZE::Animation>();
            const MadeClip made = MakeClipOfLength(Game::HudNewHighScore::kShowClip, kShowClipLength);
            m_Made.push_back(made.instanceID);
            AddClipToAnimation(NativeAnimation(), *made.clip);
            m_Banner = banner->AddComponent<Game::HudNewHighScore>();

            howTo->SetActive(true);
            banner->SetActive(true);
        }

        void Destroy()
        {
            DestroyMade();
            *this = HudScene();
        }

        ::Animation& NativeAnimation() const { return *AnimationFromInstanceID(m_BannerAnimation->GetInstanceID()); }
        bool BannerPlaying() const { return !PlayingStateName(NativeAnimation()).empty(); }
        float BannerY() const { return m_BannerRect->get_anchoredPosition().y; }

        Game::MessageHowTo* m_HowTo = nullptr;
        Game::HudNewHighScore* m_Banner = nullptr;
        ZuvevEngine::RectTransform* m_BannerRect = nullptr;
        ZuvevEngine::Animation* m_BannerAnimation = nullptr;
    };
}
