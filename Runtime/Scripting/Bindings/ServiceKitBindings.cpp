// The platform kits' script-side layer reaches the native one here: the
// shared journal and the pump (Platform/KitJournal), and each kit's calls
// (Platform/AdMediation, Analytics, Purchases, ShareSheet). The kits' replies
// come back through the reply sinks installed here, which the kits' pumps
// call between frames: each invokes the script class's delivery method.
#include <string>
#include <vector>

#include "Platform/AdMediation/AdMediation.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/Purchases/Purchases.h"
#include "Platform/ShareSheet/ShareSheet.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
    int EngineFrame()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFrameCount() : 0;
    }

    // A static delivery method of a class of the kits' script image
    // "ServiceKits.dll" (null without it); an exception it raises is logged
    // by the invocation and does not stop the pump.
    ScriptingMethodVu2Rid DeliveryMethod(const char* className, const char* method)
    {
        Vu2RidAssembly* assembly = vu2rid_domain_assembly_open(vu2rid_domain_get(), "ServiceKits.dll");
        ScriptingClassPtr klass = assembly != nullptr ? scripting_class_from_name(vu2rid_assembly_get_image(assembly), "", className) : nullptr;
        return klass != nullptr ? scripting_class_get_method_from_name(klass, method, -1) : ScriptingMethodVu2Rid::Null;
    }

    void DeliverAdState(AdKind kind, const std::string& state, const std::string& tag)
    {
        ScriptingInvocation invocation(DeliveryMethod(kind == kAdInterstitial ? "HZInterstitialAd" : "HZIncentivizedAd", "DeliverDisplayState"));
        invocation.Arguments().AddString(state.c_str());
        invocation.Arguments().AddString(tag.c_str());
        invocation.Invoke();
    }

    void DeliverPurchaseResult(bool success, const std::string& productId)
    {
        ScriptingInvocation invocation(DeliveryMethod("UM_InAppPurchaseManager", "DeliverPurchaseResult"));
        invocation.Arguments().AddBoolean(success);
        invocation.Arguments().AddString(productId.c_str());
        invocation.Invoke();
    }

    // The native kinds the script side passes; any other number names none.
    bool AdKindOf(int kind, AdKind& out)
    {
        if (kind < 0 || kind >= kAdKindCount)
            return false;
        out = (AdKind)kind;
        return true;
    }
}

static void KitJournal_CUSTOM_Write(ICallString kit, ICallString call, ICallString arguments)
{
    SetKitJournalFrameSource(&EngineFrame);
    WriteKitJournal(kit.AsStdString(), call.AsStdString(), arguments.AsStdString());
}

static void AdMediation_CUSTOM_Start(ICallString publisherId, int options)
{
    SetAdReplySink(&DeliverAdState);
    AdMediationStart(publisherId.AsStdString(), options);
}

static bool AdMediation_CUSTOM_IsAvailable(int kind)
{
    AdKind ad;
    return AdKindOf(kind, ad) && AdIsAvailable(ad);
}

static void AdMediation_CUSTOM_Fetch(int kind)
{
    AdKind ad;
    SetAdReplySink(&DeliverAdState);
    if (AdKindOf(kind, ad))
        AdFetch(ad);
}

static void AdMediation_CUSTOM_Show(int kind)
{
    AdKind ad;
    SetAdReplySink(&DeliverAdState);
    if (AdKindOf(kind, ad))
        AdShow(ad);
}

static void AdMediation_CUSTOM_ShowBanner(ICallString tag, ICallString position) { AdBannerShow(tag.AsStdString(), position.AsStdString()); }
static void AdMediation_CUSTOM_DestroyBanner() { AdBannerDestroy(); }

static void Analytics_CUSTOM_StartSession(ICallString key, bool crashReporting) { AnalyticsStartSession(key.AsStdString(), crashReporting); }

static void Purchases_CUSTOM_Init()
{
    SetPurchaseReplySink(&DeliverPurchaseResult);
    PurchasesInit();
}

static bool Purchases_CUSTOM_IsInited() { return PurchasesIsInited(); }

static void Purchases_CUSTOM_Purchase(ICallString productId)
{
    SetPurchaseReplySink(&DeliverPurchaseResult);
    PurchasesPurchase(productId.AsStdString());
}

static void Purchases_CUSTOM_Restore()
{
    SetPurchaseReplySink(&DeliverPurchaseResult);
    PurchasesRestore();
}

static bool Purchases_CUSTOM_IsProductPurchased(ICallString productId) { return PurchasesIsProductPurchased(productId.AsStdString()); }

static void ShareSheet_CUSTOM_ShareItems(ScriptingArrayPtr items)
{
    if (items != nullptr)
        ShareSheetShareItems(ScriptingStringArrayToVector(items));
}

ZUVEV_BINDING(ServiceKits_KitJournal_Write, "ServiceKits.KitJournal::Write", &KitJournal_CUSTOM_Write)
ZUVEV_BINDING(ServiceKits_AdMediation_Start, "ServiceKits.AdMediation::Start", &AdMediation_CUSTOM_Start)
ZUVEV_BINDING(ServiceKits_AdMediation_IsAvailable, "ServiceKits.AdMediation::IsAvailable", &AdMediation_CUSTOM_IsAvailable)
ZUVEV_BINDING(ServiceKits_AdMediation_Fetch, "ServiceKits.AdMediation::Fetch", &AdMediation_CUSTOM_Fetch)
ZUVEV_BINDING(ServiceKits_AdMediation_Show, "ServiceKits.AdMediation::Show", &AdMediation_CUSTOM_Show)
ZUVEV_BINDING(ServiceKits_AdMediation_ShowBanner, "ServiceKits.AdMediation::ShowBanner", &AdMediation_CUSTOM_ShowBanner)
ZUVEV_BINDING(ServiceKits_AdMediation_DestroyBanner, "ServiceKits.AdMediation::DestroyBanner", &AdMediation_CUSTOM_DestroyBanner)
ZUVEV_BINDING(ServiceKits_Analytics_StartSession, "ServiceKits.Analytics::StartSession", &Analytics_CUSTOM_StartSession)
ZUVEV_BINDING(ServiceKits_Purchases_Init, "ServiceKits.Purchases::Init", &Purchases_CUSTOM_Init)
ZUVEV_BINDING(ServiceKits_Purchases_IsInited, "ServiceKits.Purchases::IsInited", &Purchases_CUSTOM_IsInited)
ZUVEV_BINDING(ServiceKits_Purchases_Purchase, "ServiceKits.Purchases::Purchase", &Purchases_CUSTOM_Purchase)
ZUVEV_BINDING(ServiceKits_Purchases_Restore, "ServiceKits.Purchases::Restore", &Purchases_CUSTOM_Restore)
ZUVEV_BINDING(ServiceKits_Purchases_IsProductPurchased, "ServiceKits.Purchases::IsProductPurchased", &Purchases_CUSTOM_IsProductPurchased)
ZUVEV_BINDING(ServiceKits_ShareSheet_ShareItems, "ServiceKits.ShareSheet::ShareItems", &ShareSheet_CUSTOM_ShareItems)
