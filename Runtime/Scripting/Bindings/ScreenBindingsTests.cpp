#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/GameManagers/TagManagerTestSupport.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"

namespace
{
    // Answers fixed values and records what it is asked to change.
    class RecordingScreenManager : public ScreenManager
    {
    public:
        Resolution GetCurrentResolution() const override { return Resolution{640, 1136, 60}; }
        int GetWidth() const override { return 320; }
        int GetHeight() const override { return 568; }
        float GetDPI() const override { return 326.0F; }
        void RequestOrientation(ScreenOrientation orientation) override { requests.push_back("orientation " + std::to_string(orientation)); }
        void SetScreenTimeout(int timeout) override { requests.push_back("timeout " + std::to_string(timeout)); }

        std::vector<std::string> requests;
    };

    class ScreenBindings : public ScriptComponentBindingsTest
    {
    protected:
        void SetUp() override
        {
            ScriptComponentBindingsTest::SetUp();
            m_Previous = GetScreenManagerPtr();
            SetScreenManager(&m_Screen);
        }
        void TearDown() override
        {
            SetScreenManager(m_Previous);
            ScriptComponentBindingsTest::TearDown();
        }

        RecordingScreenManager m_Screen;
        ScreenManager* m_Previous = nullptr;
    };
}

TEST_F(ScreenBindings, TheSixScreenCalls_ReachTheScreenManager)
{
    const Resolution resolution = Vu2Rid::InternalCall<Resolution (*)()>("ZuvevEngine.Screen::get_currentResolution()")();
    EXPECT_EQ(640, resolution.width);
    EXPECT_EQ(1136, resolution.height);
    EXPECT_EQ(60, resolution.refreshRate);
    EXPECT_EQ(320, Vu2Rid::InternalCall<int (*)()>("ZuvevEngine.Screen::get_width()")());
    EXPECT_EQ(568, Vu2Rid::InternalCall<int (*)()>("ZuvevEngine.Screen::get_height()")());
    EXPECT_EQ(326.0F, Vu2Rid::InternalCall<float (*)()>("ZuvevEngine.Screen::get_dpi()")());
    Vu2Rid::InternalCall<void (*)(int)>("ZuvevEngine.Screen::set_orientation(ZuvevEngine.ScreenOrientation)")(3);
    Vu2Rid::InternalCall<void (*)(int)>("ZuvevEngine.Screen::set_sleepTimeout(System.Int32)")(-1);
    EXPECT_EQ((std::vector<std::string>{"orientation 3", "timeout -1"}), m_Screen.requests);
}

TEST_F(ScreenBindings, SetAntiAliasing_StoresTheCountInTheCurrentLevel)
{
    QualitySettings& quality = *MakeManager<QualitySettings>(ManagerContext::kQualitySettings);
    quality.Reset();
    EXPECT_EQ(2, quality.GetCurrent().antiAliasing);
    auto setAntiAliasing = Vu2Rid::InternalCall<void (*)(int)>("ZuvevEngine.QualitySettings::set_antiAliasing(System.Int32)");
    for (int samples : {4, 0})
    {
        setAntiAliasing(samples);
        EXPECT_EQ(samples, quality.GetCurrent().antiAliasing);
    }
}

// A layer's value is its place in the tag manager's list relative to
// "Default": two layers give 0 and 1, and -1 and 0 in the reverse order.
TEST_F(ScreenBindings, SortingLayerValue_IsThePlaceRelativeToDefault_InTheTagManagersOrder)
{
    TagManager& tags = *MakeManager<TagManager>(ManagerContext::kTagManager);
    tags.Reset();
    auto value = Vu2Rid::InternalCall<int (*)(int)>("ZuvevEngine.SortingLayer::GetLayerValueFromID(System.Int32)");
    for (const SortingLayerOrder& c : TwoSortingLayersInBothOrders())
    {
        ASSERT_TRUE(ReadStoredSortingLayers(tags, c.layers));
        EXPECT_EQ(c.frontValue, value(kFrontSortingLayerID)) << c.layers[0].name << " first";
        EXPECT_EQ(0, value(0)) << "the default layer";
        EXPECT_EQ(0, value(12345)) << "an unknown ID";
    }
}
