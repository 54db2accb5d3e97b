#include "Platform/Device/ShellAds.h"

#include <mutex>

namespace
{
    std::mutex s_Mutex;
    std::vector<void*> s_DestroyedBanners;
    std::vector<void*> s_DestroyedInterstitials;

    void Record(std::vector<void*>& list, void* handle)
    {
        if (handle == nullptr)
            return;
        std::lock_guard<std::mutex> lock(s_Mutex);
        list.push_back(handle);
    }
}

void ZuvevAD_DestroyBanner(void* view) { Record(s_DestroyedBanners, view); }
void ZuvevAD_DestroyInterstitial(void* ad) { Record(s_DestroyedInterstitials, ad); }

std::vector<void*> GetShellDestroyedBanners()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_DestroyedBanners;
}

std::vector<void*> GetShellDestroyedInterstitials()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_DestroyedInterstitials;
}

void ResetShellAds()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_DestroyedBanners.clear();
    s_DestroyedInterstitials.clear();
}
