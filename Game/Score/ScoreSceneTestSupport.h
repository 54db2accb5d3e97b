#pragma once
// The score's and the bonus word's part of the game's test scene, built in
// code: the score keeper; the word's manager with its five letters (each a
// bonus-letter-tagged trigger circle with a collect clip and a visual child,
// parked far away); the shop with three cars (the last two-tone) and two
// eggs (the second of design 1), at the default price, and the themes
// (fixed at theme 0 unless a test frees them, with kTheme0Background and
// kTheme1Background); and the strip with five lit and five unlit letters and
// its show and hide clips (clips of their length: the legacy animation
// samples no curves yet, so nothing moves). Objects with scripts are built inactive
// and activated once their references are set, so every Awake sees a
// configured scene. The fixture (GameTest) builds it before the game object
// wakes and destroys it after each test.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Game/BonusWord/WordBonusManager.h"
#include "Game/GameTags.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Shop/ShopManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Animation/MadeClip.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "UIFramework/MadeGameObjects.h"

namespace GameTests
{
    class ScoreScene : protected UIFrameworkTest::MadeGameObjects
    {
    public:
        static constexpr float kCollectClipLength = 0.1F;
        static constexpr float kStripClipLength = 0.3F;
        static constexpr int kCars = 3;
        static constexpr int kEggs = 2;
        static constexpr ZuvevEngine::Color kTheme0Background = ZuvevEngine::Color(0.1F, 0.2F, 0.3F, 1.0F);
        static constexpr ZuvevEngine::Color kTheme1Background = ZuvevEngine::Color(0.7F, 0.6F, 0.5F, 1.0F);

        void Build()
        {
            namespace ZE = ZuvevEngine;
            ZE::GameObject* score = MakeInactive("Score");
            m_Score = score->AddComponent<Game::ScoreManager>();

            ZE::GameObject* shop = MakeInactive("Shop");
            m_Shop = shop->AddComponent<Game::ShopManager>();
            m_Shop->carThemes = Vu2Rid::ArrayOf<Game::CarTheme*>::New(kCars);
            for (uintptr_t i = 0; i < uintptr_t(kCars); ++i)
                m_Shop->carThemes[i] = Vu2Rid::New<Game::CarTheme>();
            m_Shop->carThemes[uintptr_t(kCars - 1)]->twoTone = true;
            m_Shop->eggThemes = Vu2Rid::ArrayOf<Game::EggTheme*>::New(kEggs);
            for (uintptr_t i = 0; i < uintptr_t(kEggs); ++i)
                m_Shop->eggThemes[i] = Vu2Rid::New<Game::EggTheme>();
            m_Shop->eggThemes[1]->design = 1;
            m_Shop->carTwoTonePart = Make("TwoTonePart", shop);
            m_Shop->eggDesign0 = Make("EggDesign0", shop);
            m_Shop->eggDesign1 = Make("EggDesign1", shop);
            m_Themes = shop->AddComponent<Game::ThemeManager>();
            m_Themes->fixedTheme = true;
            m_Themes->theme0 = Vu2Rid::New<Game::Theme>();
            m_Themes->theme0->cameraBackground = kTheme0Background;
            m_Themes->theme1 = Vu2Rid::New<Game::Theme>();
            m_Themes->theme1->cameraBackground = kTheme1Background;

            ZE::GameObject* word = MakeInactive("WordBonus");
            m_Word = word->AddComponent<Game::WordBonusManager>();
            m_Word->letters = Vu2Rid::ArrayOf<Game::BonusLetter*>::New(Game::kBonusWordLength);
            for (int i = 0; i < Game::kBonusWordLength; ++i)
            {
                ZE::GameObject* letter = Make(("Letter" + std::to_string(i)).c_str(), word);
                letter->set_tag(Game::GameTags::BonusLetter());
                letter->get_transform()->set_position(ZE::Vector3(Game::kParkedLetterX, Game::kParkedLetterY, 0.0F));
                CircleCollider2D* circle = AddNative<CircleCollider2D>(letter, "CircleCollider2D");
                circle->m_Radius = 0.5F;
                circle->SetIsTrigger(true);
                circle->RecreateCollider(false, nullptr);
                ZE::Animation* animation = letter->AddComponent<ZE::Animation>();
                AddClip(animation, Game::BonusLetter::kCollectClip, kCollectClipLength);
                Game::BonusLetter* pickup = letter->AddComponent<Game::BonusLetter>();
                pickup->letterIndex = i;
                pickup->animation = animation;
                pickup->visual = Make("Visual", letter)->get_transform();
                m_Word->letters[uintptr_t(i)] = pickup;
            }

            ZE::GameObject* strip = MakeInactive("WordStrip");
            m_StripRect = strip->AddComponent<ZE::RectTransform>();
            ZE::Animation* stripAnimation = strip->AddComponent<ZE::Animation>();
            AddClip(stripAnimation, Game::WordBonusUI::kShowClip, kStripClipLength);
            AddClip(stripAnimation, Game::WordBonusUI::kHideClip, kStripClipLength);
            m_Strip = strip->AddComponent<Game::WordBonusUI>();
            m_Strip->lettersOn = Vu2Rid::ArrayOf<ZE::GameObject*>::New(Game::kBonusWordLength);
            m_Strip->lettersOff = Vu2Rid::ArrayOf<ZE::GameObject*>::New(Game::kBonusWordLength);
            for (uintptr_t i = 0; i < uintptr_t(Game::kBonusWordLength); ++i)
            {
                m_Strip->lettersOn[i] = Make("Lit", strip);
                m_Strip->lettersOff[i] = Make("Unlit", strip);
            }

            for (ZE::GameObject* root : m_Inactive)
                root->SetActive(true);
            m_Inactive.clear();
        }

        void Destroy()
        {
            DestroyMade();
            *this = ScoreScene();
        }

        // The native animation behind a wrapper.
        static ::Animation& NativeAnimation(ZuvevEngine::Animation* animation)
        {
            return *AnimationFromInstanceID(animation->GetInstanceID());
        }
        // The name of the state playing, or "".
        static std::string Playing(ZuvevEngine::Animation* animation)
        {
            return PlayingStateName(NativeAnimation(animation));
        }
        // Lit positions as '1', unlit as '0'; '?' where both or neither show.
        std::string StripLights() const
        {
            std::string lights;
            for (uintptr_t i = 0; i < uintptr_t(Game::kBonusWordLength); ++i)
            {
                const bool on = m_Strip->lettersOn[i]->get_activeSelf();
                const bool off = m_Strip->lettersOff[i]->get_activeSelf();
                lights += on == off ? '?' : on ? '1' : '0';
            }
            return lights;
        }

        Game::ScoreManager* m_Score = nullptr;
        Game::ShopManager* m_Shop = nullptr;
        Game::ThemeManager* m_Themes = nullptr;
        Game::WordBonusManager* m_Word = nullptr;
        Game::WordBonusUI* m_Strip = nullptr;
        ZuvevEngine::RectTransform* m_StripRect = nullptr;

    private:
        ZuvevEngine::GameObject* MakeInactive(const char* name)
        {
            ZuvevEngine::GameObject* made = Make(name);
            made->SetActive(false);
            m_Inactive.push_back(made);
            return made;
        }
        template<class T>
        static T* AddNative(ZuvevEngine::GameObject* gameObject, const char* className)
        {
            std::string error;
            auto& native = *static_cast<::Zuvev::GameObject*>(::Object::IDToPointer(gameObject->GetInstanceID()));
            Zuvev::Component* added = AddComponent(native, className, &error);
            if (added == nullptr)
            {
                fprintf(stderr, "the score's scene cannot be built: %s %s\n", className, error.c_str());
                abort();
            }
            return static_cast<T*>(added);
        }
        ::AnimationClip& AddClip(ZuvevEngine::Animation* animation, const char* name, float length)
        {
            const MadeClip made = MakeClipOfLength(name, length);
            m_Made.push_back(made.instanceID);
            AddClipToAnimation(NativeAnimation(animation), *made.clip);
            return *made.clip;
        }

        std::vector<ZuvevEngine::GameObject*> m_Inactive;
    };
}
