#pragma once
// The shell's ad banner views and interstitial ads, headless: there is no ad
// service here, so destroying one only records the handle, for tests.
//
// Threads: main thread.

#include <vector>

// Destroy the banner view or interstitial ad that the handle names.
void ZuvevAD_DestroyBanner(void* view);
void ZuvevAD_DestroyInterstitial(void* ad);

// The handles destroyed so far, in order, and the reset back to none.
const std::vector<void*>& GetShellDestroyedBanners();
const std::vector<void*>& GetShellDestroyedInterstitials();
void ResetShellAds();
