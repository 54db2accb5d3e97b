#include "Platform/Application/Application.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"

namespace
{
std::vector<std::string> s_Events;

class RecordingDelegate : public app::ApplicationDelegate
{
public:
    bool didFinishLaunchingWithOptions(app::Application&, const app::LaunchOptions&) override { return Note("launch"); }
    void applicationDidBecomeActive(app::Application&) override { Note("active"); }
    void applicationWillResignActive(app::Application&) override { Note("resign"); }
    void applicationDidEnterBackground(app::Application&) override { Note("background"); }
    void applicationWillEnterForeground(app::Application&) override { Note("foreground"); }
    void applicationWillTerminate(app::Application&) override { Note("terminate"); }

private:
    bool Note(const char* event)
    {
        s_Events.push_back(event);
        return true;
    }
};
const app::ClassRegistration<RecordingDelegate> s_Registration("RecordingDelegate", nullptr, { app::kApplicationDelegateProtocol });

struct Base : app::Object {};
struct Derived : Base {};

TEST(ClassRegistry, SubclassProtocolAndMethodTests_FollowTheBaseChain)
{
    app::ClassRegistry registry;
    registry.Register({ "Base", "", { "Proto" }, { "oldMethod" }, [] { return static_cast<app::Object*>(new Base()); } });
    registry.Register({ "Derived", "Base", {}, { "newMethod" }, [] { return static_cast<app::Object*>(new Derived()); } });
    registry.Register({ "Abstract", "", {}, {}, nullptr });
    EXPECT_TRUE(registry.IsSubclassOf("Derived", "Base"));
    EXPECT_TRUE(registry.IsSubclassOf("Derived", "Derived"));
    EXPECT_FALSE(registry.IsSubclassOf("Base", "Derived"));
    EXPECT_FALSE(registry.IsSubclassOf("Unknown", "Base"));
    EXPECT_TRUE(registry.ConformsTo("Derived", "Proto"));
    EXPECT_FALSE(registry.ConformsTo("Abstract", "Proto"));
    EXPECT_TRUE(registry.Implements("Derived", "oldMethod"));
    EXPECT_FALSE(registry.Implements("Base", "newMethod"));
    std::unique_ptr<app::Object> made(registry.Make("Derived"));
    EXPECT_NE(nullptr, dynamic_cast<Derived*>(made.get()));
    EXPECT_EQ(nullptr, registry.Make("Abstract"));
    EXPECT_EQ(nullptr, registry.Make("Unknown"));
    // A base cycle is a registration mistake, not a hang.
    registry.Register({ "Base", "Derived", {}, {}, nullptr });
    EXPECT_FALSE(registry.IsSubclassOf("Derived", "Other"));
}

TEST(ApplicationMain, DeliversTheLifeCycleInThePlatformsOrder_AndAnswers0)
{
    s_Events.clear();
    char arg0[] = "app";
    char* argv[] = { arg0 };
    const int status = app::ApplicationMain(1, argv, "RecordingDelegate", [](app::Application& application) {
        EXPECT_EQ(std::vector<std::string>{ "app" }, application.Arguments());
        application.Activate();
        application.Activate();  // a repeat does nothing
        application.EnterBackground();
        application.EnterForeground();
        application.Deactivate();
        application.Activate();
        application.Terminate();
        application.Activate();  // after termination: nothing
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<std::string>{ "launch", "active", "resign", "background", "foreground", "active", "resign", "active", "terminate" }),
              s_Events);
    EXPECT_EQ(nullptr, app::Application::Shared());
}

TEST(ApplicationMain, TerminatesWhenTheLoopEndsWithoutIt)
{
    s_Events.clear();
    app::RunLoop::Main().UseVirtualClock(true);
    const int status = app::ApplicationMain(0, nullptr, "RecordingDelegate", [](app::Application& application) {
        application.Activate();
        app::RunLoop::Main().PerformAfterDelay([] { app::RunLoop::Main().Stop(); }, 0);
    });
    app::RunLoop::Main().UseVirtualClock(false);
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<std::string>{ "launch", "active", "terminate" }), s_Events);
}

TEST(ApplicationMain, AnUnknownOrNonDelegateClass_Answers1)
{
    const app::ClassRegistration<Base> notADelegate("NotADelegate", nullptr);
    EXPECT_EQ(1, app::ApplicationMain(0, nullptr, "NoSuchClass", nullptr));
    EXPECT_EQ(1, app::ApplicationMain(0, nullptr, "NotADelegate", nullptr));
    app::ClassRegistry::Shared().Unregister("NotADelegate");
}

app::UncaughtExceptionHandler s_Previous = nullptr;
void PreviousHandler(const std::exception_ptr&) { std::fprintf(stderr, "previous handler reached\n"); }
void ChainingHandler(const std::exception_ptr& exception)
{
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "chained saw %s; ", e.what());
    }
    if (s_Previous != nullptr)
        s_Previous(exception);
}

TEST(UncaughtExceptionDeathTest, AnExceptionEscapingTheRunLoop_ReachesTheChain_ThenAborts)
{
    EXPECT_DEATH(
        {
            app::SetUncaughtExceptionHandler(&PreviousHandler);
            s_Previous = app::SetUncaughtExceptionHandler(&ChainingHandler);
            app::RunLoop loop;
            loop.PerformAfterDelay([] { throw std::runtime_error("boom"); }, 0);
            loop.RunOnce();
        },
        "chained saw boom; previous handler reached");
}

TEST(Bundle, ByPath_OnePerFolder_NoneForAMissingPath_LoadsAndUnloads)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("BundleTest" + std::to_string(getpid()) + ".framework");
    std::filesystem::create_directories(folder);
    app::Bundle* bundle = app::Bundle::WithPath(folder.string());
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(bundle, app::Bundle::WithPath(folder.string()));
    EXPECT_EQ(nullptr, app::Bundle::WithPath((folder / "missing").string()));
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_TRUE(bundle->Load());
    EXPECT_NE(nullptr, bundle->Symbol("malloc", true));
    EXPECT_EQ(nullptr, bundle->Symbol("NoSuchSymbolAnywhere", true));
    bundle->Unload();
    EXPECT_FALSE(bundle->IsLoaded());
    std::filesystem::remove_all(folder);
}

TEST(Device, OrientationChanges_PostOnlyWhileGenerating)
{
    int posts = 0;
    app::NotificationCenter::Default().AddObserver(&posts, app::kDeviceOrientationDidChange, [&](const app::Notification&) { ++posts; });
    app::Device& device = app::Device::Current();
    device.SetOrientation(3);
    device.BeginGeneratingOrientationNotifications();
    device.SetOrientation(4);
    device.SetOrientation(4);
    device.EndGeneratingOrientationNotifications();
    device.SetOrientation(1);
    EXPECT_EQ(1, posts);
    app::NotificationCenter::Default().RemoveObserver(&posts);
}
}
