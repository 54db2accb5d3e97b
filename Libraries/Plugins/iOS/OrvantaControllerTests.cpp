#include <gtest/gtest.h>

#include "Libraries/Plugins/iOS/OrvantaController.h"
#include "Platform/Application/ClassRegistry.h"
#include "Platform/Bundle/Testing/ScopedBundleInfo.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Preferences/UserDefaults.h"

TEST(OrvantaController, ItsLoadHookNamesIt_SoTheShellMakesOne)
{
    EXPECT_STREQ("OrvantaController", AppControllerClassName);
    const app::ClassRegistry& classes = app::ClassRegistry::Shared();
    EXPECT_TRUE(classes.IsSubclassOf("OrvantaController", "ZuvevAppController"));
    EXPECT_TRUE(classes.ConformsTo("OrvantaController", app::kApplicationDelegateProtocol));
    std::unique_ptr<app::Object> made(classes.Make(AppControllerClassName));
    EXPECT_NE(nullptr, dynamic_cast<OrvantaController*>(made.get()));
    EXPECT_NE(nullptr, dynamic_cast<OrvantaPromoHost*>(made.get()));
}

TEST(OrvantaController, TheFirstRequestMakesTheInterstitial_LaterOnesDoNothing)
{
    ScopedBundleInfo bundle("CFBundleIdentifier=com.example.egg\n");
    UserDefaults defaults;
    SetStandardUserDefaults(&defaults);
    display::ScreenDesc screen;
    screen.widthPoints = 375;
    screen.heightPoints = 667;
    display::SetMainScreen(screen);
    {
        OrvantaController controller;
        EXPECT_EQ(nullptr, controller.crossPromo());
        controller.showOrvantaPromo();
        Interstitiel* first = controller.crossPromo();
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(&controller, first->delegate());
        EXPECT_EQ("com.example.egg", first->appName());
        EXPECT_EQ("portrait", first->orientation());
        EXPECT_EQ((display::Rect{0, 0, 375, 667}), first->windowFrame());
        controller.interstitielDidClose(first, false);
        controller.showOrvantaPromo();
        EXPECT_EQ(first, controller.crossPromo());
        controller.interstitielDidLoad(nullptr, false);  // nothing to show
        first->waitForBackgroundWork();
        media::DrainMainQueue();
    }
    SetStandardUserDefaults(nullptr);
}

TEST(OrvantaController, TheEntryIsJournaled_AndWithoutAnApplicationDoesNothingMore)
{
    ClearKitJournal();
    _ShowOrvantaPromo();
    _ShowOrvantaPromo();
    EXPECT_EQ((std::vector<std::string>{"ShowOrvantaPromo()", "ShowOrvantaPromo()"}), KitJournalCalls("Orvanta"));
    ClearKitJournal();
}
