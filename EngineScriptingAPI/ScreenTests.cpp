#include "EngineScriptingAPI/Screen.h"

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/QualitySettings.h"
#include "EngineScriptingAPI/SortingLayer.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellView.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/GameManagers/TagManagerTestSupport.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::U8;

namespace
{
    // The platform's own screen manager over a view the shell reported.
    class ScriptScreen : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            g_ViewInfo = ViewInfo();
            InitScreenManager();
            ViewInfo_OnViewResized(750, 1334, 1);
            ViewInfo_OnBackbufferResized(750, 1334);
        }
        void TearDown() override
        {
            ReleaseScreenManager();
            g_ViewInfo = ViewInfo();
            SetIdleTimerDisabled(false);
            OverTheEngine::TearDown();
        }
    };
}

TEST_F(ScriptScreen, SizesAndResolution_AreTheScreenManagers_AtSixtyHertz)
{
    EXPECT_EQ(750, Screen::get_width());
    EXPECT_EQ(1334, Screen::get_height());
    EXPECT_EQ(ZuvevDeviceDPI(), Screen::get_dpi());
    const ZuvevEngine::Resolution resolution = Screen::get_currentResolution();
    EXPECT_EQ(750, resolution.get_width());
    EXPECT_EQ(1334, resolution.get_height());
    EXPECT_EQ(60, resolution.m_RefreshRate);
    EXPECT_EQ("750 x 1334 @ 60Hz", U8(resolution.ToString()));
    // A box answers with the same text.
    EXPECT_EQ("750 x 1334 @ 60Hz", U8(Vu2Rid::Box(resolution)->ToString()));
}

TEST_F(ScriptScreen, SleepTimeout_MinusOneDisablesTheIdleTimer_AndZeroEnablesItAgain)
{
    Screen::set_sleepTimeout(-1);
    EXPECT_TRUE(GetIdleTimerDisabled());
    EXPECT_EQ(-1, GetScreenManager().GetScreenTimeout());
    Screen::set_sleepTimeout(0);
    EXPECT_FALSE(GetIdleTimerDisabled());
}

TEST_F(ScriptScreen, Orientation_IsARequestTheShellReadsBack)
{
    Screen::set_orientation(ZuvevEngine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(3, ViewInfo_RequestedScreenOrientation());
    Screen::set_orientation(ZuvevEngine::ScreenOrientation::AutoRotation);
    EXPECT_TRUE(ViewInfo_ShouldAutorotate());
}

TEST_F(OverTheEngine, QualityAntiAliasing_AndSortingLayerValues_ReachTheirManagers)
{
    ::QualitySettings& quality = *MakeManager<::QualitySettings>(ManagerContext::kQualitySettings);
    quality.Reset();
    ZuvevEngine::QualitySettings::set_antiAliasing(4);
    EXPECT_EQ(4, quality.GetCurrent().antiAliasing);
    ZuvevEngine::QualitySettings::set_antiAliasing(0);
    EXPECT_EQ(0, quality.GetCurrent().antiAliasing);

    // Two sorting layers: "Front" is 1 behind "Default", -1 in front of it.
    TagManager& tags = *MakeManager<TagManager>(ManagerContext::kTagManager);
    tags.Reset();
    for (const SortingLayerOrder& c : TwoSortingLayersInBothOrders())
    {
        ASSERT_TRUE(ReadStoredSortingLayers(tags, c.layers));
        EXPECT_EQ(c.frontValue, SortingLayer::GetLayerValueFromID(int32_t(kFrontSortingLayerID))) << c.layers[0].name << " first";
        EXPECT_EQ(0, SortingLayer::GetLayerValueFromID(0)) << "the default layer";
        EXPECT_EQ(0, SortingLayer::GetLayerValueFromID(12345)) << "an unknown ID";
    }
}
