#pragma once
// The store's product sheet, headless: a view controller of the platform
// class kProductSheetClassName in the class registry (tests may take it
// away), which loads one product by its parameters and is presented and
// dismissed on a controller; its delegate hears when the user closes it.
// There is no store: a load fails unless a test says otherwise
// (SetProductSheetLoadOutcome), so in the player every load fails.
//
// Threads: main thread; a load's completion runs on a later pass of the main
// run loop (or when a test completes held loads), never inside LoadProduct.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/Application/ClassRegistry.h"
#include "Platform/Display/ViewController.h"

namespace purchases
{
    extern const char* const kProductSheetClassName;               // "SKStoreProductViewController"
    extern const char* const kProductParameterITunesItemIdentifier; // "id": a number
    extern const char* const kProductParameterAffiliateToken;       // "at"
    extern const char* const kProductParameterCampaignToken;        // "ct"
    extern const char* const kProductParameterProviderToken;        // "pt"

    // Parameter names to their values as text (the item identifier as the
    // decimal digits of its number).
    typedef std::map<std::string, std::string> ProductParameters;

    class ProductSheet;
    class ProductSheetDelegate
    {
    public:
        virtual ~ProductSheetDelegate() {}
        // The user closed the sheet; the presenter dismisses it.
        virtual void productViewControllerDidFinish(ProductSheet& sheet) = 0;
    };

    class ProductSheet : public display::ViewController, public app::Object
    {
    public:
        ProductSheet();
        ~ProductSheet() override;
        const char* ClassName() const override { return kProductSheetClassName; }

        ProductSheetDelegate* Delegate() const { return m_Delegate; }
        void SetDelegate(ProductSheetDelegate* delegate) { m_Delegate = delegate; }

        // Loads the product; the completion hears whether it loaded, with an
        // error text when not. A sheet that goes first never calls it.
        typedef std::function<void(bool loaded, const std::string& error)> LoadCompletion;
        void LoadProduct(ProductParameters parameters, LoadCompletion completion);
        const ProductParameters& Parameters() const { return m_Parameters; }
        bool IsLoaded() const { return m_Loaded; }

        // What the user does (tests): closes the presented sheet.
        void FinishByUser();

    private:
        friend void CompleteHeldProductLoads(bool loaded);
        void Complete(bool loaded, const std::string& error);
        display::View m_OwnView;
        ProductSheetDelegate* m_Delegate = nullptr;
        ProductParameters m_Parameters;
        LoadCompletion m_Completion;
        bool m_Loaded = false;
        uint64_t m_LoadGeneration = 0;
        std::shared_ptr<const void> m_Lifetime = std::make_shared<int>(0);
    };

    // How the next loads end (tests): failing (the default: there is no
    // store), loading, or held until CompleteHeldProductLoads.
    enum ProductSheetLoadOutcome
    {
        kProductLoadFails,
        kProductLoads,
        kProductLoadHeld,
    };
    void SetProductSheetLoadOutcome(ProductSheetLoadOutcome outcome);
    // Ends every held load now, loaded or failed.
    void CompleteHeldProductLoads(bool loaded);
    // Loads started so far, and their reset (with the outcome's).
    int ProductSheetLoadCount();
    void ResetProductSheets();

    // Registers (again) or takes away the sheet's class.
    void RegisterProductSheetClass();
    void UnregisterProductSheetClass();
}
