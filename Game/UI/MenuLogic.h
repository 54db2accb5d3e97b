#pragma once
// MenuLogic: the game's interface panels and every one of their buttons. One
// scene instance, published in Awake. It switches the common bar's
// neighbours (the main menu, the heads-up display, the game-over panel and
// the shop) as the run moves through its states, fills their labels from the
// score keeper in English or French, colours them from the current theme and
// handles the buttons, whose clicks the scene wires to the Press... methods
// by name. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/Graphics/Graphic.h"
#include "UIFramework/Graphics/RawImage.h"
#include "UIFramework/Text/Text.h"

namespace Game
{
    struct LocalizedText;

    class MenuLogic : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(MenuLogic, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<MenuLogic> instance;

        // The balance at which the shop button plays its attention clip.
        static constexpr int32_t kShopAttentionCoins = 200;
        static constexpr float kMenuFromGameOverDelay = 0.2F;
        static constexpr float kPublisherPageWait = 1.0F;

        // COMMON: the bar with the coin balance (never switched).
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> panelCommon;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> textCoins;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> commonReference;  // scene data the logic never uses
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animCoins;
        Vu2Rid::ArrayOf<ZuvevEngine::UI::Graphic*> commonGraphics;

        // MENU
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> panelMenu;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> textMenuBest;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> textMenuGames;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> buttonNoAds;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> noAdsBought;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animMenuA;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animMenuB;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animMenuC;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animShopButton;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> buttonSoundOn;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> buttonSoundOff;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> theme0Objects;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> theme1Objects;
        Vu2Rid::ArrayOf<ZuvevEngine::UI::Graphic*> menuGraphics;

        // GAME: the heads-up display.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> panelGame;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> textGameScore;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> textGameBest;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animHud;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animScore;

        // GAMEOVER
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> panelGameOver;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> textGameOverScore;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> textGameOverBest;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> videoRewardLabel;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animGameOverA;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animGameOverB;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animScreenshotFrame;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::RawImage> screenshotImage;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animVideoButton;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> buttonVideo;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> bonusWordRow;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> wordComplete;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> wordIncomplete;
        // One lit and one unlit image per letter of the word.
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> lettersLit;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> lettersUnlit;
        Vu2Rid::ArrayOf<ZuvevEngine::UI::Graphic*> gameOverGraphics;

        // SHOP
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> panelShop;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> buttonRestore;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animShop;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animTabCars;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> animTabEggs;

        // Set by every pause or resume of the application.
        bool linkPending;

        void Awake();

        // Panel operations.
        void ShowPanelMenu(bool changeTheme);
        void ShowPanelMenuFromGameOver();
        void HidePanelMenu(bool runStarting);
        void OnGameStart();
        void UpdateGame();
        void OnTriggerScore();
        void OnGameOver();
        void HidePanelGame();
        void ShowPanelGameOver();
        void HidePanelGameOver();
        void ShowButtonWatchVideoAd();
        void HideButtonWatchVideoAd();
        void ShowVideoReward();
        void ShowPanelShop();
        void HidePanelShop();
        void UpdateButtonSFX();
        void UpdatePanelMenuIAP();
        void UpdatePanelShopIAP();
        void ShakeCoins();
        void OnThemeChange();
        void OnApplicationPause(bool paused);

        // The buttons.
        void PressMenuButtonPlay();
        void PressMenuButtonHero();
        void PressMenuButtonToggleSFX();
        void PressMenuButtonIAPNoAds();
        void PressMenuButtonGameCenter();
        void PressMenuButtonGameCenterAchievements();
        void PressGameEndGame();
        void PressGameOverButtonRetry();
        void PressGameOverButtonWatchVideoAd();
        void PressGameOverButtonGameCenter();
        void PressGameOverButtonRateMe();
        void PressGameOverButtonFacebookOrvanta();
        void PressGameOverButtonShare();
        void PressShopButtonBack();
        void PressShopButtonShowCars();
        void PressShopButtonShowEggs();
        void PressShopButtonRestoreIAP();

        // Coroutines. OpenFacebookPage: the page in the social network's
        // application, then, unless the application was switched away within
        // a second, on the web. PostScreenshot: the picture, then its absolute
        // path and the message to the sharing kit; nothing is shared when no
        // file is there.
        System::Collections::IEnumerator* OpenFacebookPage();
        System::Collections::IEnumerator* PostScreenshot();

        // The text in the game's language (French at its language code).
        static const char* Localized(const LocalizedText& text);
        // The message shared with the picture (without the trailing text).
        static System::String* ShareMessage(int32_t score, int32_t language);

    private:
        // Stops both shop tabs and puts them back in their places.
        void ResetShopTabs();
    };

    // Registers the menus' class with the game's image.
    void RegisterMenuClasses(Vu2RidImage* image, const char* nameSpace);
}
