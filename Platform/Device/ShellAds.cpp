#include "Platform/Device/ShellAds.h"

#include "Platform/Device/ShellFunctions.h"

void ZuvevAD_DestroyBanner(void* view)
{
    const ZuvevShellFunctions& shell = ZuvevShellGetFunctions();
    if (view != nullptr && shell.destroyBanner != nullptr)
        shell.destroyBanner(view);
}

void ZuvevAD_DestroyInterstitial(void* ad)
{
    const ZuvevShellFunctions& shell = ZuvevShellGetFunctions();
    if (ad != nullptr && shell.destroyInterstitial != nullptr)
        shell.destroyInterstitial(ad);
}
