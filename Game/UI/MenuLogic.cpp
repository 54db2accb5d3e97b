#include "Game/UI/MenuLogic.h"

#include <string>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "Game/Ads/AdsManager.h"
#include "Game/BonusWord/WordBonusManager.h"
#include "Game/Car/Car.h"
#include "Game/GameConfig.h"
#include "Game/GameHookLog.h"
#include "Game/GameLogic.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Screenshot/ScreenshotManager.h"
#include "Game/Shop/ShopManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Game/SoundManager.h"
#include "Platform/ManagedRuntime/Vu2RidFile.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"
#include "ServiceKits/SharingBinding.h"

VU2RID_DESCRIBE(Game::MenuLogic)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(panelCommon);
    VU2RID_FIELD(textCoins);
    VU2RID_FIELD(commonReference);
    VU2RID_FIELD(animCoins);
    VU2RID_FIELD(commonGraphics);
    VU2RID_FIELD(panelMenu);
    VU2RID_FIELD(textMenuBest);
    VU2RID_FIELD(textMenuGames);
    VU2RID_FIELD(buttonNoAds);
    VU2RID_FIELD(noAdsBought);
    VU2RID_FIELD(animMenuA);
    VU2RID_FIELD(animMenuB);
    VU2RID_FIELD(animMenuC);
    VU2RID_FIELD(animShopButton);
    VU2RID_FIELD(buttonSoundOn);
    VU2RID_FIELD(buttonSoundOff);
    VU2RID_FIELD(theme0Objects);
    VU2RID_FIELD(theme1Objects);
    VU2RID_FIELD(menuGraphics);
    VU2RID_FIELD(panelGame);
    VU2RID_FIELD(textGameScore);
    VU2RID_FIELD(textGameBest);
    VU2RID_FIELD(animHud);
    VU2RID_FIELD(animScore);
    VU2RID_FIELD(panelGameOver);
    VU2RID_FIELD(textGameOverScore);
    VU2RID_FIELD(textGameOverBest);
    VU2RID_FIELD(videoRewardLabel);
    VU2RID_FIELD(animGameOverA);
    VU2RID_FIELD(animGameOverB);
    VU2RID_FIELD(animScreenshotFrame);
    VU2RID_FIELD(screenshotImage);
    VU2RID_FIELD(animVideoButton);
    VU2RID_FIELD(buttonVideo);
    VU2RID_FIELD(bonusWordRow);
    VU2RID_FIELD(wordComplete);
    VU2RID_FIELD(wordIncomplete);
    VU2RID_FIELD(lettersLit);
    VU2RID_FIELD(lettersUnlit);
    VU2RID_FIELD(gameOverGraphics);
    VU2RID_FIELD(panelShop);
    VU2RID_FIELD(buttonRestore);
    VU2RID_FIELD(animShop);
    VU2RID_FIELD(animTabCars);
    VU2RID_FIELD(animTabEggs);
    VU2RID_PRIVATE_FIELD(linkPending);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(ShowPanelMenu);
    VU2RID_METHOD(ShowPanelMenuFromGameOver);
    VU2RID_METHOD(HidePanelMenu);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(UpdateGame);
    VU2RID_METHOD(OnTriggerScore);
    VU2RID_METHOD(OnGameOver);
    VU2RID_METHOD(HidePanelGame);
    VU2RID_METHOD(ShowPanelGameOver);
    VU2RID_METHOD(HidePanelGameOver);
    VU2RID_METHOD(ShowButtonWatchVideoAd);
    VU2RID_METHOD(HideButtonWatchVideoAd);
    VU2RID_METHOD(ShowVideoReward);
    VU2RID_METHOD(ShowPanelShop);
    VU2RID_METHOD(HidePanelShop);
    VU2RID_METHOD(UpdateButtonSFX);
    VU2RID_METHOD(UpdatePanelMenuIAP);
    VU2RID_METHOD(UpdatePanelShopIAP);
    VU2RID_METHOD(ShakeCoins);
    VU2RID_METHOD(OnThemeChange);
    VU2RID_METHOD(OnApplicationPause);
    VU2RID_METHOD(PressMenuButtonPlay);
    VU2RID_METHOD(PressMenuButtonHero);
    VU2RID_METHOD(PressMenuButtonToggleSFX);
    VU2RID_METHOD(PressMenuButtonIAPNoAds);
    VU2RID_METHOD(PressMenuButtonGameCenter);
    VU2RID_METHOD(PressMenuButtonGameCenterAchievements);
    VU2RID_METHOD(PressGameEndGame);
    VU2RID_METHOD(PressGameOverButtonRetry);
    VU2RID_METHOD(PressGameOverButtonWatchVideoAd);
    VU2RID_METHOD(PressGameOverButtonGameCenter);
    VU2RID_METHOD(PressGameOverButtonRateMe);
    VU2RID_METHOD(PressGameOverButtonFacebookOrvanta);
    VU2RID_METHOD(PressGameOverButtonShare);
    VU2RID_METHOD(PressShopButtonBack);
    VU2RID_METHOD(PressShopButtonShowCars);
    VU2RID_METHOD(PressShopButtonShowEggs);
    VU2RID_METHOD(PressShopButtonRestoreIAP);
    VU2RID_METHOD(OpenFacebookPage);
    VU2RID_METHOD(PostScreenshot);
}

namespace Game
{
    using namespace ZuvevEngine;

    ObjectRef<MenuLogic> MenuLogic::instance;

    namespace
    {
        // The shop button's place, and the shop tabs', when at rest.
        const Vector3 kShopButtonPosition(0.0F, -360.0F, 0.0F);
        const Vector3 kCarsTabPosition(-64.0F, -360.0F, 0.0F);
        const Vector3 kEggsTabPosition(-192.0F, -360.0F, 0.0F);
        // Where the screenshot frame starts its entry clip.
        const Vector3 kScreenshotFramePosition(1600.0F, -220.0F, 0.0F);

        System::String* Text(const std::string& text) { return Vu2Rid::NewString(text.c_str()); }
        System::String* Number(int32_t value) { return Text(std::to_string(value)); }
        System::String* Prefixed(const LocalizedText& prefix, int32_t value) { return Text(MenuLogic::Localized(prefix) + std::to_string(value)); }

        void Play(const ObjectRef<Animation>& animation, const char* clip) { animation->Play(Vu2Rid::NewString(clip)); }
        // Stops the animation and puts its object at rest (no rotation) at the local position.
        void StopAt(const ObjectRef<Animation>& animation, Vector3 localPosition)
        {
            animation->Stop();
            Transform* transform = animation->get_transform();
            transform->set_localRotation(Quaternion::get_identity());
            transform->set_localPosition(localPosition);
        }
        void SetActiveAll(const Vu2Rid::ArrayOf<GameObject*>& objects, bool active)
        {
            for (uintptr_t i = 0; i < objects.Length(); ++i)
                objects[i]->SetActive(active);
        }
        void Colour(const Vu2Rid::ArrayOf<UI::Graphic*>& graphics, Color color)
        {
            for (uintptr_t i = 0; i < graphics.Length(); ++i)
                graphics[i]->set_color(color);
        }
        bool NoAdsBought() { return AdsManager::instance->noAds; }
    }

    void MenuLogic::Awake() { instance = this; }

    const char* MenuLogic::Localized(const LocalizedText& text)
    {
        return GameLogic::instance && GameLogic::instance->language == kLanguageFrench ? text.french : text.english;
    }

    void MenuLogic::ShowPanelMenu(bool changeTheme)
    {
        NoteHook("MenuLogic.ShowPanelMenu");
        if (changeTheme)
            ThemeManager::instance->ChangeTheme();
        GameLogic::instance->GameInit();
        if (ScreenFadeInOut::instance)
            ScreenFadeInOut::instance->DoTransition();
        panelMenu->SetActive(true);
        panelGame->SetActive(false);
        panelGameOver->SetActive(false);
        animShopButton->Stop();
        animShopButton->get_transform()->set_localRotation(Quaternion::get_identity());
        if (ScoreManager::instance->coins >= kShopAttentionCoins)
            Play(animShopButton, ClipNames::kShopButtonAttention);
        UpdateButtonSFX();
        Play(animMenuA, ClipNames::kMenuEnter);
        Play(animMenuB, ClipNames::kMenuEnter);
        Play(animMenuC, ClipNames::kMenuEnter);
        HideButtonWatchVideoAd();
        UpdatePanelMenuIAP();
        HidePanelShop();
        textMenuBest->set_text(Prefixed(MenuTexts::kMenuBestPrefix, ScoreManager::instance->bestScore));
        textMenuGames->set_text(Prefixed(MenuTexts::kGamesPlayedPrefix, ScoreManager::instance->gamesPlayed));
        GameLogic::instance->gameState = kGameStateMenu;
    }

    void MenuLogic::ShowPanelMenuFromGameOver() { ShowPanelMenu(true); }

    void MenuLogic::HidePanelMenu(bool runStarting)
    {
        const char* exit = runStarting ? ClipNames::kMenuExitToRun : ClipNames::kMenuExitToShop;
        Play(animMenuA, exit);
        Play(animMenuC, exit);
        StopAt(animShopButton, kShopButtonPosition);
        panelMenu->SetActive(false);
    }

    void MenuLogic::OnGameStart()
    {
        NoteHook("MenuLogic.OnGameStart");
        HidePanelMenu(true);
        panelGame->SetActive(true);
        textGameBest->set_text(Prefixed(MenuTexts::kHudBestPrefix, ScoreManager::instance->bestScore));
        Play(animHud, ClipNames::kHudEnter);
    }

    void MenuLogic::UpdateGame()
    {
        NoteHook("MenuLogic.UpdateGame");
        textGameScore->set_text(Number(ScoreManager::instance->score));
    }

    void MenuLogic::OnTriggerScore()
    {
        textGameScore->set_text(Number(ScoreManager::instance->score));
        Play(animScore, ClipNames::kScorePulse);
        SoundManager::instance->PlayScore();
    }

    void MenuLogic::OnGameOver()
    {
        NoteHook("MenuLogic.OnGameOver");
        HidePanelGame();
        Play(animHud, ClipNames::kHudExit);
        ShowPanelGameOver();
    }

    void MenuLogic::HidePanelGame() { panelGame->SetActive(false); }

    void MenuLogic::ShowPanelGameOver()
    {
        panelGameOver->SetActive(true);
        WordBonusManager& word = *WordBonusManager::instance.Get();
        const int32_t collected = word.collected;
        if (collected == 0)
            bonusWordRow->SetActive(false);
        else
        {
            bonusWordRow->SetActive(true);
            for (int32_t i = 0; i < kBonusWordLength; ++i)
            {
                lettersLit[uintptr_t(i)]->SetActive(i < collected);
                lettersUnlit[uintptr_t(i)]->SetActive(i >= collected);
            }
            const bool complete = collected >= kBonusWordLength;
            wordComplete->SetActive(complete);
            wordIncomplete->SetActive(!complete);
            if (complete)
            {
                ScoreManager::instance->OnCollectAllBonusLetters();
                word.ResetBonus();
            }
        }
        Play(animGameOverB, ClipNames::kGameOverEnter);
        Play(animGameOverA, ClipNames::kGameOverEnter);
        videoRewardLabel->SetActive(false);
        animScreenshotFrame->get_transform()->set_localPosition(kScreenshotFramePosition);
        screenshotImage->set_enabled(true);
        if (ScreenshotManager::instance)
            screenshotImage->set_texture(ScreenshotManager::instance->renderTexture.Get());
        Play(animScreenshotFrame, ClipNames::kScreenshotFrameEnter);
        textGameOverScore->set_text(Number(ScoreManager::instance->score));
        textGameOverBest->set_text(Number(ScoreManager::instance->bestScore));
    }

    void MenuLogic::HidePanelGameOver()
    {
        Play(animGameOverB, ClipNames::kGameOverExit);
        screenshotImage->set_enabled(false);
        HideButtonWatchVideoAd();
        panelGameOver->SetActive(false);
    }

    void MenuLogic::ShowButtonWatchVideoAd()
    {
        buttonVideo->SetActive(true);
        Play(animVideoButton, ClipNames::kVideoButton);
    }

    void MenuLogic::HideButtonWatchVideoAd() { buttonVideo->SetActive(false); }

    void MenuLogic::ShowVideoReward() { videoRewardLabel->SetActive(true); }

    void MenuLogic::ShowPanelShop()
    {
        HidePanelMenu(false);
        panelShop->SetActive(true);
        Play(animShop, ClipNames::kShopEnter);
        UpdatePanelShopIAP();
        ShopManager::instance->Show();
        ResetShopTabs();
        Play(animTabCars, ClipNames::kTabSelected);
        GameLogic::instance->gameState = kGameStateShop;
    }

    void MenuLogic::ResetShopTabs()
    {
        StopAt(animTabCars, kCarsTabPosition);
        StopAt(animTabEggs, kEggsTabPosition);
    }

    void MenuLogic::HidePanelShop()
    {
        ResetShopTabs();
        panelShop->SetActive(false);
    }

    void MenuLogic::UpdateButtonSFX()
    {
        const bool on = SoundManager::instance->soundSwitch == 1;
        buttonSoundOn->SetActive(on);
        buttonSoundOff->SetActive(!on);
    }

    void MenuLogic::UpdatePanelMenuIAP()
    {
        const bool bought = NoAdsBought();
        buttonNoAds->SetActive(!bought);
        noAdsBought->SetActive(bought);
        if (GameLogic::instance->gameState == kGameStateShop)
            UpdatePanelShopIAP();
    }

    void MenuLogic::UpdatePanelShopIAP() { buttonRestore->SetActive(!NoAdsBought()); }

    void MenuLogic::ShakeCoins()
    {
        animCoins->Stop();
        Play(animCoins, ClipNames::kCoinShake);
    }

    void MenuLogic::OnThemeChange()
    {
        const int32_t index = ThemeManager::instance->themeIndex;
        if (index == 0 || index == 1)
        {
            SetActiveAll(theme1Objects, index == 1);
            SetActiveAll(theme0Objects, index == 0);
        }
        const Theme& theme = ThemeManager::instance->CurrentTheme();
        Colour(menuGraphics, theme.panelUIColor);
        Colour(gameOverGraphics, theme.panelUIColor);
        Colour(commonGraphics, theme.commonUIColor);
    }

    void MenuLogic::OnApplicationPause(bool) { linkPending = true; }

    void MenuLogic::PressMenuButtonPlay()
    {
        panelMenu->SetActive(false);
        GameLogic::instance->GameStart();
    }

    void MenuLogic::PressMenuButtonHero()
    {
        SoundManager::instance->PlayButton();
        ShowPanelShop();
    }

    void MenuLogic::PressMenuButtonToggleSFX()
    {
        // The switch flips first, so the sound plays only when it is now on.
        SoundManager::instance->Toggle();
        SoundManager::instance->PlayButton();
        UpdateButtonSFX();
    }

    void MenuLogic::PressMenuButtonIAPNoAds()
    {
        if (NoAdsBought())
            return;
        SoundManager::instance->PlayButton();
        AdsManager::instance->PurchaseIAPNoAds();
    }

    void MenuLogic::PressMenuButtonGameCenter()
    {
        SoundManager::instance->PlayButton();
        ScoreManager::instance->ShowLeaderboardUI();
    }

    void MenuLogic::PressMenuButtonGameCenterAchievements()
    {
        SoundManager::instance->PlayButton();
        ScoreManager::instance->ShowAchievementUI();
    }

    void MenuLogic::PressGameEndGame()
    {
        SoundManager::instance->PlayButton();
        Car::instance->endPosition = Car::instance->get_transform()->get_position();
        GameLogic::instance->GameOver();
    }

    void MenuLogic::PressGameOverButtonRetry()
    {
        SoundManager::instance->PlayButton();
        HidePanelGameOver();
        System::String* show = Vu2Rid::NewString("ShowPanelMenuFromGameOver");
        CancelInvoke(show);
        Invoke(show, kMenuFromGameOverDelay);
    }

    void MenuLogic::PressGameOverButtonWatchVideoAd()
    {
        SoundManager::instance->PlayButton();
        AdsManager::instance->ShowVideoAdForCoinsFromGameOver();
    }

    void MenuLogic::PressGameOverButtonGameCenter()
    {
        SoundManager::instance->PlayButton();
        ScoreManager::instance->ShowLeaderboardUI();
    }

    void MenuLogic::PressGameOverButtonRateMe()
    {
        SoundManager::instance->PlayButton();
        const int32_t platform = Application::get_platform();
        if (platform == kPlatformIPhone)
            Application::OpenURL(Vu2Rid::NewString(Addresses::kStorePage));
        else if (platform == kPlatformAndroid)
            Application::OpenURL(Vu2Rid::NewString(Addresses::kAndroidStorePage));
    }

    void MenuLogic::PressGameOverButtonFacebookOrvanta()
    {
        SoundManager::instance->PlayButton();
        linkPending = false;
        StartCoroutine(OpenFacebookPage());
    }

    void MenuLogic::PressGameOverButtonShare()
    {
        SoundManager::instance->PlayButton();
        StartCoroutine(Vu2Rid::NewString("PostScreenshot"));
    }

    void MenuLogic::PressShopButtonBack()
    {
        SoundManager::instance->PlayButton();
        HidePanelShop();
        ShopManager::instance->Hide();
        ShowPanelMenu(false);
    }

    void MenuLogic::PressShopButtonShowCars()
    {
        ResetShopTabs();
        Play(animTabCars, ClipNames::kTabSelected);
        SoundManager::instance->PlayButton();
        ShopManager::instance->PressShopButtonShowCars();
    }

    void MenuLogic::PressShopButtonShowEggs()
    {
        ResetShopTabs();
        Play(animTabEggs, ClipNames::kTabSelected);
        SoundManager::instance->PlayButton();
        ShopManager::instance->PressShopButtonShowEggs();
    }

    void MenuLogic::PressShopButtonRestoreIAP()
    {
        buttonRestore->SetActive(false);
        SoundManager::instance->PlayButton();
        AdsManager::instance->RestoreIAP();
    }

    System::Collections::IEnumerator* MenuLogic::OpenFacebookPage()
    {
        Application::OpenURL(Vu2Rid::NewString(Addresses::kPublisherPageApp));
        co_yield Vu2Rid::New<WaitForSeconds>(kPublisherPageWait);
        // A pause or resume meanwhile: the application opened the page.
        if (linkPending)
            linkPending = false;
        else
            Application::OpenURL(Vu2Rid::NewString(Addresses::kPublisherPageWeb));
    }

    System::Collections::IEnumerator* MenuLogic::PostScreenshot()
    {
        co_yield Vu2Rid::New<WaitForEndOfFrame>();
        ScreenshotManager::instance->MakePostImage();
        System::String* message = ShareMessage(ScoreManager::instance->score, GameLogic::instance->language);
        System::String* path = ScreenshotManager::PicturePath();
        if (!System::IO::File::Exists(path))
            co_return;
        Vu2Rid::ArrayOf<System::String*> items = Vu2Rid::ArrayOf<System::String*>::New(2);
        items[0] = path;
        items[1] = System::String::Concat(message, Vu2Rid::NewString(ShareTexts::kTrailingText));
        SharingBinding::shareItems(items);
    }

    System::String* MenuLogic::ShareMessage(int32_t score, int32_t language)
    {
        const bool french = language == kLanguageFrench;
        const LocalizedText& prefix = ShareTexts::kMessagePrefix;
        const LocalizedText& suffix = ShareTexts::kMessageSuffix;
        return Text(std::string(french ? prefix.french : prefix.english) + std::to_string(score) + (french ? suffix.french : suffix.english));
    }

    void RegisterMenuClasses(Vu2RidImage* image, const char* nameSpace) { Vu2Rid::RegisterClass<MenuLogic>(image, nameSpace, "MenuLogic"); }
}
