#include "Platform/Purchases/ProductSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Application/RunLoop.h"

namespace
{
    class ProductSheetTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            purchases::ResetProductSheets();
            purchases::RegisterProductSheetClass();
        }
        std::unique_ptr<purchases::ProductSheet> Make()
        {
            app::Object* made = app::ClassRegistry::Shared().Make(purchases::kProductSheetClassName);
            return std::unique_ptr<purchases::ProductSheet>(dynamic_cast<purchases::ProductSheet*>(made));
        }
        purchases::ProductSheet::LoadCompletion Recorder()
        {
            return [this](bool loaded, const std::string& error) { results.push_back(loaded ? "loaded" : "failed: " + error); };
        }
        std::vector<std::string> results;
    };

    struct ClosingDelegate : purchases::ProductSheetDelegate
    {
        int finished = 0;
        void productViewControllerDidFinish(purchases::ProductSheet& sheet) override
        {
            ++finished;
            sheet.PresentingViewController()->DismissViewController();
        }
    };
}

TEST_F(ProductSheetTest, Loads_CompleteOnALaterPass_AsTheTestSays_AndFailWithoutAStore)
{
    auto sheet = Make();
    ASSERT_NE(nullptr, sheet);
    EXPECT_STREQ("SKStoreProductViewController", sheet->ClassName());
    sheet->LoadProduct({ { purchases::kProductParameterITunesItemIdentifier, "12345" } }, Recorder());
    EXPECT_TRUE(results.empty());  // never inside the call
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ((std::vector<std::string>{ "failed: The store cannot be reached" }), results);
    EXPECT_FALSE(sheet->IsLoaded());
    EXPECT_EQ("12345", sheet->Parameters().at("id"));

    purchases::SetProductSheetLoadOutcome(purchases::kProductLoads);
    sheet->LoadProduct({}, Recorder());
    app::RunLoop::Main().RunOnce();
    EXPECT_TRUE(sheet->IsLoaded());

    purchases::SetProductSheetLoadOutcome(purchases::kProductLoadHeld);
    auto second = Make();
    sheet->LoadProduct({}, Recorder());
    second->LoadProduct({}, Recorder());
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(2u, results.size());
    second.reset();  // a sheet that goes is never completed
    purchases::CompleteHeldProductLoads(true);
    EXPECT_EQ((std::vector<std::string>{ "failed: The store cannot be reached", "loaded", "loaded" }), results);
    EXPECT_EQ(4, purchases::ProductSheetLoadCount());
}

TEST_F(ProductSheetTest, ASheetGoneBeforeItsPass_IsNeverCompleted_AndTheClassCanBeTakenAway)
{
    purchases::SetProductSheetLoadOutcome(purchases::kProductLoads);
    auto sheet = Make();
    sheet->LoadProduct({}, Recorder());
    sheet.reset();
    app::RunLoop::Main().RunOnce();
    EXPECT_TRUE(results.empty());

    purchases::UnregisterProductSheetClass();
    EXPECT_EQ(nullptr, app::ClassRegistry::Shared().Find(purchases::kProductSheetClassName));
}

TEST_F(ProductSheetTest, PresentedOnAController_TheUserClosesIt_AndTheDelegateDismissesIt)
{
    auto sheet = Make();
    display::ViewController root;
    ClosingDelegate delegate;
    sheet->SetDelegate(&delegate);
    root.PresentViewController(sheet.get());
    EXPECT_EQ(sheet.get(), root.PresentedViewController());
    sheet->FinishByUser();
    EXPECT_EQ(1, delegate.finished);
    EXPECT_EQ(nullptr, root.PresentedViewController());

    root.PresentViewController(sheet.get());
    sheet.reset();  // a presented sheet that goes leaves its presenter
    EXPECT_EQ(nullptr, root.PresentedViewController());
}
