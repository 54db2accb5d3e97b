#pragma once
// The purchase kit's native layer, headless: there is no store, so it
// grants only what it is told to. Init completes at the kit's next pump. A
// purchase reports, at the pump, the next result: the one a test set
// (used once), else the configured mode of kit "UM_InAppPurchaseManager":
// "failure" (the default), "success" or "other-product". A success adds the
// product to the owned set; "other-product" reports (and owns) a different
// product. A purchase before Init has completed reports a failure.
// RestorePurchases reports every owned product, as successes, at the pump;
// IsProductPurchased reads the owned set. Every result goes to the reply
// sink, never from inside a call.
//
// Threads: main thread only.

#include <set>
#include <string>

inline constexpr const char kPurchasesKit[] = "UM_InAppPurchaseManager";
// The product "other-product" results report.
inline constexpr const char kPurchasesOtherProduct[] = "other.product";

enum class PurchaseOutcome
{
    kFailure,
    kSuccess,
    kOtherProduct
};

using PurchaseReplySink = void (*)(bool success, const std::string& productId);
void SetPurchaseReplySink(PurchaseReplySink sink);

void PurchasesInit();
bool PurchasesIsInited();
void PurchasesPurchase(const std::string& productId);
void PurchasesRestore();
bool PurchasesIsProductPurchased(const std::string& productId);

// The kit's pump (registered by the first call): completes a pending Init,
// then delivers the results queued before it.
void PumpPurchases();

// Test controls.
void SetNextPurchaseOutcome(PurchaseOutcome outcome);
void AddOwnedProduct(const std::string& productId);
const std::set<std::string>& OwnedProducts();
int PurchaseCount();
void ResetPurchases();
