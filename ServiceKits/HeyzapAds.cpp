#include "ServiceKits/HeyzapAds.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "ServiceKits/KitJournal.h"

VU2RID_DESCRIBE(HZDisplayListener) {}

VU2RID_DESCRIBE(HeyzapAds)
{
    VU2RID_METHOD(Start);
}

VU2RID_DESCRIBE(HZInterstitialAd)
{
    VU2RID_STATIC_FIELD(s_Listener);
    VU2RID_METHOD(SetDisplayListener);
    VU2RID_METHOD(IsAvailable);
    VU2RID_METHOD(Fetch);
    VU2RID_METHOD(Show);
    VU2RID_METHOD(DeliverDisplayState);
}

VU2RID_DESCRIBE(HZIncentivizedAd)
{
    VU2RID_STATIC_FIELD(s_Listener);
    VU2RID_METHOD(SetDisplayListener);
    VU2RID_METHOD(IsAvailable);
    VU2RID_METHOD(Fetch);
    VU2RID_METHOD(Show);
    VU2RID_METHOD(DeliverDisplayState);
}

VU2RID_DESCRIBE(HZBannerShowOptions)
{
    VU2RID_FIELD(Tag);
    VU2RID_FIELD(Position);
    VU2RID_CONSTRUCTOR(Ctor);
}

VU2RID_DESCRIBE(HZBannerAd)
{
    VU2RID_METHOD(ShowWithOptions);
    VU2RID_METHOD(Destroy);
}

HZDisplayListener* HZInterstitialAd::s_Listener;
HZDisplayListener* HZIncentivizedAd::s_Listener;

namespace
{
    // The native layer's kinds (Platform/AdMediation).
    constexpr int32_t kInterstitial = 0;
    constexpr int32_t kIncentivized = 1;

    ICallString Text(System::String* text) { return ICallString{reinterpret_cast<ScriptingStringPtr>(text)}; }
    System::String* NoArguments() { return Vu2Rid::NewString(""); }
    void Journal(const char* call, System::String* arguments) { ServiceKits::KitJournal::Write(HeyzapAds::kKitName, call, arguments); }
    System::String* KindName(int32_t kind) { return Vu2Rid::NewString(kind == kInterstitial ? "interstitial" : "incentivized"); }

    bool IsAvailable(int32_t kind)
    {
        Journal("IsAvailable", KindName(kind));
        return ZUVEV_INTERNAL_CALL(bool (*)(int32_t), "ServiceKits.AdMediation::IsAvailable(System.Int32)")(kind);
    }

    void Fetch(int32_t kind)
    {
        Journal("Fetch", KindName(kind));
        ZUVEV_INTERNAL_CALL(void (*)(int32_t), "ServiceKits.AdMediation::Fetch(System.Int32)")(kind);
    }

    void Show(int32_t kind)
    {
        Journal("Show", KindName(kind));
        ZUVEV_INTERNAL_CALL(void (*)(int32_t), "ServiceKits.AdMediation::Show(System.Int32)")(kind);
    }

    void SetListener(HZDisplayListener*& slot, HZDisplayListener* listener, int32_t kind)
    {
        Journal("SetDisplayListener", KindName(kind));
        slot = listener;
    }

    // A listener's exception reaches the pump's invocation, which logs it.
    void Deliver(HZDisplayListener* listener, System::String* state, System::String* tag)
    {
        if (listener != nullptr)
            listener->Invoke(state, tag);
    }
}

void HeyzapAds::Start(System::String* publisherId, int32_t options)
{
    Journal("Start", System::String::Concat(publisherId, Vu2Rid::NewString(","), Vu2Rid::ToString(options)));
    ZUVEV_INTERNAL_CALL(void (*)(ICallString, int32_t), "ServiceKits.AdMediation::Start(System.String,System.Int32)")(Text(publisherId), options);
}

void HZInterstitialAd::SetDisplayListener(HZDisplayListener* listener) { SetListener(s_Listener, listener, kInterstitial); }
bool HZInterstitialAd::IsAvailable() { return ::IsAvailable(kInterstitial); }
void HZInterstitialAd::Fetch() { ::Fetch(kInterstitial); }
void HZInterstitialAd::Show() { ::Show(kInterstitial); }
void HZInterstitialAd::DeliverDisplayState(System::String* state, System::String* tag) { Deliver(s_Listener, state, tag); }

void HZIncentivizedAd::SetDisplayListener(HZDisplayListener* listener) { SetListener(s_Listener, listener, kIncentivized); }
bool HZIncentivizedAd::IsAvailable() { return ::IsAvailable(kIncentivized); }
void HZIncentivizedAd::Fetch() { ::Fetch(kIncentivized); }
void HZIncentivizedAd::Show() { ::Show(kIncentivized); }
void HZIncentivizedAd::DeliverDisplayState(System::String* state, System::String* tag) { Deliver(s_Listener, state, tag); }

void HZBannerShowOptions::Ctor()
{
    Tag = Vu2Rid::NewString("default");
    Position = Vu2Rid::NewString(kPositionBottom);
}

void HZBannerAd::ShowWithOptions(HZBannerShowOptions* options)
{
    System::String* tag = options != nullptr && options->Tag != nullptr ? options->Tag : Vu2Rid::NewString("default");
    System::String* position = options != nullptr && options->Position != nullptr ? options->Position : Vu2Rid::NewString(HZBannerShowOptions::kPositionBottom);
    Journal("ShowWithOptions", System::String::Concat(tag, Vu2Rid::NewString(","), position));
    ZUVEV_INTERNAL_CALL(void (*)(ICallString, ICallString), "ServiceKits.AdMediation::ShowBanner(System.String,System.String)")(Text(tag), Text(position));
}

void HZBannerAd::Destroy()
{
    Journal("Destroy", NoArguments());
    ZUVEV_INTERNAL_CALL(void (*)(), "ServiceKits.AdMediation::DestroyBanner()")();
}
