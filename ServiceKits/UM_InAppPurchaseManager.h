#pragma once
// The purchase kit's script classes: UM_InAppPurchaseManager initialises
// the store, purchases and restores products and answers whether one is
// owned; each purchase's or restored product's result reaches the static
// purchase-finished event (OnPurchaseFlowFinished) as a UM_PurchaseResult,
// between frames, at the kits' pump, never from inside a call. Every call is
// journaled (kit "UM_InAppPurchaseManager"). Over Platform/Purchases, which
// grants only what it is told to.
//
// Main thread.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

// One purchase's outcome: whether it succeeded, and for which product.
class UM_PurchaseResult : public System::Object
{
    VU2RID_CLASS(UM_PurchaseResult, System::Object)
public:
    bool isSuccess;
    System::String* productId;
};

class UM_PurchaseFinishedListener : public Vu2Rid::DelegateOf<void(UM_PurchaseResult*)>
{
    VU2RID_CLASS(UM_PurchaseFinishedListener, Vu2Rid::DelegateOf<void(UM_PurchaseResult*)>)
};

class UM_InAppPurchaseManager : public System::Object
{
    VU2RID_CLASS(UM_InAppPurchaseManager, System::Object)
public:
    static constexpr const char* kKitName = "UM_InAppPurchaseManager";

    // The purchase-finished event: subscribers in the order added.
    static void add_OnPurchaseFlowFinished(UM_PurchaseFinishedListener* listener);
    static void remove_OnPurchaseFlowFinished(UM_PurchaseFinishedListener* listener);

    // Completes at the next pump.
    static void Init();
    static bool IsInited();
    static void Purchase(System::String* productId);
    static void RestorePurchases();
    static bool IsProductPurchased(System::String* productId);

    // Called by the kit's pump with each result, to the event's subscribers.
    static void DeliverPurchaseResult(bool success, System::String* productId);

    static UM_PurchaseFinishedListener* s_OnPurchaseFlowFinished;
};
