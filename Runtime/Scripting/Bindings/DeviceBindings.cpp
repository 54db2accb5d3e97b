// ZuvevEngine.Cursor, ZuvevEngine.iOS.Device, the ad views of
// ZuvevEngine.iOS and ZuvevEngine.UnhandledExceptionHandler: each forwards to
// the screen manager, the platform layer or the shell.
#include "Platform/Device/ShellAds.h"
#include "Platform/Device/ShellCrash.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Threads/Thread.h"

static void Cursor_Set_Custom_PropVisible(bool visible) { GetScreenManager().SetShowCursor(visible); }
static void Cursor_Set_Custom_PropLockState(int mode) { GetScreenManager().SetLockCursor((CursorLockMode)mode); }

static int Device_Get_Custom_PropGeneration() { return iphone::GetDeviceGeneration(); }

static void ADBannerView_CUSTOM_Native_DestroyBanner(void* view) { ZuvevAD_DestroyBanner(view); }
static void ADInterstitialAd_CUSTOM_Native_DestroyInterstitial(void* ad) { ZuvevAD_DestroyInterstitial(ad); }

// Script code calls it from any thread that met an unhandled exception; only
// the main thread's ends the application (the shell's stop does not return).
static void UnhandledExceptionHandler_CUSTOM_NativeUnhandledExceptionHandler()
{
    if (Thread::CurrentThreadIsMainThread())
        CrashedCheckBellowForHintsWhy();
}

ZUVEV_BINDING(ZuvevEngine_Cursor_set_visible, "ZuvevEngine.Cursor::set_visible", &Cursor_Set_Custom_PropVisible)
ZUVEV_BINDING(ZuvevEngine_Cursor_set_lockState, "ZuvevEngine.Cursor::set_lockState", &Cursor_Set_Custom_PropLockState)
ZUVEV_BINDING(ZuvevEngine_iOS_Device_get_generation, "ZuvevEngine.iOS.Device::get_generation", &Device_Get_Custom_PropGeneration)
ZUVEV_BINDING(ZuvevEngine_iOS_ADBannerView_Native_DestroyBanner, "ZuvevEngine.iOS.ADBannerView::Native_DestroyBanner", &ADBannerView_CUSTOM_Native_DestroyBanner)
ZUVEV_BINDING(ZuvevEngine_iOS_ADInterstitialAd_Native_DestroyInterstitial, "ZuvevEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial",
              &ADInterstitialAd_CUSTOM_Native_DestroyInterstitial)
ZUVEV_BINDING(ZuvevEngine_UnhandledExceptionHandler_NativeUnhandledExceptionHandler, "ZuvevEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler",
              &UnhandledExceptionHandler_CUSTOM_NativeUnhandledExceptionHandler)
