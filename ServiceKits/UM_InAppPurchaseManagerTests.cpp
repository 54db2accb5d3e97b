#include "ServiceKits/UM_InAppPurchaseManager.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/Purchases/Purchases.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "ServiceKits/ServiceKitsAssembly.h"

namespace PurchaseTest
{
    // Writes each result it hears as "ok:product;" or "failed:product;".
    class ResultRecorder : public System::Object
    {
        VU2RID_CLASS(ResultRecorder, System::Object)
    public:
        System::String* m_Heard;
        void OnResult(UM_PurchaseResult* result)
        {
            m_Heard = System::String::Concat(m_Heard, Vu2Rid::NewString(result->isSuccess ? "ok:" : "failed:"), result->productId,
                                             Vu2Rid::NewString(";"));
        }
    };
}

VU2RID_DESCRIBE(PurchaseTest::ResultRecorder)
{
    VU2RID_FIELD(m_Heard);
    VU2RID_METHOD(OnResult);
}

namespace
{
    void RegisterPurchaseTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("ServiceKitsPurchaseTests.dll");
        Vu2Rid::RegisterClass<PurchaseTest::ResultRecorder>(image, "PurchaseTest", "ResultRecorder");
    }

    class PurchaseManagerTest : public EngineScriptingAPITest::OverTheEngine
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(ServiceKits::RegisterServiceKitsAssembly);
            RegisterTestImageOnce(RegisterPurchaseTestImage);
            OverTheEngine::SetUp();
            Reset();
            m_Recorder = Vu2Rid::New<PurchaseTest::ResultRecorder>();
            m_Recorder->m_Heard = Vu2Rid::NewString("");
            m_Listener = Vu2Rid::NewDelegate<UM_PurchaseFinishedListener, &PurchaseTest::ResultRecorder::OnResult>(m_Recorder);
            UM_InAppPurchaseManager::add_OnPurchaseFlowFinished(m_Listener);
        }
        void TearDown() override
        {
            UM_InAppPurchaseManager::remove_OnPurchaseFlowFinished(m_Listener);
            Reset();
            OverTheEngine::TearDown();
        }
        static void Reset()
        {
            ResetPurchases();
            ClearKitModes();
            ClearKitJournal();
        }
        std::string Heard() const { return m_Recorder->m_Heard->ToUTF8(); }
        static System::String* Product(const char* id) { return Vu2Rid::NewString(id); }

        PurchaseTest::ResultRecorder* m_Recorder = nullptr;
        UM_PurchaseFinishedListener* m_Listener = nullptr;
    };

    TEST_F(PurchaseManagerTest, ResultsReachTheEvent_AtThePump_AndSuccessOnlyWhenTold)
    {
        UM_InAppPurchaseManager::Init();
        EXPECT_FALSE(UM_InAppPurchaseManager::IsInited());
        PumpKitReplies();
        ASSERT_TRUE(UM_InAppPurchaseManager::IsInited());

        UM_InAppPurchaseManager::Purchase(Product("noads"));
        SetKitMode(kPurchasesKit, "other-product");
        UM_InAppPurchaseManager::Purchase(Product("noads"));
        SetNextPurchaseOutcome(PurchaseOutcome::kSuccess);
        UM_InAppPurchaseManager::Purchase(Product("noads"));
        EXPECT_EQ("", Heard());
        PumpKitReplies();
        EXPECT_EQ("failed:noads;ok:other.product;ok:noads;", Heard());
        EXPECT_TRUE(UM_InAppPurchaseManager::IsProductPurchased(Product("noads")));
        EXPECT_FALSE(UM_InAppPurchaseManager::IsProductPurchased(Product("coins")));
        EXPECT_EQ((std::vector<std::string>{"Init()", "IsInited()", "IsInited()", "Purchase(noads)", "Purchase(noads)", "Purchase(noads)",
                                            "IsProductPurchased(noads)", "IsProductPurchased(coins)"}),
                  KitJournalCalls(UM_InAppPurchaseManager::kKitName));
    }

    TEST_F(PurchaseManagerTest, Restore_ReportsEachOwnedProductThroughTheEvent)
    {
        AddOwnedProduct("noads");
        UM_InAppPurchaseManager::Init();
        PumpKitReplies();
        UM_InAppPurchaseManager::RestorePurchases();
        PumpKitReplies();
        EXPECT_EQ("ok:noads;", Heard());
        // Unsubscribed, a result goes nowhere.
        UM_InAppPurchaseManager::remove_OnPurchaseFlowFinished(m_Listener);
        UM_InAppPurchaseManager::RestorePurchases();
        PumpKitReplies();
        EXPECT_EQ("ok:noads;", Heard());
        UM_InAppPurchaseManager::add_OnPurchaseFlowFinished(m_Listener);
    }
}
