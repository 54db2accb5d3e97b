#include "ServiceKits/ServiceKitsAssembly.h"

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "ServiceKits/CryptoPlayerPrefs.h"
#include "ServiceKits/FlurryAnalytics.h"
#include "ServiceKits/HeyzapAds.h"
#include "ServiceKits/KitJournal.h"
#include "ServiceKits/SharingBinding.h"
#include "ServiceKits/UM_GameServiceManager.h"
#include "ServiceKits/UM_InAppPurchaseManager.h"

namespace ServiceKits
{
    void RegisterServiceKitsAssembly()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
        Vu2Rid::RegisterClass<KitJournal>(image, "ServiceKits", "KitJournal");
        Vu2Rid::RegisterClass<::CryptoPlayerPrefs>(image, "", "CryptoPlayerPrefs");
        Vu2Rid::RegisterClass<::UM_GameServiceManager>(image, "", "UM_GameServiceManager");
        Vu2Rid::RegisterClass<::HZDisplayListener>(image, "", "HZDisplayListener");
        Vu2Rid::RegisterClass<::HeyzapAds>(image, "", "HeyzapAds");
        Vu2Rid::RegisterClass<::HZInterstitialAd>(image, "", "HZInterstitialAd");
        Vu2Rid::RegisterClass<::HZIncentivizedAd>(image, "", "HZIncentivizedAd");
        Vu2Rid::RegisterClass<::HZBannerShowOptions>(image, "", "HZBannerShowOptions");
        Vu2Rid::RegisterClass<::HZBannerAd>(image, "", "HZBannerAd");
        Vu2Rid::RegisterClass<::FlurryAnalytics>(image, "", "FlurryAnalytics");
        Vu2Rid::RegisterClass<::UM_PurchaseResult>(image, "", "UM_PurchaseResult");
        Vu2Rid::RegisterClass<::UM_PurchaseFinishedListener>(image, "", "UM_PurchaseFinishedListener");
        Vu2Rid::RegisterClass<::UM_InAppPurchaseManager>(image, "", "UM_InAppPurchaseManager");
        Vu2Rid::RegisterClass<::SharingBinding>(image, "", "SharingBinding");
    }

    void QueueRegistration()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterServiceKitsAssembly), true);
        (void)s_Queued;
    }
}
