#include "Classes/Zuvev/ShellTestFixture.h"

namespace
{
    // Answers the operations of its mask and records each call by name.
    class RecordingDelegate : public RenderPluginDelegate
    {
    public:
        RecordingDelegate(std::vector<std::string>& log, std::string name, unsigned answered) : m_Log(log), m_Name(std::move(name)), m_Answered(answered) {}
        unsigned AnsweredOperations() const override { return m_Answered; }
        void mainDisplayInited(ZuvevDisplaySurfaceBase* surface) override
        {
            RenderPluginDelegate::mainDisplayInited(surface);
            Record("mainDisplayInited");
        }
        void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
        {
            Record("before");
            if (beforeHook)
                beforeHook(*params);
        }
        void onAfterMainDisplaySurfaceRecreate() override { Record("after"); }
        void onFrameResolved() override
        {
            Record("frameResolved");
            if (frameResolvedHook)
                frameResolvedHook();
        }
        void didFinishLaunching(const PluginNotification&) override { Record("didFinishLaunching"); }
        void didBecomeActive(const PluginNotification&) override { Record("didBecomeActive"); }
        void willResignActive(const PluginNotification&) override { Record("willResignActive"); }
        void didEnterBackground(const PluginNotification&) override { Record("didEnterBackground"); }
        void willEnterForeground(const PluginNotification&) override { Record("willEnterForeground"); }
        void willTerminate(const PluginNotification&) override { Record("willTerminate"); }

        std::function<void(RenderingSurfaceParams&)> beforeHook;
        std::function<void()> frameResolvedHook;

    private:
        void Record(const char* what) { m_Log.push_back(m_Name + ":" + what); }
        std::vector<std::string>& m_Log;
        std::string m_Name;
        unsigned m_Answered;
    };

    void PostAllLifeCycleNotifications()
    {
        for (const char* name : kLifeCycleNotificationNames)
            app::NotificationCenter::Default().Post(name);
    }
}

TEST_F(ShellTest, MainDisplayInited_StoresTheRecord_AndEachLifeCycleNotificationReachesTheOperationAnswered)
{
    std::vector<std::string> log;
    RecordingDelegate all(log, "all", kOpAll);
    RecordingDelegate some(log, "some", kOpDidBecomeActive | kOpWillTerminate);
    all.mainDisplayInited(Main().surface());
    some.mainDisplayInited(Main().surface());
    EXPECT_EQ(Main().surface(), all.mainDisplaySurface);
    log.clear();
    PostAllLifeCycleNotifications();
    const std::vector<std::string> expected = {
        "all:didFinishLaunching", "all:didBecomeActive", "some:didBecomeActive",    "all:willResignActive",
        "all:didEnterBackground", "all:willEnterForeground", "all:willTerminate", "some:willTerminate",
    };
    EXPECT_EQ(expected, log);
}

TEST_F(ShellTest, RenderDelegate_ChangesTheRecreateRequest_AndHearsEachResolvedFrameBeforeTheBlit)
{
    std::vector<std::string> log;
    RecordingDelegate delegate(log, "d", kOpAll);
    ShellSetRenderDelegate(&delegate);
    delegate.beforeHook = [](RenderingSurfaceParams& params) { params.sampleCount = 4; };
    ShellRecreateMainDisplaySurface(Params(0, 192, 288));
    EXPECT_EQ(4, Surface().sampleCount);
    EXPECT_NE(0u, Surface().msaaFB);
    EXPECT_EQ((std::vector<std::string>{ "d:before", "d:after" }), log);

    // At the callback the resolved target holds the frame, the layer not yet.
    ApiGLES& api = device->GetApi();
    uint8_t resolved[4] = {}, shown[4] = {};
    delegate.frameResolvedHook = [&] {
        api.BindFramebuffer(gl::kReadFramebuffer, Surface().targetFB);
        api.glReadPixels(96, 144, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, resolved);
        api.BindFramebuffer(gl::kReadFramebuffer, Surface().systemFB);
        api.glReadPixels(64, 96, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
    };
    log.clear();
    for (int frame = 0; frame < 2; ++frame)
    {
        ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
        DisplayManager::Instance().present();
    }
    EXPECT_EQ((std::vector<std::string>{ "d:frameResolved", "d:frameResolved" }), log);
    EXPECT_EQ(64, resolved[1]);
    EXPECT_EQ(0, PixelsNotOf(view->Layer()->ShownImage(), 32, 64, 128, 255));
    delegate.frameResolvedHook = [&] {
        api.BindFramebuffer(gl::kReadFramebuffer, Surface().systemFB);
        api.glReadPixels(64, 96, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
    };
    ClearEngineColor(Main(), Bytes(200, 0, 0, 255));
    DisplayManager::Instance().present();
    EXPECT_EQ(32, shown[0]) << "the blit of the new frame comes after the callback";
}

TEST_F(ShellTest, ArrayDelegate_ForwardsEachCallInOrderToTheMembersThatAnswerIt)
{
    std::vector<std::string> log;
    {
        RenderPluginArrayDelegate empty;
        EXPECT_EQ((unsigned)kOpAll, empty.AnsweredOperations());
        ShellSetRenderDelegate(&empty);
        empty.mainDisplayInited(Main().surface());
        ShellRecreateMainDisplaySurface(Params(0));
        DisplayManager::Instance().present();
        PostAllLifeCycleNotifications();
        ShellSetRenderDelegate(nullptr);
    }

    RenderPluginArrayDelegate array;
    array.setDelegateArray({ new RecordingDelegate(log, "first", kOpAll), new RecordingDelegate(log, "frames", kOpOnFrameResolved),
                             new RecordingDelegate(log, "last", kOpAll) });
    ShellSetRenderDelegate(&array);
    array.mainDisplayInited(Main().surface());
    ShellRecreateMainDisplaySurface(Params(0, 192, 288));
    DisplayManager::Instance().present();
    DisplayManager::Instance().present();
    app::NotificationCenter::Default().Post(kLifeCycleNotificationNames[1]);
    const std::vector<std::string> expected = {
        "first:mainDisplayInited", "frames:mainDisplayInited", "last:mainDisplayInited",
        "first:before",           "last:before",
        "first:after",            "last:after",
        "first:frameResolved",    "frames:frameResolved",    "last:frameResolved",
        "first:frameResolved",    "frames:frameResolved",    "last:frameResolved",
        "first:didBecomeActive",  "last:didBecomeActive",
    };
    EXPECT_EQ(expected, log);
    EXPECT_EQ(Main().surface(), array.delegateArray()[1]->mainDisplaySurface);
}
