#pragma once
// For the game's tests: the advertising, analytics and purchase kits and the
// kit journal (the cross-promotion requests among its entries) as at
// application start, with nothing queued, no listener installed and no subscriber to the purchase-finished event.

#include "Game/Ads/AdsManager.h"
#include "Platform/AdMediation/AdMediation.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/Purchases/Purchases.h"
#include "ServiceKits/HeyzapAds.h"
#include "ServiceKits/UM_InAppPurchaseManager.h"

namespace GameTests
{
    inline void ResetAdKits()
    {
        HZInterstitialAd::SetDisplayListener(nullptr);
        HZIncentivizedAd::SetDisplayListener(nullptr);
        UM_InAppPurchaseManager::s_OnPurchaseFlowFinished = nullptr;
        Game::AdsManager::ResetForTests();
        Game::OrvantaPromo::ResetForTests();
        ResetAdMediation();
        ResetPurchases();
        ResetAnalytics();
        ClearKitJournal();
    }
}
