#include "Platform/Purchases/Purchases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/KitJournal/KitJournal.h"

namespace
{
    std::vector<std::string>& Results()
    {
        static std::vector<std::string> s_Results;
        return s_Results;
    }

    void Record(bool success, const std::string& productId) { Results().push_back((success ? "ok:" : "failed:") + productId); }

    class PurchasesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetPurchases();
            ClearKitModes();
            Results().clear();
            SetPurchaseReplySink(&Record);
        }
        void TearDown() override
        {
            ResetPurchases();
            ClearKitModes();
            SetPurchaseReplySink(nullptr);
        }
        static void InitNow()
        {
            PurchasesInit();
            PumpKitReplies();
        }
    };

    TEST_F(PurchasesTest, Init_CompletesAtTheNextPump_AndAPurchaseBeforeItFails)
    {
        SetNextPurchaseOutcome(PurchaseOutcome::kSuccess);
        PurchasesInit();
        EXPECT_FALSE(PurchasesIsInited());
        PurchasesPurchase("noads");
        PumpKitReplies();
        EXPECT_TRUE(PurchasesIsInited());
        EXPECT_EQ((std::vector<std::string>{"failed:noads"}), Results());
        EXPECT_FALSE(PurchasesIsProductPurchased("noads"));
    }

    TEST_F(PurchasesTest, Purchase_ReportsTheNextResult_AtThePump_AndNeverSucceedsUnlessTold)
    {
        struct Case
        {
            const char* mode;
            std::optional<PurchaseOutcome> next;
            const char* result;
            bool owned;
        };
        for (const Case& c : {Case{"", std::nullopt, "failed:noads", false}, Case{"success", std::nullopt, "ok:noads", true},
                              Case{"other-product", std::nullopt, "ok:other.product", false},
                              Case{"failure", std::nullopt, "failed:noads", false},
                              Case{"success", PurchaseOutcome::kFailure, "failed:noads", false},
                              Case{"", PurchaseOutcome::kSuccess, "ok:noads", true}})
        {
            ResetPurchases();
            ClearKitModes();
            Results().clear();
            if (*c.mode != '\0')
                SetKitMode(kPurchasesKit, c.mode);
            InitNow();
            if (c.next)
                SetNextPurchaseOutcome(*c.next);
            PurchasesPurchase("noads");
            EXPECT_TRUE(Results().empty()) << "no result from inside the call";
            PumpKitReplies();
            EXPECT_EQ((std::vector<std::string>{c.result}), Results()) << c.mode;
            EXPECT_EQ(c.owned, PurchasesIsProductPurchased("noads")) << c.mode;
        }
        // A result set by a test is used once.
        ResetPurchases();
        Results().clear();
        InitNow();
        SetNextPurchaseOutcome(PurchaseOutcome::kSuccess);
        PurchasesPurchase("a");
        PurchasesPurchase("b");
        PumpKitReplies();
        EXPECT_EQ((std::vector<std::string>{"ok:a", "failed:b"}), Results());
    }

    TEST_F(PurchasesTest, Restore_ReportsEveryOwnedProduct_OnlyOnceInited)
    {
        AddOwnedProduct("b");
        AddOwnedProduct("a");
        PurchasesRestore();
        PumpKitReplies();
        EXPECT_TRUE(Results().empty());
        InitNow();
        PurchasesRestore();
        PumpKitReplies();
        EXPECT_EQ((std::vector<std::string>{"ok:a", "ok:b"}), Results());
    }
}
