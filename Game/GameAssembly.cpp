#include "Game/GameAssembly.h"

#include "Game/Ads/AdsManager.h"
#include "Game/BonusWord/WordBonusManager.h"
#include "Game/CarAndCameraRegistration.h"
#include "Game/GameLogic.h"
#include "Game/InputHandler.h"
#include "Game/Layout/LayoutRegistration.h"
#include "Game/Road/LevelSection.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Screenshot/ScreenshotManager.h"
#include "Game/Shop/ShopManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Game/UI/HudNewHighScore.h"
#include "Game/UI/MenuLogic.h"
#include "Game/UI/MessageHowTo.h"
#include "Game/UI/UIComponents.h"
#include "Game/SoundManager.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "ServiceKits/ServiceKitsAssembly.h"

namespace Game
{
    void RegisterGameAssembly()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
        // The game's classes live in the global namespace, under their own names.
        Vu2Rid::RegisterClass<GameLogic>(image, "", "GameLogic");
        Vu2Rid::RegisterClass<InputHandler>(image, "", "InputHandler");
        Vu2Rid::RegisterClass<SoundManager>(image, "", "SoundManager");
        RegisterCarAndCameraClasses(image, "");
        RegisterScoreClasses(image, "");
        RegisterBonusWordClasses(image, "");
        RegisterRoadClasses(image, "");
        RegisterAdsClasses(image, "");
        RegisterShopClasses(image, "");
        RegisterThemeClasses(image, "");
        RegisterScreenshotClasses(image, "");
        RegisterMenuClasses(image, "");
        Vu2Rid::RegisterClass<Gradient>(image, "", "Gradient");
        Vu2Rid::RegisterClass<LocalizeMe>(image, "", "LocalizeMe");
        Vu2Rid::RegisterClass<ButtonScaleOnClick>(image, "", "ButtonScaleOnClick");
        Vu2Rid::RegisterClass<HudNewHighScore>(image, "", "HudNewHighScore");
        Vu2Rid::RegisterClass<MessageHowTo>(image, "", "MessageHowTo");
        RegisterLayoutClasses(image, "");
    }

    void QueueRegistration()
    {
        ServiceKits::QueueRegistration();
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterGameAssembly), true);
        (void)s_Queued;
    }
}
