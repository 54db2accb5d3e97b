#include "Platform/Purchases/Purchases.h"

#include <optional>
#include <vector>

#include "Platform/KitJournal/KitJournal.h"

namespace
{
    struct Result
    {
        bool success;
        std::string productId;
    };

    struct PurchaseState
    {
        bool initPending = false;
        bool inited = false;
        std::optional<PurchaseOutcome> next;
        std::set<std::string> owned;
        std::vector<Result> queued;
        std::vector<Result> delivering;
        int purchases = 0;
        PurchaseReplySink sink = nullptr;
        bool pumpRegistered = false;
    };

    PurchaseState& State()
    {
        static PurchaseState s_State;
        return s_State;
    }

    void EnsurePump()
    {
        PurchaseState& state = State();
        if (state.pumpRegistered)
            return;
        state.pumpRegistered = true;
        RegisterKitPump(kPurchasesKit, &PumpPurchases);
    }

    PurchaseOutcome TakeOutcome()
    {
        PurchaseState& state = State();
        if (state.next)
        {
            const PurchaseOutcome outcome = *state.next;
            state.next.reset();
            return outcome;
        }
        const std::string mode = GetKitMode(kPurchasesKit, "failure");
        if (mode == "success")
            return PurchaseOutcome::kSuccess;
        if (mode == "other-product")
            return PurchaseOutcome::kOtherProduct;
        return PurchaseOutcome::kFailure;
    }
}

void SetPurchaseReplySink(PurchaseReplySink sink) { State().sink = sink; }

void PurchasesInit()
{
    EnsurePump();
    PurchaseState& state = State();
    if (!state.inited)
        state.initPending = true;
}

bool PurchasesIsInited() { return State().inited; }

void PurchasesPurchase(const std::string& productId)
{
    EnsurePump();
    PurchaseState& state = State();
    ++state.purchases;
    if (!state.inited)
    {
        state.queued.push_back({false, productId});
        return;
    }
    switch (TakeOutcome())
    {
        case PurchaseOutcome::kSuccess:
            state.owned.insert(productId);
            state.queued.push_back({true, productId});
            break;
        case PurchaseOutcome::kOtherProduct:
            state.owned.insert(kPurchasesOtherProduct);
            state.queued.push_back({true, kPurchasesOtherProduct});
            break;
        case PurchaseOutcome::kFailure:
            state.queued.push_back({false, productId});
            break;
    }
}

void PurchasesRestore()
{
    EnsurePump();
    PurchaseState& state = State();
    if (!state.inited)
        return;
    for (const std::string& product : state.owned)
        state.queued.push_back({true, product});
}

bool PurchasesIsProductPurchased(const std::string& productId) { return State().owned.count(productId) != 0; }

void PumpPurchases()
{
    PurchaseState& state = State();
    if (state.initPending)
    {
        state.initPending = false;
        state.inited = true;
    }
    state.delivering.swap(state.queued);
    state.queued.clear();
    for (const Result& result : state.delivering)
        if (state.sink != nullptr)
            state.sink(result.success, result.productId);
    state.delivering.clear();
}

void SetNextPurchaseOutcome(PurchaseOutcome outcome) { State().next = outcome; }
void AddOwnedProduct(const std::string& productId) { State().owned.insert(productId); }
const std::set<std::string>& OwnedProducts() { return State().owned; }
int PurchaseCount() { return State().purchases; }

void ResetPurchases()
{
    PurchaseState& state = State();
    const PurchaseReplySink sink = state.sink;
    if (state.pumpRegistered)
        UnregisterKitPump(kPurchasesKit);
    state = PurchaseState();
    state.sink = sink;
}
