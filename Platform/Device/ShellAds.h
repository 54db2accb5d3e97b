#pragma once
// The shell's ad banner views and interstitial ads, headless: there is no ad
// service here, so destroying one only records the handle, for tests.
//
// Threads: any. The script objects that own these handles give them back
// from their finalizers, on the runtime's finalizer thread.

#include <vector>

// Destroy the banner view or interstitial ad that the handle names; a null
// handle names none and is ignored.
void ZuvevAD_DestroyBanner(void* view);
void ZuvevAD_DestroyInterstitial(void* ad);

// The handles destroyed so far, in order, and the reset back to none.
std::vector<void*> GetShellDestroyedBanners();
std::vector<void*> GetShellDestroyedInterstitials();
void ResetShellAds();
