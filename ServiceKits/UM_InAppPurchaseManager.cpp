#include "ServiceKits/UM_InAppPurchaseManager.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "ServiceKits/KitJournal.h"

VU2RID_DESCRIBE(UM_PurchaseResult)
{
    VU2RID_FIELD(isSuccess);
    VU2RID_FIELD(productId);
}

VU2RID_DESCRIBE(UM_PurchaseFinishedListener) {}

VU2RID_DESCRIBE(UM_InAppPurchaseManager)
{
    VU2RID_STATIC_FIELD(s_OnPurchaseFlowFinished);
    VU2RID_METHOD(add_OnPurchaseFlowFinished);
    VU2RID_METHOD(remove_OnPurchaseFlowFinished);
    VU2RID_METHOD(Init);
    VU2RID_METHOD(IsInited);
    VU2RID_METHOD(Purchase);
    VU2RID_METHOD(RestorePurchases);
    VU2RID_METHOD(IsProductPurchased);
    VU2RID_METHOD(DeliverPurchaseResult);
}

UM_PurchaseFinishedListener* UM_InAppPurchaseManager::s_OnPurchaseFlowFinished;

namespace
{
    ICallString UM_InAppPurchaseManagerText(System::String* text) { return ICallString{reinterpret_cast<ScriptingStringPtr>(text)}; }
    void UM_InAppPurchaseManagerJournal(const char* call, System::String* arguments)
    {
        ServiceKits::KitJournal::Write(UM_InAppPurchaseManager::kKitName, call, arguments != nullptr ? arguments : Vu2Rid::NewString(""));
    }
}

void UM_InAppPurchaseManager::add_OnPurchaseFlowFinished(UM_PurchaseFinishedListener* listener)
{
    s_OnPurchaseFlowFinished = Vu2Rid::Combine(s_OnPurchaseFlowFinished, listener);
}

void UM_InAppPurchaseManager::remove_OnPurchaseFlowFinished(UM_PurchaseFinishedListener* listener)
{
    s_OnPurchaseFlowFinished = Vu2Rid::Remove(s_OnPurchaseFlowFinished, listener);
}

void UM_InAppPurchaseManager::Init()
{
    UM_InAppPurchaseManagerJournal("Init", nullptr);
    ZUVEV_INTERNAL_CALL(void (*)(), "ServiceKits.Purchases::Init()")();
}

bool UM_InAppPurchaseManager::IsInited()
{
    UM_InAppPurchaseManagerJournal("IsInited", nullptr);
    return ZUVEV_INTERNAL_CALL(bool (*)(), "ServiceKits.Purchases::IsInited()")();
}

void UM_InAppPurchaseManager::Purchase(System::String* productId)
{
    UM_InAppPurchaseManagerJournal("Purchase", productId);
    ZUVEV_INTERNAL_CALL(void (*)(ICallString), "ServiceKits.Purchases::Purchase(System.String)")(UM_InAppPurchaseManagerText(productId));
}

void UM_InAppPurchaseManager::RestorePurchases()
{
    UM_InAppPurchaseManagerJournal("RestorePurchases", nullptr);
    ZUVEV_INTERNAL_CALL(void (*)(), "ServiceKits.Purchases::Restore()")();
}

bool UM_InAppPurchaseManager::IsProductPurchased(System::String* productId)
{
    UM_InAppPurchaseManagerJournal("IsProductPurchased", productId);
    return ZUVEV_INTERNAL_CALL(bool (*)(ICallString), "ServiceKits.Purchases::IsProductPurchased(System.String)")(UM_InAppPurchaseManagerText(productId));
}

void UM_InAppPurchaseManager::DeliverPurchaseResult(bool success, System::String* productId)
{
    if (s_OnPurchaseFlowFinished == nullptr)
        return;
    UM_PurchaseResult* result = Vu2Rid::New<UM_PurchaseResult>();
    result->isSuccess = success;
    result->productId = productId;
    s_OnPurchaseFlowFinished->Invoke(result);
}
