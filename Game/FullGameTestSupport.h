#pragma once
// The whole game's test scene: the game fixture's scene (GameTestSupport.h)
// with the road (RoadTestSupport.h), the screenshot rig over its 512 x 512
// render texture, the screen fade on its own canvas, and the menus: MenuLogic
// over plain panel objects, labels, animations without clips, one graphic per
// colour list and the screenshot image. Every fan-out of GameLogic reaches
// every component here. BuildMenu (RoadTest) builds it and runs the first
// frame, whose Start enters the menu and starts the 0.25 s fade.

#include <string>
#include <utility>

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "Game/Road/RoadTestSupport.h"
#include "Game/Screenshot/ScreenshotManager.h"
#include "Game/UI/MenuLogic.h"
#include "Runtime/Graphics/RenderTextureStandIn.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Graphics/RawImage.h"

namespace GameTests
{
    class FullGameTest : public RoadTest
    {
    protected:
        void BuildGameComponents() override
        {
            namespace ZE = ZuvevEngine;
            ZE::GameObject* rig = Make("ShotRig");
            rig->SetActive(false);
            m_Shot = rig->AddComponent<Game::ScreenshotManager>();
            m_Shot->screenshotCamera = MakeWith<ZE::Camera>("ShotCamera", rig);
            m_Shot->scoreLabel = Label("ShotScore", rig);
            m_Shot->bestLabel = Label("ShotBest", rig);
            m_Shot->theme0Object = Make("Theme0", rig);
            m_Shot->theme1Object = Make("Theme1", rig);
            ::RenderTexture* target = CreateObjectFromCode<::RenderTexture>();
            target->SetWidth(Game::ScreenshotManager::kPictureSize);
            target->SetHeight(Game::ScreenshotManager::kPictureSize);
            m_Made.push_back(target->GetInstanceID());
            m_Shot->renderTexture = reinterpret_cast<ZE::RenderTexture*>(Scripting::ScriptingWrapperFor(target));

            ZE::GameObject* fadeCanvas = Make("FadeCanvas");
            fadeCanvas->AddComponent<ZE::RectTransform>();
            fadeCanvas->AddComponent<ZE::Canvas>();
            ZE::GameObject* overlay = Make("FadeOverlay", fadeCanvas);
            overlay->AddComponent<ZE::RectTransform>();
            ZE::GameObject* fade = Make("Fade");
            fade->SetActive(false);
            m_Fade = fade->AddComponent<Game::ScreenFadeInOut>();
            m_Fade->fadeImage = overlay->AddComponent<ZE::UI::Image>();
            m_Fade->fadeObject = overlay;

            BuildMenus();
            rig->SetActive(true);
            fade->SetActive(true);
        }

        // The panels shown, of "menu", "game", "gameover" and "shop", joined by '+'.
        std::string Panels() const
        {
            std::string shown;
            const std::pair<const char*, ZuvevEngine::GameObject*> panels[] = {{"menu", m_Menu->panelMenu.Get()},
                                                                              {"game", m_Menu->panelGame.Get()},
                                                                              {"gameover", m_Menu->panelGameOver.Get()},
                                                                              {"shop", m_Menu->panelShop.Get()}};
            for (auto [name, panel] : panels)
                if (panel->get_activeSelf())
                    shown += (shown.empty() ? "" : "+") + std::string(name);
            return shown;
        }

        Game::MenuLogic* m_Menu = nullptr;
        Game::ScreenshotManager* m_Shot = nullptr;
        Game::ScreenFadeInOut* m_Fade = nullptr;

    private:
        ZuvevEngine::UI::Text* Label(const char* name, ZuvevEngine::GameObject* parent)
        {
            ZuvevEngine::GameObject* object = Make(name, parent);
            object->AddComponent<ZuvevEngine::RectTransform>();
            return object->AddComponent<ZuvevEngine::UI::Text>();
        }
        ZuvevEngine::Animation* Animated(const char* name, ZuvevEngine::GameObject* parent) { return MakeWith<ZuvevEngine::Animation>(name, parent); }
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> Objects(const char* name, ZuvevEngine::GameObject* parent, int count)
        {
            auto objects = Vu2Rid::ArrayOf<ZuvevEngine::GameObject*>::New(uintptr_t(count));
            for (uintptr_t i = 0; i < uintptr_t(count); ++i)
                objects[i] = Make((name + std::to_string(i)).c_str(), parent);
            return objects;
        }
        Vu2Rid::ArrayOf<ZuvevEngine::UI::Graphic*> Graphics(const char* name, ZuvevEngine::GameObject* parent)
        {
            auto graphics = Vu2Rid::ArrayOf<ZuvevEngine::UI::Graphic*>::New(1);
            ZuvevEngine::GameObject* object = Make(name, parent);
            object->AddComponent<ZuvevEngine::RectTransform>();
            graphics[0] = object->AddComponent<ZuvevEngine::UI::Image>();
            return graphics;
        }

        // The menus' objects under one root; MenuLogic wakes with the rig and the fade.
        void BuildMenus()
        {
            namespace ZE = ZuvevEngine;
            ZE::GameObject* root = Make("Menus");
            root->AddComponent<ZE::RectTransform>();
            root->AddComponent<ZE::Canvas>();
            ZE::GameObject* menus = Make("MenuLogic");
            menus->SetActive(false);
            Game::MenuLogic& m = *(m_Menu = menus->AddComponent<Game::MenuLogic>());
            m.panelCommon = Make("PanelCommon", root);
            m.textCoins = Label("Coins", m.panelCommon.Get());
            m.commonReference = Make("CommonReference", m.panelCommon.Get());
            m.animCoins = Animated("CoinsAnimation", m.panelCommon.Get());
            m.commonGraphics = Graphics("CommonGraphic", m.panelCommon.Get());

            ZE::GameObject* menu = Make("PanelMenu", root);
            m.panelMenu = menu;
            m.textMenuBest = Label("MenuBest", menu);
            m.textMenuGames = Label("MenuGames", menu);
            m.buttonNoAds = Make("NoAds", menu);
            m.noAdsBought = Make("NoAdsBought", menu);
            m.animMenuA = Animated("MenuA", menu);
            m.animMenuB = Animated("MenuB", menu);
            m.animMenuC = Animated("MenuC", menu);
            m.animShopButton = Animated("ShopButton", menu);
            m.buttonSoundOn = Make("SoundOn", menu);
            m.buttonSoundOff = Make("SoundOff", menu);
            m.theme0Objects = Objects("Theme0Decoration", menu, 1);
            m.theme1Objects = Objects("Theme1Decoration", menu, 1);
            m.menuGraphics = Graphics("MenuGraphic", menu);

            ZE::GameObject* hud = Make("PanelGame", root);
            m.panelGame = hud;
            m.textGameScore = Label("GameScore", hud);
            m.textGameBest = Label("GameBest", hud);
            m.animHud = Animated("Hud", hud);
            m.animScore = Animated("ScorePulse", hud);

            ZE::GameObject* over = Make("PanelGameOver", root);
            m.panelGameOver = over;
            m.textGameOverScore = Label("GameOverScore", over);
            m.textGameOverBest = Label("GameOverBest", over);
            m.videoRewardLabel = Make("VideoReward", over);
            m.animGameOverA = Animated("GameOverA", over);
            m.animGameOverB = Animated("GameOverB", over);
            m.animScreenshotFrame = Animated("ScreenshotFrame", over);
            ZE::GameObject* image = Make("ScreenshotImage", over);
            image->AddComponent<ZE::RectTransform>();
            m.screenshotImage = image->AddComponent<ZE::UI::RawImage>();
            m.animVideoButton = Animated("VideoButtonAnimation", over);
            m.buttonVideo = Make("VideoButton", over);
            m.bonusWordRow = Make("BonusWordRow", over);
            m.wordComplete = Make("WordComplete", over);
            m.wordIncomplete = Make("WordIncomplete", over);
            m.lettersLit = Objects("Lit", over, Game::kBonusWordLength);
            m.lettersUnlit = Objects("Unlit", over, Game::kBonusWordLength);
            m.gameOverGraphics = Graphics("GameOverGraphic", over);

            ZE::GameObject* shop = Make("PanelShop", root);
            m.panelShop = shop;
            m.buttonRestore = Make("Restore", shop);
            m.animShop = Animated("ShopAnimation", shop);
            m.animTabCars = Animated("CarsTab", shop);
            m.animTabEggs = Animated("EggsTab", shop);
            menus->SetActive(true);
        }
    };
}
