#include "Platform/Display/PlatformDisplay.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Application/PlatformApplication.h"

namespace
{
class PlatformDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = display::SetMainScreen({ 64, 96, 2.0 });
        auto record = [this](const char* kind) {
            return [this, kind](const app::Notification& n) {
                events.push_back({ kind, static_cast<display::Screen*>(n.object), display::Screens().size() });
            };
        };
        center.AddObserver(this, display::kScreenDidConnectNotification, record("connect"));
        center.AddObserver(this, display::kScreenDidDisconnectNotification, record("disconnect"));
    }
    void TearDown() override { center.RemoveObserver(this); }

    struct Event
    {
        const char* kind;
        display::Screen* screen;
        size_t listedScreens;  // when the observer ran
    };
    app::NotificationCenter& center = app::NotificationCenter::Default();
    display::Screen* main = nullptr;
    std::vector<Event> events;
};

TEST_F(PlatformDisplayTest, MainScreen_FromSettings_ModeIsBoundsTimesScale)
{
    EXPECT_EQ(main, display::MainScreen());
    EXPECT_EQ((display::Rect{ 0, 0, 64, 96 }), main->Bounds());
    EXPECT_EQ((display::Size{ 128, 192 }), main->CurrentMode().size);
    EXPECT_EQ(main->PreferredMode(), main->CurrentMode());
    EXPECT_FALSE(main->HasNativeScale());
    EXPECT_FALSE(main->SetCurrentMode({ { 10, 10 } })) << "not one of its modes";
    EXPECT_TRUE(events.empty()) << "the settings' screen is there from the start";
}

TEST_F(PlatformDisplayTest, ConnectAndDisconnect_ListFirstThenNotify_ScreenStaysValid)
{
    display::ScreenDesc external{ 640, 360, 1.0, true, std::nan("") };
    external.modes = { { { 1280, 720 } }, { { 1920, 1080 } } };
    external.preferredMode = 1;
    display::Screen* tv = display::ConnectScreen(external);
    ASSERT_EQ(1u, events.size());
    EXPECT_STREQ("connect", events[0].kind);
    EXPECT_EQ(tv, events[0].screen);
    EXPECT_EQ(2u, events[0].listedScreens);
    EXPECT_EQ((std::vector<display::Screen*>{ main, tv }), display::Screens());
    EXPECT_EQ((display::Size{ 1920, 1080 }), tv->CurrentMode().size);
    EXPECT_TRUE(std::isnan(tv->NativeScale()));

    EXPECT_FALSE(display::DisconnectScreen(main)) << "the main screen stays";
    EXPECT_TRUE(display::DisconnectScreen(tv));
    EXPECT_FALSE(display::DisconnectScreen(tv)) << "twice";
    ASSERT_EQ(2u, events.size());
    EXPECT_STREQ("disconnect", events[1].kind);
    EXPECT_EQ(1u, events[1].listedScreens);
    EXPECT_FALSE(tv->IsConnected());
    EXPECT_EQ(640, tv->Bounds().width);
}

TEST_F(PlatformDisplayTest, WindowsViewsAndLayers)
{
    display::Window window(main->Bounds());
    display::View root(main->Bounds());
    auto rendering = std::make_unique<display::View>(display::Rect{ 0, 0, 64, 96 }, display::View::kRendering);
    window.SetRootView(&root);
    root.AddSubview(rendering.get());
    EXPECT_EQ(&window, rendering->GetWindow());
    EXPECT_FALSE(window.IsVisible()) << "hidden and on no screen";
    window.SetScreen(main);
    window.SetHidden(false);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(nullptr, root.Layer());

    display::GLLayer* layer = rendering->Layer();
    ASSERT_NE(nullptr, layer);
    rendering->SetContentScaleFactor(2.0);
    EXPECT_EQ(128, layer->PixelWidth());
    EXPECT_EQ(192, layer->PixelHeight());
    rendering->SetFrame({ 0, 0, 10.25, 0.2 });
    rendering->SetContentScaleFactor(2.0);
    EXPECT_EQ(21, layer->PixelWidth()) << "20.5 rounds away from zero";
    EXPECT_EQ(0, layer->PixelHeight());

    rendering.reset();
    EXPECT_TRUE(root.Subviews().empty()) << "a destroyed view leaves its superview";
}
}
