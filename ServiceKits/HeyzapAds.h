#pragma once
// The advertising kit's script classes: HeyzapAds starts the kit;
// HZInterstitialAd and HZIncentivizedAd (the rewarded video) each fetch,
// report and show their own ads and tell their one display listener each
// state ("show", "hide", and for the video "incentivized_result_complete" or
// "incentivized_result_incomplete") with the ad's tag; HZBannerAd shows the
// banner until it is destroyed. Every call is journaled (kit "HeyzapAds");
// the states arrive between frames, at the kits' pump, never from inside a
// call. Over the native layer Platform/AdMediation, through internal calls.
//
// Main thread.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

// A display listener: (state, ad tag).
class HZDisplayListener : public Vu2Rid::DelegateOf<void(System::String*, System::String*)>
{
    VU2RID_CLASS(HZDisplayListener, Vu2Rid::DelegateOf<void(System::String*, System::String*)>)
};

class HeyzapAds : public System::Object
{
    VU2RID_CLASS(HeyzapAds, System::Object)
public:
    static constexpr const char* kKitName = "HeyzapAds";

    static void Start(System::String* publisherId, int32_t options);
};

class HZInterstitialAd : public System::Object
{
    VU2RID_CLASS(HZInterstitialAd, System::Object)
public:
    // Replaces the listener (null: none).
    static void SetDisplayListener(HZDisplayListener* listener);
    static bool IsAvailable();
    static void Fetch();
    static void Show();
    // Called by the kit's pump with each state, to the listener.
    static void DeliverDisplayState(System::String* state, System::String* tag);

    static HZDisplayListener* s_Listener;
};

class HZIncentivizedAd : public System::Object
{
    VU2RID_CLASS(HZIncentivizedAd, System::Object)
public:
    static void SetDisplayListener(HZDisplayListener* listener);
    static bool IsAvailable();
    static void Fetch();
    static void Show();
    static void DeliverDisplayState(System::String* state, System::String* tag);

    static HZDisplayListener* s_Listener;
};

// Where and under which tag the banner shows.
class HZBannerShowOptions : public System::Object
{
    VU2RID_CLASS(HZBannerShowOptions, System::Object)
public:
    static constexpr const char* kPositionTop = "top";
    static constexpr const char* kPositionBottom = "bottom";

    System::String* Tag;       // "default" when none
    System::String* Position;  // kPositionBottom when none
    void Ctor();
};

class HZBannerAd : public System::Object
{
    VU2RID_CLASS(HZBannerAd, System::Object)
public:
    // Null options show a default banner at the bottom.
    static void ShowWithOptions(HZBannerShowOptions* options);
    static void Destroy();
};
