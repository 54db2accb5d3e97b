// The splash screen's choice of picture by device, screen, system and
// orientation, its interface file, its orientations, and the activity
// indicator.
#include "Classes/UI/SplashScreen.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Classes/ShellGlobals.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/OrientationSupport.h"
#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/DataAssets/PlatformDataAssets.h"
#include "Platform/Folders/PlatformFolders.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Graphics/ImageConversionCore.h"

namespace
{
const char* const kPortraitAndLandscape = "UIInterfaceOrientationPortrait, UIInterfaceOrientationLandscapeLeft, UIInterfaceOrientationLandscapeRight";

// A PNG of a 2 x 1 picture: its first pixel's red is `red`.
std::vector<uint8_t> TinyPNG(uint8_t red)
{
    const uint8_t pixels[8] = { red, 0, 0, 255, 0, 0, 255, 255 };
    std::vector<uint8_t> png;
    ConvertBufferToPNGBuffer(pixels, 2, 1, 8, kTexFormatRGBA32, &png, [](void* user, const void* bytes, size_t count) {
        auto& out = *static_cast<std::vector<uint8_t>*>(user);
        out.insert(out.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
    });
    return png;
}

display::ScreenDesc Screen(double width, double height, double scale)
{
    display::ScreenDesc desc;
    desc.widthPoints = width;
    desc.heightPoints = height;
    desc.scale = scale;
    return desc;
}

class SplashScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("SplashScreenTest" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Application");
        SetPlatformFoldersRoot(root.c_str());
        display::ResetImageLookups();
        display::SharedStatusBar() = display::StatusBar();
    }
    void TearDown() override
    {
        HideActivityIndicator();
        HideSplashScreen();
        window.reset();
        display::SetUserInterfaceIdiom(display::kIdiomPhone);
        SetDataAssetMemoryCatalog(nullptr);
        SetPlatformFoldersRoot(nullptr);
        ResetBundleInfo();
        iphone::ResetDeviceInfoCaches();
        SetShellSystemVersionFlags("9.3");
        std::filesystem::remove_all(root);
    }

    struct Device
    {
        display::UserInterfaceIdiom idiom;
        double width, height, scale;
        const char* system;
        const char* orientations;  // the bundle's list
        int statusBarOrientation;
        std::string info;  // further bundle lines
    };
    void Show(const Device& d)
    {
        display::SetUserInterfaceIdiom(d.idiom);
        display::SetMainScreen(Screen(d.width, d.height, d.scale));
        SetShellSystemVersionFlags(d.system);
        std::ofstream(root / "Application" / kBundleInfoFilename) << "UISupportedInterfaceOrientations=" << d.orientations << "\n" << d.info;
        ResetBundleInfo();
        iphone::ResetDeviceInfoCaches();
        display::SharedStatusBar().orientation = d.statusBarOrientation;
        window = std::make_unique<display::Window>(display::MainScreen()->Bounds());
        ShowSplashScreen(window.get());
        ASSERT_NE(nullptr, SplashScreen::Instance());
    }
    void WriteBundleFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(root / "Application" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::filesystem::path root;
    std::unique_ptr<display::Window> window;
};

TEST_F(SplashScreenTest, LaunchImage_ResourceByDeviceScreenSystemAndOrientation_AfterTheCatalogue)
{
    struct Case
    {
        Device device;
        std::vector<std::string> lookups;
    };
    const Case cases[] = {
        { { display::kIdiomPhone, 320, 568, 2, "7.0", "UIInterfaceOrientationPortrait", 1, "" },
          { "catalogue LaunchImage~568h", "resource LaunchImage-700-568h@2x.png" } },
        { { display::kIdiomPhone, 414, 736, 3, "9.3", kPortraitAndLandscape, 3, "" },
          { "catalogue LaunchImage~736h", "resource LaunchImage-800-Landscape-736h@3x.png" } },
        { { display::kIdiomPhone, 375, 667, 2.88, "9.3", "UIInterfaceOrientationPortrait", 1, "" },
          { "catalogue LaunchImage~667h", "resource LaunchImage-800-667h@2x.png" } },
        { { display::kIdiomPad, 768, 1024, 2, "7.0", kPortraitAndLandscape, 1, "" },
          { "catalogue LaunchImage~iPad", "resource LaunchImage-700-Portrait@2x~ipad.png" } },
        // Before 7.0 there is no catalogue and no version part; a device that
        // cannot tell its idiom is a phone.
        { { display::kIdiomUnknown, 320, 480, 1, "6.1", "UIInterfaceOrientationPortrait", 1, "" }, { "resource LaunchImage.png" } },
    };
    for (const Case& c : cases)
    {
        display::ResetImageLookups();
        Show(c.device);
        EXPECT_EQ(c.lookups, display::ImageLookups()) << c.device.width << "x" << c.device.height;
        // A missing picture leaves an empty image view that fills the splash.
        ASSERT_NE(nullptr, SplashScreen::Instance()->imageView());
        EXPECT_EQ(nullptr, SplashScreen::Instance()->imageView()->GetImage());
        EXPECT_EQ(SplashScreen::Instance()->Bounds(), SplashScreen::Instance()->imageView()->Frame());
        EXPECT_EQ(SplashScreenController::Instance(), window->RootViewController());
        HideSplashScreen();
        EXPECT_EQ(nullptr, SplashScreen::Instance());
        EXPECT_EQ(nullptr, window->RootViewController());
        EXPECT_EQ(nullptr, window->RootView());
    }
}

TEST_F(SplashScreenTest, LaunchImage_TheCatalogueWins_ElseTheResourceIsShown)
{
    const DataAssetMemoryCatalog catalogue{ { "LaunchImage~568h", TinyPNG(7) } };
    SetDataAssetMemoryCatalog(&catalogue);
    WriteBundleFile("LaunchImage-700-568h@2x.png", TinyPNG(9));
    Show({ display::kIdiomPhone, 320, 568, 2, "9.3", "UIInterfaceOrientationPortrait", 1, "" });
    EXPECT_EQ((std::vector<std::string>{ "catalogue LaunchImage~568h" }), display::ImageLookups());
    const display::Image* image = SplashScreen::Instance()->imageView()->GetImage();
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(2, image->width);
    EXPECT_EQ(7, image->pixels[0]);
    HideSplashScreen();

    SetDataAssetMemoryCatalog(nullptr);
    Show({ display::kIdiomPhone, 320, 568, 2, "9.3", "UIInterfaceOrientationPortrait", 1, "" });
    image = SplashScreen::Instance()->imageView()->GetImage();
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(9, image->pixels[0]);
    EXPECT_EQ((std::vector<uint8_t>{ 9, 0, 0, 255, 0, 0, 255, 255 }), image->pixels);
}

TEST_F(SplashScreenTest, InterfaceFile_NamedByTheEngineFrom8_0_ReplacesTheImage)
{
    WriteBundleFile("LaunchScreen-iPhone.nib", {});
    const std::string names = "UILaunchStoryboardName=LaunchScreen-iPhone\n";
    Show({ display::kIdiomPhone, 320, 568, 2, "8.0", "UIInterfaceOrientationPortrait", 1, names });
    ASSERT_NE(nullptr, SplashScreen::Instance()->xibView());
    EXPECT_EQ(nullptr, SplashScreen::Instance()->imageView());
    EXPECT_TRUE(display::ImageLookups().empty());
    EXPECT_EQ(SplashScreen::Instance()->Bounds(), SplashScreen::Instance()->xibView()->Frame());
    HideSplashScreen();

    // Before 8.0, or with the other device's name, the launch image.
    Show({ display::kIdiomPhone, 320, 568, 2, "7.1", "UIInterfaceOrientationPortrait", 1, names });
    EXPECT_EQ(nullptr, SplashScreen::Instance()->xibView());
    HideSplashScreen();
    Show({ display::kIdiomPhone, 320, 568, 2, "8.0", "UIInterfaceOrientationPortrait", 1, "UILaunchStoryboardName=LaunchScreen-iPad\n" });
    EXPECT_EQ(nullptr, SplashScreen::Instance()->xibView());
    HideSplashScreen();

    // A landscape-only interface file turns the splash to landscape left and
    // keeps landscape right alone.
    Show({ display::kIdiomPhone, 320, 568, 2, "8.0", "UIInterfaceOrientationLandscapeLeft UIInterfaceOrientationLandscapeRight", 1, names });
    EXPECT_EQ(display::kMaskLandscapeRight, SplashScreenController::Instance()->SupportedInterfaceOrientations());
    EXPECT_NE(nullptr, SplashScreen::Instance()->xibView());
    EXPECT_EQ(TransformBetweenOrientations(1, 3), SplashScreen::Instance()->Transform());
}

TEST_F(SplashScreenTest, APhoneAllowingPortrait_NeverShowsLandscape_ARotatingSplashFollowsRotations)
{
    Show({ display::kIdiomPhone, 320, 568, 2, "9.3", kPortraitAndLandscape, 3, "" });
    SplashScreenController& controller = *SplashScreenController::Instance();
    EXPECT_EQ(display::kMaskPortrait, controller.SupportedInterfaceOrientations());
    EXPECT_EQ(TransformBetweenOrientations(3, 1), SplashScreen::Instance()->Transform()) << "turned to portrait";
    EXPECT_NEAR(568.0, SplashScreen::Instance()->Bounds().width, 1e-9);
    EXPECT_NEAR(320.0, SplashScreen::Instance()->Bounds().height, 1e-9);
    display::ResetImageLookups();
    controller.WillRotateToInterfaceOrientation(4, 0.3);
    EXPECT_TRUE(display::ImageLookups().empty()) << "a splash that does not rotate keeps its picture";
    HideSplashScreen();

    // The larger phone rotates: each rotation picks the picture again.
    Show({ display::kIdiomPhone, 414, 736, 3, "9.3", kPortraitAndLandscape, 1, "" });
    EXPECT_EQ(display::kMaskPortrait | display::kMaskLandscapeLeft | display::kMaskLandscapeRight,
              SplashScreenController::Instance()->SupportedInterfaceOrientations());
    EXPECT_EQ(display::View::kFlexibleWidth | display::View::kFlexibleHeight, SplashScreen::Instance()->AutoresizingMask());
    display::ResetImageLookups();
    SplashScreenController::Instance()->WillRotateToInterfaceOrientation(4, 0.3);
    EXPECT_EQ((std::vector<std::string>{ "catalogue LaunchImage~736h", "resource LaunchImage-800-Landscape-736h@3x.png" }), display::ImageLookups());
}

TEST_F(SplashScreenTest, ActivityIndicator_OneAtATime_NoneBelowStyle0_CentredInItsView)
{
    display::SetMainScreen(Screen(320, 568, 2));
    display::View parent({ 0, 0, 320, 568 });
    ShowActivityIndicator(&parent, -1);
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    ShowActivityIndicator(&parent, 0);
    ActivityIndicator* indicator = ActivityIndicator::Instance();
    ASSERT_NE(nullptr, indicator);
    ShowActivityIndicator(&parent, 2);
    EXPECT_EQ(indicator, ActivityIndicator::Instance()) << "a second call does nothing";
    EXPECT_EQ(0, indicator->Style());
    EXPECT_TRUE(indicator->IsAnimating());
    EXPECT_EQ(2.0, indicator->ContentScaleFactor());
    EXPECT_EQ((std::vector<display::View*>{ indicator }), parent.Subviews());
    const display::Rect frame = indicator->Frame();
    EXPECT_EQ(160.0, frame.x + frame.width / 2);
    EXPECT_EQ(284.0, frame.y + frame.height / 2);
    HideActivityIndicator();
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    EXPECT_TRUE(parent.Subviews().empty());
}
}
