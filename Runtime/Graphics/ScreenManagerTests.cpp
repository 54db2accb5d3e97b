#include "Runtime/Graphics/ScreenManager.h"

#include <utility>
#include <vector>

#include "Platform/Device/ShellView.h"
#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"

namespace
{
// Only the size: every other answer is the base's.
class PlainScreenManager : public ScreenManager
{
public:
    int GetWidth() const override { return 320; }
    int GetHeight() const override { return 480; }
};

// Records each orientation switch.
class OrientationRecorder : public TestScreenManager
{
public:
    void SetIsOrientationEnabled(EnabledOrientation orientations, bool enabled) override
    {
        switches.emplace_back((int)orientations, enabled);
        TestScreenManager::SetIsOrientationEnabled(orientations, enabled);
    }
    std::vector<std::pair<int, bool> > switches;
};

// 800 x 600, full screen, 60 Hz.
class Screen800x600 : public TestScreenManager
{
public:
    Screen800x600() : TestScreenManager(800, 600)
    {
        SetFullScreen(true);
        SetRefreshRate(60);
    }
};

typedef ManagerContextTest ScreenManagerTest;

TEST_F(ScreenManagerTest, Base_AnswersNeutrally)
{
    PlainScreenManager screen;
    EXPECT_FALSE(screen.SetResolutionImmediate(1, 2, true, 30));
    EXPECT_TRUE(screen.GetResolutions(0, true).empty());
    const Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(320, current.width);
    EXPECT_EQ(480, current.height);
    EXPECT_EQ(0, current.refreshRate);
    EXPECT_EQ(320, screen.GetSystemResolution().width);
    EXPECT_TRUE(screen.GetShowCursor());
    EXPECT_EQ(kCursorNone, screen.GetLockCursor());
    EXPECT_EQ(-1, screen.GetScreenTimeout());
    EXPECT_TRUE(screen.GetIsFocused());
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_EQ(kPortrait, screen.GetScreenOrientation());
    EXPECT_FALSE(screen.HasPendingResolution());
    EXPECT_FALSE(screen.SetRequestedResolution());
}

TEST_F(ScreenManagerTest, SetRequestedResolution_FillsUnsetFieldsWithTheCurrentValues)
{
    const struct
    {
        ScreenManager::ResolutionRequest request;
        int width, height;
        bool fullScreen;
        int refreshRate;
    } cases[] = {
        {{1024, -1, -1, -1}, 1024, 600, true, 60},
        {{-1, 700, 0, -1}, 800, 700, false, 60},
        {{-1, -1, 5, 30}, 800, 600, false, 30},
        {{640, 480, 1, 75}, 640, 480, true, 75},
    };
    for (const auto& c : cases)
    {
        Screen800x600 screen;
        screen.Requested() = c.request;
        EXPECT_TRUE(screen.SetRequestedResolution());
        EXPECT_EQ(c.width, screen.GetWidth());
        EXPECT_EQ(c.height, screen.GetHeight());
        EXPECT_EQ(c.fullScreen, screen.IsFullScreen());
        EXPECT_EQ(c.refreshRate, screen.GetCurrentResolution().refreshRate);

        EXPECT_FALSE(screen.SetRequestedResolution()) << "the request was cleared";
        EXPECT_EQ(1, screen.resolutionChanges);
    }
}

TEST_F(ScreenManagerTest, RequestResolution_StoresFullScreenAsZeroOrOne_WindowedAppliesWhileFullScreen)
{
    Screen800x600 screen;
    screen.RequestResolution(1024, 768, false, 60);
    EXPECT_EQ(0, screen.GetRequestedResolution().fullScreen);
    EXPECT_TRUE(screen.SetRequestedResolution());
    EXPECT_FALSE(screen.IsFullScreen());
    screen.RequestResolution(1024, 768, true, 60);
    EXPECT_EQ(1, screen.GetRequestedResolution().fullScreen);
}

// A refused change is reported as refused and is not tried again next frame.
TEST_F(ScreenManagerTest, SetRequestedResolution_ARefusedChange_AnswersFalse_AndIsCleared)
{
    Screen800x600 screen;
    screen.accepts = false;
    screen.RequestResolution(1024, 768, true, 60);
    EXPECT_FALSE(screen.SetRequestedResolution());
    EXPECT_EQ(1, screen.resolutionChanges);
    EXPECT_FALSE(screen.HasPendingResolution());
    EXPECT_FALSE(screen.SetRequestedResolution());
    EXPECT_EQ(1, screen.resolutionChanges);
    EXPECT_EQ(800, screen.GetWidth());
}

TEST_F(ScreenManagerTest, SetIsOrientationEnabled_SetsAndClearsBits_AndAsksTheShellEachTime)
{
    Screen800x600 screen;
    const int before = GetAutoOrientationChangeNotifyCount();
    screen.SetIsOrientationEnabled(kAutorotateToLandscapeLeft, true);
    screen.SetIsOrientationEnabled(kAutorotateToPortrait, true);
    EXPECT_EQ(5, screen.GetEnabledOrientations());
    EXPECT_TRUE(screen.IsOrientationEnabled(kLandscapeLeft));
    screen.SetIsOrientationEnabled((EnabledOrientation)(kAutorotateToLandscapeLeft | kAutorotateToLandscapeRight), false);
    EXPECT_EQ(1, screen.GetEnabledOrientations());
    EXPECT_FALSE(screen.IsOrientationEnabled(kLandscapeLeft));
    EXPECT_FALSE(screen.IsOrientationEnabled(kLandscapeRight));
    EXPECT_EQ(before + 3, GetAutoOrientationChangeNotifyCount());
}

TEST_F(ScreenManagerTest, EnableOrientationsFromPlayerSettings_PortraitUpsideDownRightLeft)
{
    PlayerSettings* settings = MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    settings->Reset();
    settings->allowedAutorotateToPortrait = true;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeRight = true;
    settings->allowedAutorotateToLandscapeLeft = false;
    OrientationRecorder screen;
    screen.EnableOrientationsFromPlayerSettings();
    EXPECT_EQ((std::vector<std::pair<int, bool> >{{1, true}, {2, false}, {8, true}, {4, false}}), screen.switches);
    EXPECT_EQ(9, screen.GetEnabledOrientations());
}

TEST_F(ScreenManagerTest, RequestConcreteOrientationFromPlayerSettings_MapsTheDefaultOrientation)
{
    const struct
    {
        int setting;
        ScreenOrientation requested;
    } cases[] = {{0, kPortrait}, {1, kPortraitUpsideDown}, {2, kLandscapeRight}, {3, kLandscapeLeft},
                 {4, kScreenOrientationUnknown}, {-1, kScreenOrientationUnknown}};
    for (const auto& c : cases)
    {
        Screen800x600 screen;
        screen.RequestConcreteOrientationFromPlayerSettings(c.setting);
        EXPECT_EQ(c.requested, screen.GetRequestedOrientation()) << c.setting;
    }
}

TEST_F(ScreenManagerTest, Cursor_InsideTheWindowShowsOnlyWhenShownAndUnlocked_DisallowingTheLockUnlocks)
{
    const struct
    {
        bool shown;
        CursorLockMode lock;
        bool expected;
    } cases[] = {{true, kCursorNone, true}, {true, kCursorLocked, false}, {false, kCursorNone, false},
                 {true, (CursorLockMode)2, true}};
    for (const auto& c : cases)
    {
        Screen800x600 screen;
        screen.SetShowCursor(c.shown);
        screen.SetLockCursor(c.lock);
        screen.SetCursorInsideWindow(true);
        EXPECT_TRUE(screen.GetCursorInsideWindow());
        EXPECT_EQ(c.expected, screen.GetShowCursor()) << c.shown << " " << c.lock;
    }

    Screen800x600 screen;
    screen.SetLockCursor(kCursorLocked);
    screen.SetAllowCursorLock(true);
    EXPECT_EQ(kCursorLocked, screen.GetLockCursor());
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    EXPECT_EQ(kCursorNone, screen.GetLockCursor());
}

TEST_F(ScreenManagerTest, BlitTexture_OneHiddenTwoDimensionalTextureOfThePlatformsSize_ItsIDLeavesTheMap)
{
    TestScreenManager* screen = new TestScreenManager(800, 600);
    LowerResBlitTexture* blit = screen->GetBlitTexture();
    ASSERT_NE(nullptr, blit);
    EXPECT_EQ(blit, screen->GetBlitTexture());
    EXPECT_EQ(61, blit->GetHideFlags());
    EXPECT_EQ(2, blit->GetDimension());
    EXPECT_NE(0, blit->GetInstanceID());
    blit->SetDataSize(400, 300);
    EXPECT_EQ(400, blit->GetDataWidth());
    EXPECT_EQ(300, blit->GetDataHeight());
    EXPECT_FLOAT_EQ(1.0F / 400.0F, blit->GetTexelSizeX());
    EXPECT_FLOAT_EQ(1.0F / 300.0F, blit->GetTexelSizeY());
    EXPECT_FALSE(blit->ExtractImageImpl(nullptr, ImageReference::kBlitCopy, false, 0));
    EXPECT_EQ(0, blit->GetStorageMemorySize());

    const TextureID id = blit->GetTextureID();
    TextureIdMap::UpdateTexture(id, 1234);
    ASSERT_EQ(1234, TextureIdMap::QueryNativeTexture(id));
    const int instanceID = blit->GetInstanceID();
    delete screen;
    EXPECT_EQ(0, TextureIdMap::QueryNativeTexture(id));
    EXPECT_EQ(nullptr, Object::IDToPointer(instanceID));
}

// The engine's clean-up destroys every object before the screen manager goes.
TEST_F(ScreenManagerTest, BlitTexture_DestroyedBeforeTheManager_IsMadeAgain_AndTheManagerGoesSafely)
{
    TestScreenManager* screen = new TestScreenManager(800, 600);
    LowerResBlitTexture* first = screen->GetBlitTexture();
    const int firstID = first->GetInstanceID();
    DestroySingleObject(first);
    LowerResBlitTexture* second = screen->GetBlitTexture();
    EXPECT_NE(firstID, second->GetInstanceID());
    DestroySingleObject(second);
    delete screen;
}
}
