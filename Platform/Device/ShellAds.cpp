#include "Platform/Device/ShellAds.h"

namespace
{
    std::vector<void*> s_DestroyedBanners;
    std::vector<void*> s_DestroyedInterstitials;
}

void ZuvevAD_DestroyBanner(void* view) { s_DestroyedBanners.push_back(view); }
void ZuvevAD_DestroyInterstitial(void* ad) { s_DestroyedInterstitials.push_back(ad); }

const std::vector<void*>& GetShellDestroyedBanners() { return s_DestroyedBanners; }
const std::vector<void*>& GetShellDestroyedInterstitials() { return s_DestroyedInterstitials; }

void ResetShellAds()
{
    s_DestroyedBanners.clear();
    s_DestroyedInterstitials.clear();
}
