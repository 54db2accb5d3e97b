#pragma once
// The game's test scene with its menus (over the capture rig and the fade of
// ScreenshotSceneTestSupport.h): a screen-space canvas with a graphic
// raycaster holding the five panels of MenuLogic, every label, marker,
// animation and button they name, and the buttons that are no field of
// theirs (play, leaderboard, achievements, end run, retry, rate, publisher
// page, share, shop back). Each button is an 80 x 80-pixel image with a
// button whose stored click calls its MenuLogic handler by name, in a cell
// of its own (the two sound buttons share one, only one of them showing);
// labels take no taps. Every animation has the clips of the names MenuLogic
// plays on it, 0.3 s each. Once the first frame's Start has run, the shop
// gets its panel (ShopPanelTestSupport.h) and the test enters the menu.

#include <map>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Events/PersistentCall.h"
#include "Game/GameConfig.h"
#include "Game/Screenshot/ScreenshotSceneTestSupport.h"
#include "Game/Shop/ShopPanelTestSupport.h"
#include "Game/UI/MenuLogic.h"
#include "UIFramework/Controls/Button.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Graphics/RawImage.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace GameTests
{
    class MenuTest : public ScreenshotSceneTest
    {
    protected:
        static constexpr float kClipLength = 0.3F;
        static constexpr float kCellSize = 80.0F;

        void SetUp() override
        {
            ScreenshotSceneTest::SetUp();
            BuildScene();
            Tick();
            BuildShopPanel(*m_ScoreScene.m_Shop, [this](const char* name, ZuvevEngine::GameObject* parent) { return Make(name, parent); });
            m_Menu->ShowPanelMenu(true);
            Tick();
        }

        void BuildGameComponents() override
        {
            BuildScreenshotAndFade();
            BuildMenus();
        }

        // A tap on the button: a frame (a panel shown since the last one is laid
        // out and takes taps from the next), down, a frame, up, a frame.
        // The menus move some buttons (the shop button, the tabs): the tap goes
        // where the button is now (on the canvas, world units are pixels).
        void Tap(const std::string& button)
        {
            const ZuvevEngine::Vector3 corner = m_Buttons.at(button)->get_transform()->get_position();
            const ZuvevEngine::Vector2 centre(corner.x + kCellSize / 2.0F, corner.y + kCellSize / 2.0F);
            Tick();
            const int finger = Press(centre.x, centre.y);
            Tick();
            Release(finger, centre.x, centre.y);
            Tick();
        }

        // The name of the clip the animation plays, or "".
        static std::string Playing(const ZuvevEngine::ObjectRef<ZuvevEngine::Animation>& animation)
        {
            return ScoreScene::Playing(animation.Get());
        }
        static bool Shown(const ZuvevEngine::ObjectRef<ZuvevEngine::GameObject>& object) { return object->get_activeSelf(); }
        // Play calls on the interface source so far (the button sound among them).
        // The plays of the first source's clips (the interface's).
        int InterfaceSounds()
        {
            int plays = 0;
            for (auto clip : {m_Sound->clipButton, m_Sound->clipError, m_Sound->clipUnlock, m_Sound->clipGameStart, m_Sound->clipGameOver,
                              m_Sound->clipBonusLetter})
                plays += Plays(clip);
            return plays;
        }
        bool ButtonSoundLast() { return NativeSource(m_Sound->audioSource1).m_AudioClip.GetInstanceID() == m_Sound->clipButton->GetInstanceID(); }

        Game::MenuLogic* m_Menu = nullptr;

    private:
        void BuildMenus()
        {
            namespace ZE = ZuvevEngine;
            namespace UI = ZuvevEngine::UI;
            namespace Clips = Game::ClipNames;
            ZE::GameObject* canvas = Make("MenuCanvas");
            canvas->AddComponent<ZE::RectTransform>();
            SetCanvasRenderModeForTests(canvas->AddComponent<ZE::Canvas>()->GetInstanceID(), 0);
            canvas->AddComponent<UI::GraphicRaycaster>();
            ZE::GameObject* menus = Make("Menus");
            menus->SetActive(false);
            m_Menu = menus->AddComponent<Game::MenuLogic>();
            Game::MenuLogic& m = *m_Menu;

            m.panelCommon = Panel("PanelCommon", canvas);
            m.textCoins = Label("Coins", m.panelCommon.Get());
            m.commonReference = Make("CommonReference", m.panelCommon.Get());
            m.animCoins = Animated(Make("CoinIcon", m.panelCommon.Get()), {Clips::kCoinShake});
            m.commonGraphics = Graphics({m.textCoins.Get()});

            ZE::GameObject* menu = Panel("PanelMenu", canvas);
            m.panelMenu = menu;
            m.textMenuBest = Label("MenuBest", menu);
            m.textMenuGames = Label("MenuGames", menu);
            ButtonAt("Play", menu, "PressMenuButtonPlay");
            m.animShopButton = Animated(ButtonAt("Hero", menu, "PressMenuButtonHero"), {Clips::kShopButtonAttention});
            m.buttonSoundOn = ButtonAt("SoundOn", menu, "PressMenuButtonToggleSFX");
            m.buttonSoundOff = ButtonAt("SoundOff", menu, "PressMenuButtonToggleSFX", /*sameCell*/ true);
            m.buttonNoAds = ButtonAt("NoAds", menu, "PressMenuButtonIAPNoAds");
            m.noAdsBought = Make("NoAdsBought", menu);
            ButtonAt("Leaderboard", menu, "PressMenuButtonGameCenter");
            ButtonAt("Achievements", menu, "PressMenuButtonGameCenterAchievements");
            ZE::ObjectRef<ZE::Animation>* parts[] = {&m.animMenuA, &m.animMenuB, &m.animMenuC};
            for (int i = 0; i < 3; ++i)
                *parts[i] = Animated(Make(("MenuPart" + std::to_string(i)).c_str(), menu), {Clips::kMenuEnter, Clips::kMenuExitToRun, Clips::kMenuExitToShop});
            m.theme0Objects = Objects({Make("Theme0Decoration", menu)});
            m.theme1Objects = Objects({Make("Theme1Decoration", menu)});
            m.menuGraphics = Graphics({m.textMenuBest.Get(), m.textMenuGames.Get()});

            ZE::GameObject* game = Panel("PanelGame", canvas);
            m.panelGame = game;
            m.textGameScore = Label("GameScore", game);
            m.textGameBest = Label("GameBest", game);
            m.animHud = Animated(Make("Hud", game), {Clips::kHudEnter, Clips::kHudExit});
            m.animScore = Animated(Make("ScorePulse", game), {Clips::kScorePulse});
            ButtonAt("EndRun", game, "PressGameEndGame");

            ZE::GameObject* over = Panel("PanelGameOver", canvas);
            m.panelGameOver = over;
            m.textGameOverScore = Label("GameOverScore", over);
            m.textGameOverBest = Label("GameOverBest", over);
            m.videoRewardLabel = Make("VideoReward", over);
            m.animGameOverA = Animated(Make("GameOverA", over), {Clips::kGameOverEnter});
            m.animGameOverB = Animated(Make("GameOverB", over), {Clips::kGameOverEnter, Clips::kGameOverExit});
            ZE::GameObject* frame = Make("ScreenshotFrame", over);
            frame->AddComponent<ZE::RectTransform>();
            m.animScreenshotFrame = Animated(frame, {Clips::kScreenshotFrameEnter});
            ZE::GameObject* image = Make("ScreenshotImage", frame);
            image->AddComponent<ZE::RectTransform>();
            m.screenshotImage = image->AddComponent<UI::RawImage>();
            m.screenshotImage->set_raycastTarget(false);
            m.buttonVideo = ButtonAt("Video", over, "PressGameOverButtonWatchVideoAd");
            m.animVideoButton = Animated(m.buttonVideo.Get(), {Clips::kVideoButton});
            m.bonusWordRow = Make("BonusWordRow", over);
            m.wordComplete = Make("WordComplete", m.bonusWordRow.Get());
            m.wordIncomplete = Make("WordIncomplete", m.bonusWordRow.Get());
            std::vector<ZE::GameObject*> lit;
            std::vector<ZE::GameObject*> unlit;
            for (int i = 0; i < Game::kBonusWordLength; ++i)
            {
                lit.push_back(Make("Lit", m.bonusWordRow.Get()));
                unlit.push_back(Make("Unlit", m.bonusWordRow.Get()));
            }
            m.lettersLit = Objects(lit);
            m.lettersUnlit = Objects(unlit);
            m.gameOverGraphics = Graphics({m.textGameOverScore.Get(), m.textGameOverBest.Get()});
            ButtonAt("Retry", over, "PressGameOverButtonRetry");
            ButtonAt("GameOverLeaderboard", over, "PressGameOverButtonGameCenter");
            ButtonAt("Rate", over, "PressGameOverButtonRateMe");
            ButtonAt("PublisherPage", over, "PressGameOverButtonFacebookOrvanta");
            ButtonAt("Share", over, "PressGameOverButtonShare");

            ZE::GameObject* shop = Panel("PanelShop", canvas);
            m.panelShop = shop;
            m.buttonRestore = ButtonAt("Restore", shop, "PressShopButtonRestoreIAP");
            m.animShop = Animated(Make("ShopEntry", shop), {Clips::kShopEnter});
            m.animTabCars = Animated(ButtonAt("CarsTab", shop, "PressShopButtonShowCars"), {Clips::kTabSelected});
            m.animTabEggs = Animated(ButtonAt("EggsTab", shop, "PressShopButtonShowEggs"), {Clips::kTabSelected});
            ButtonAt("ShopBack", shop, "PressShopButtonBack");
            menus->SetActive(true);
        }

        ZuvevEngine::GameObject* Panel(const char* name, ZuvevEngine::GameObject* parent)
        {
            ZuvevEngine::GameObject* panel = Make(name, parent);
            ZuvevEngine::RectTransform* rect = panel->AddComponent<ZuvevEngine::RectTransform>();
            rect->set_anchorMin(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_anchorMax(ZuvevEngine::Vector2(1.0F, 1.0F));
            rect->set_sizeDelta(ZuvevEngine::Vector2(0.0F, 0.0F));
            return panel;
        }
        ZuvevEngine::UI::Text* Label(const char* name, ZuvevEngine::GameObject* parent)
        {
            ZuvevEngine::GameObject* object = Make(name, parent);
            object->AddComponent<ZuvevEngine::RectTransform>();
            ZuvevEngine::UI::Text* text = object->AddComponent<ZuvevEngine::UI::Text>();
            text->set_raycastTarget(false);
            return text;
        }
        // A button in the next free cell (or the last one's), calling the handler when clicked.
        ZuvevEngine::GameObject* ButtonAt(const char* name, ZuvevEngine::GameObject* parent, const char* handler, bool sameCell = false)
        {
            namespace ZE = ZuvevEngine;
            if (!sameCell)
                ++m_Cells;
            const int cell = m_Cells - 1;
            // Four columns, rows upward from 450 pixels: clear of the fixture's
            // button and below the top tenth of the screen.
            const ZE::Vector2 corner(40.0F + 150.0F * float(cell % 4), 450.0F + 110.0F * float(cell / 4));
            ZE::GameObject* object = Make(name, parent);
            ZE::RectTransform* rect = object->AddComponent<ZE::RectTransform>();
            rect->set_anchorMin(ZE::Vector2(0.0F, 0.0F));
            rect->set_anchorMax(ZE::Vector2(0.0F, 0.0F));
            rect->set_pivot(ZE::Vector2(0.0F, 0.0F));
            rect->set_sizeDelta(ZE::Vector2(kCellSize, kCellSize));
            rect->set_anchoredPosition(corner);
            object->AddComponent<ZE::UI::Image>();
            ZE::UI::Button* button = object->AddComponent<ZE::UI::Button>();
            auto* call = Vu2Rid::New<ZE::Events::PersistentCall>();
            call->m_Target = m_Menu;
            call->m_MethodName = Vu2Rid::NewString(handler);
            call->m_Mode = ZE::Events::PersistentListenerMode::NoArgument;
            call->m_CallState = ZE::Events::ZuvevEventCallState::RuntimeOnly;
            button->get_onClick()->m_PersistentCalls->m_Calls->Add(call);
            m_Buttons[name] = object;
            return object;
        }
        ZuvevEngine::Animation* Animated(ZuvevEngine::GameObject* object, std::initializer_list<const char*> clips)
        {
            ZuvevEngine::Animation* animation = object->AddComponent<ZuvevEngine::Animation>();
            for (const char* name : clips)
            {
                const MadeClip made = MakeClipOfLength(name, kClipLength);
                m_Made.push_back(made.instanceID);
                AddClipToAnimation(ScoreScene::NativeAnimation(animation), *made.clip);
            }
            return animation;
        }
        static Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> Objects(const std::vector<ZuvevEngine::GameObject*>& objects)
        {
            auto array = Vu2Rid::ArrayOf<ZuvevEngine::GameObject*>::New(int32_t(objects.size()));
            for (size_t i = 0; i < objects.size(); ++i)
                array[i] = objects[i];
            return array;
        }
        static Vu2Rid::ArrayOf<ZuvevEngine::UI::Graphic*> Graphics(std::initializer_list<ZuvevEngine::UI::Graphic*> graphics)
        {
            auto array = Vu2Rid::ArrayOf<ZuvevEngine::UI::Graphic*>::New(int32_t(graphics.size()));
            uintptr_t i = 0;
            for (ZuvevEngine::UI::Graphic* graphic : graphics)
                array[i++] = graphic;
            return array;
        }

        std::map<std::string, ZuvevEngine::GameObject*> m_Buttons;
        int m_Cells = 0;
    };
}
