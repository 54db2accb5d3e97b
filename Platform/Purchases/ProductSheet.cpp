#include "Platform/Purchases/ProductSheet.h"

#include <algorithm>
#include <vector>

#include "Platform/Application/RunLoop.h"

namespace purchases
{
    const char* const kProductSheetClassName = "SKStoreProductViewController";
    const char* const kProductParameterITunesItemIdentifier = "id";
    const char* const kProductParameterAffiliateToken = "at";
    const char* const kProductParameterCampaignToken = "ct";
    const char* const kProductParameterProviderToken = "pt";

    namespace
    {
        const char kNoStore[] = "The store cannot be reached";

        ProductSheetLoadOutcome s_Outcome = kProductLoadFails;
        int s_LoadCount = 0;
        std::vector<ProductSheet*> s_Held;  // unlisted when they go
        std::vector<ProductSheet*>* s_Completing = nullptr;  // the ones CompleteHeldProductLoads has still to end

        const bool s_Registered = (RegisterProductSheetClass(), true);
    }

    ProductSheet::ProductSheet() : m_OwnView(display::Rect()) { SetView(&m_OwnView); }

    ProductSheet::~ProductSheet()
    {
        if (PresentingViewController() != nullptr)
            PresentingViewController()->DismissViewController();
        std::erase(s_Held, this);
        if (s_Completing != nullptr)
            std::erase(*s_Completing, this);
    }

    void ProductSheet::LoadProduct(ProductParameters parameters, LoadCompletion completion)
    {
        ++s_LoadCount;
        m_Parameters = std::move(parameters);
        m_Completion = std::move(completion);
        m_Loaded = false;
        if (s_Outcome == kProductLoadHeld)
        {
            if (std::find(s_Held.begin(), s_Held.end(), this) == s_Held.end())
                s_Held.push_back(this);
            return;
        }
        const bool loaded = s_Outcome == kProductLoads;
        const std::weak_ptr<const void> alive = m_Lifetime;
        const uint64_t load = ++m_LoadGeneration;
        app::RunLoop::Main().PerformAfterDelay(
            [this, alive, load, loaded] {
                // The sheet may have gone, or started another load, meanwhile.
                if (!alive.expired() && m_LoadGeneration == load)
                    Complete(loaded, loaded ? std::string() : kNoStore);
            },
            0.0, app::kCommonRunLoopModes);
    }

    void ProductSheet::Complete(bool loaded, const std::string& error)
    {
        m_Loaded = loaded;
        LoadCompletion completion = std::move(m_Completion);
        m_Completion = nullptr;
        if (completion)
            completion(loaded, error);
    }

    void ProductSheet::FinishByUser()
    {
        if (ProductSheetDelegate* delegate = m_Delegate)
            delegate->productViewControllerDidFinish(*this);
    }

    void SetProductSheetLoadOutcome(ProductSheetLoadOutcome outcome) { s_Outcome = outcome; }

    void CompleteHeldProductLoads(bool loaded)
    {
        // One at a time: a completion may destroy another held sheet (which
        // unlists it) or hold a new load (which waits for the next call).
        std::vector<ProductSheet*> held;
        held.swap(s_Held);
        while (!held.empty())
        {
            ProductSheet* sheet = held.front();
            held.erase(held.begin());
            s_Completing = &held;
            sheet->Complete(loaded, loaded ? std::string() : kNoStore);
            s_Completing = nullptr;
        }
    }

    int ProductSheetLoadCount() { return s_LoadCount; }

    void ResetProductSheets()
    {
        s_Outcome = kProductLoadFails;
        s_LoadCount = 0;
        s_Held.clear();
    }

    void RegisterProductSheetClass()
    {
        app::ClassRegistry::Shared().Register(
            app::ClassInfo{ kProductSheetClassName, "UIViewController", {}, {}, [] { return static_cast<app::Object*>(new ProductSheet()); } });
    }

    void UnregisterProductSheetClass() { app::ClassRegistry::Shared().Unregister(kProductSheetClassName); }
}
