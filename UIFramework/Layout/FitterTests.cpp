// The aspect-ratio and content-size fitters and the canvas scaler, over the
// graphics fixture: the real canvas on a 640 x 1136-pixel screen, UI frames
// as the player loop runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineScriptingAPI/Screen.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "Platform/Device/PlatformDevice.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"
#include "UIFramework/Layout/AspectRatioFitter.h"
#include "UIFramework/Layout/CanvasScaler.h"
#include "UIFramework/Layout/ContentSizeFitter.h"
#include "UIFramework/Layout/LayoutUtility.h"
#include "UIFramework/Text/Text.h"

namespace GraphicsTests
{
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::UI::AspectRatioFitter;
    using ZuvevEngine::UI::CanvasScaler;
    using ZuvevEngine::UI::ContentSizeFitter;
    using Mode = ZuvevEngine::UI::AspectRatioFitter::AspectMode;
    using Fit = ZuvevEngine::UI::ContentSizeFitter::FitMode;

    class FitterTest : public GraphicsTest
    {
    protected:
        void TearDown() override
        {
            GraphicsTest::TearDown();
            for (int id : m_Fonts)
                if (auto* font = dynamic_cast<TextRenderingPrivate::Font*>(::Object::IDToPointer(id)))
                    FontTest::DestroyFont(*font);
            SetDeviceModel(nullptr);   // the next fixture sets its own screen size
        }
        // A rect of that size under parent, anchored at its centre.
        RectTransform* MakeRect(const char* name, float width, float height, ZuvevEngine::GameObject* parent = nullptr)
        {
            RectTransform* rect = Make(name, parent)->AddComponent<RectTransform>();
            rect->set_sizeDelta(Vector2(width, height));
            return rect;
        }
        static Vector2 Size(RectTransform* rect) { return rect->get_rect().get_size(); }

        std::vector<int> m_Fonts;
    };

    TEST_F(FitterTest, AspectRatioFitter_InsideAndAroundTheParent)
    {
        RectTransform* parent = MakeRect("Parent", 200.0F, 100.0F);
        RectTransform* rect = MakeRect("Fitted", 10.0F, 10.0F, parent->get_gameObject());
        rect->set_anchorMin(Vector2(0.0F, 0.0F));
        rect->set_anchorMax(Vector2(1.0F, 1.0F));
        AspectRatioFitter* fitter = rect->get_gameObject()->AddComponent<AspectRatioFitter>();
        fitter->set_aspectMode(Mode::FitInParent);
        EXPECT_EQ(Vector2(-100.0F, 0.0F), rect->get_sizeDelta()) << "at once, outside the layout pass";
        EXPECT_EQ(Vector2(100.0F, 100.0F), Size(rect));
        fitter->set_aspectMode(Mode::EnvelopeParent);
        EXPECT_EQ(Vector2(0.0F, 100.0F), rect->get_sizeDelta());
        EXPECT_EQ(Vector2(200.0F, 200.0F), Size(rect));

        RectTransform* orphan = MakeRect("Orphan", 30.0F, 40.0F);
        orphan->get_gameObject()->AddComponent<AspectRatioFitter>()->set_aspectMode(Mode::FitInParent);
        EXPECT_EQ(Vector2(0.0F, 0.0F), Size(orphan)) << "no rect-transform parent: a parent size of 0";
    }

    TEST_F(FitterTest, AspectRatioFitter_OneSideDrivesTheOther_AndARatioOfNoSizeChangesNothing)
    {
        RectTransform* rect = MakeRect("Fitted", 300.0F, 50.0F);
        AspectRatioFitter* fitter = rect->get_gameObject()->AddComponent<AspectRatioFitter>();
        fitter->set_aspectRatio(1.5F);
        fitter->set_aspectMode(Mode::WidthControlsHeight);
        EXPECT_EQ(Vector2(300.0F, 200.0F), Size(rect));
        rect->set_sizeDelta(Vector2(300.0F, 100.0F));
        EXPECT_EQ(Vector2(300.0F, 200.0F), Size(rect)) << "a resize of its rect applies the ratio again";
        fitter->set_aspectMode(Mode::HeightControlsWidth);
        rect->set_sizeDelta(Vector2(10.0F, 100.0F));
        EXPECT_EQ(Vector2(150.0F, 100.0F), Size(rect));

        for (float ratio : {0.0F, -2.0F, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
            for (Mode mode : {Mode::WidthControlsHeight, Mode::HeightControlsWidth, Mode::FitInParent, Mode::EnvelopeParent})
            {
                fitter->set_aspectMode(Mode::None);
                fitter->set_aspectRatio(ratio);
                rect->set_anchorMin(Vector2(0.5F, 0.5F));
                rect->set_anchorMax(Vector2(0.5F, 0.5F));
                rect->set_sizeDelta(Vector2(40.0F, 30.0F));
                fitter->set_aspectMode(mode);
                rect->set_sizeDelta(Vector2(41.0F, 30.0F));
                EXPECT_EQ(Vector2(41.0F, 30.0F), Size(rect)) << ratio << " in mode " << static_cast<int>(mode) << " acts as mode 0";
            }
    }

    TEST_F(FitterTest, ContentSizeFitter_FollowsTheTextInTheSameFramesLayoutStage)
    {
        TextRenderingPrivate::Font& engineFont = FontTest::MakeDynamicFont(16);
        m_Fonts.push_back(engineFont.GetInstanceID());
        auto* font = reinterpret_cast<ZuvevEngine::Font*>(Scripting::ScriptingWrapperFor(&engineFont));
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        RectTransform* rect = MakeRect("Label", 10.0F, 30.0F, canvas->get_gameObject());
        auto* text = rect->get_gameObject()->AddComponent<ZuvevEngine::UI::Text>();
        text->set_font(font);
        text->set_text(Vu2Rid::NewString("abcd"));
        ContentSizeFitter* fitter = rect->get_gameObject()->AddComponent<ContentSizeFitter>();
        UIFrame();
        EXPECT_EQ(Vector2(10.0F, 30.0F), Size(rect)) << "both fits unconstrained: nothing changes";

        // A controller beside the fitter reads the width in the same pass.
        auto* reader = rect->get_gameObject()->AddComponent<WidthReader>();
        fitter->set_horizontalFit(Fit::PreferredSize);
        text->set_text(Vu2Rid::NewString("abcdabcd"));
        UIFrame();
        const float preferred = text->get_preferredWidth();
        EXPECT_GT(preferred, 10.0F);
        EXPECT_EQ(preferred, Size(rect).x);
        EXPECT_EQ(30.0F, Size(rect).y);
        EXPECT_EQ(preferred, reader->m_SeenWidth) << "the self controller runs first";

        fitter->set_verticalFit(Fit::MinSize);
        UIFrame();
        EXPECT_EQ(ZuvevEngine::UI::LayoutUtility::GetMinHeight(rect), Size(rect).y);
    }

    class CanvasScalerTest : public FitterTest
    {
    protected:
        // A root overlay canvas with a scaler of that mode.
        CanvasScaler* MakeScaler(CanvasScaler::ScaleMode mode, const char* name = "Canvas")
        {
            ZuvevEngine::Canvas* canvas = MakeCanvas(name);
            CanvasScaler* scaler = canvas->get_gameObject()->AddComponent<CanvasScaler>();
            scaler->set_uiScaleMode(mode);
            return scaler;
        }
        static float Factor(CanvasScaler* scaler) { return scaler->GetComponent<ZuvevEngine::Canvas>()->get_scaleFactor(); }
        static float PixelsPerUnit(CanvasScaler* scaler) { return scaler->GetComponent<ZuvevEngine::Canvas>()->get_referencePixelsPerUnit(); }
    };

    TEST_F(CanvasScalerTest, ScaleWithScreenSize_MatchesWidthHeightOrBoth)
    {
        struct Case
        {
            CanvasScaler::ScreenMatchMode match;
            float weight;
            int screenWidth, screenHeight;
            float factor;
        };
        using M = CanvasScaler::ScreenMatchMode;
        const Case cases[] = {
            {M::MatchWidthOrHeight, 0.0F, 1600, 1200, 2.0F},
            {M::MatchWidthOrHeight, 0.5F, 1600, 600, std::sqrt(2.0F)},
            {M::MatchWidthOrHeight, 3.0F, 1600, 600, 1.0F},   // the weight is clamped to 1: the height's ratio
            {M::Expand, 0.0F, 1000, 600, 1.0F},
            {M::Shrink, 0.0F, 1000, 600, 1.25F},
        };
        CanvasScaler* scaler = MakeScaler(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        for (const Case& c : cases)
        {
            ViewInfo_OnViewResized(c.screenWidth, c.screenHeight, 1);
            scaler->set_screenMatchMode(c.match);
            scaler->set_matchWidthOrHeight(c.weight);
            UIFrame();
            EXPECT_NEAR(c.factor, Factor(scaler), 1e-5F) << c.screenWidth << " x " << c.screenHeight << ", match " << static_cast<int>(c.match);
            EXPECT_EQ(100.0F, PixelsPerUnit(scaler));
        }
    }

    TEST_F(CanvasScalerTest, ConstantSizes_AndWorldCanvases)
    {
        CanvasScaler* scaler = MakeScaler(CanvasScaler::ScaleMode::ConstantPixelSize);
        scaler->set_scaleFactor(3.0F);
        scaler->set_referencePixelsPerUnit(50.0F);
        UIFrame();
        EXPECT_EQ(3.0F, Factor(scaler));
        EXPECT_EQ(50.0F, PixelsPerUnit(scaler));

        SetDeviceModel(nullptr);   // this host is no phone: 0 dots per inch
        ASSERT_EQ(0.0F, ZuvevEngine::Screen::get_dpi());
        scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
        scaler->set_referencePixelsPerUnit(100.0F);
        UIFrame();
        EXPECT_FLOAT_EQ(96.0F / 72.0F, Factor(scaler)) << "the fallback 96 in points";
        EXPECT_FLOAT_EQ(75.0F, PixelsPerUnit(scaler));
        SetDeviceModel("iPhone5,1");
        scaler->set_physicalUnit(CanvasScaler::Unit::Inches);
        UIFrame();
        EXPECT_FLOAT_EQ(326.0F, Factor(scaler));

        CanvasScaler* world = MakeScaler(CanvasScaler::ScaleMode::ScaleWithScreenSize, "World");
        SetCanvasRenderModeForTests(world->GetComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 2);
        world->set_dynamicPixelsPerUnit(4.0F);
        world->set_referencePixelsPerUnit(20.0F);
        UIFrame();
        EXPECT_EQ(4.0F, Factor(world));
        EXPECT_EQ(20.0F, PixelsPerUnit(world));
    }

    TEST_F(CanvasScalerTest, NestedOrMissingCanvas_SteadyScreen_Disable_HiddenWindow)
    {
        CanvasScaler* root = MakeScaler(CanvasScaler::ScaleMode::ConstantPixelSize);
        ZuvevEngine::GameObject* nestedObject = Make("Nested", root->get_gameObject());
        nestedObject->AddComponent<RectTransform>();
        auto* nested = nestedObject->AddComponent<ZuvevEngine::Canvas>();
        nested->set_scaleFactor(1.0F);
        CanvasScaler* inner = nestedObject->AddComponent<CanvasScaler>();
        inner->set_scaleFactor(5.0F);
        auto* alone = MakeWith<CanvasScaler>("NoCanvas");
        alone->set_scaleFactor(5.0F);
        UIFrame();
        EXPECT_EQ(1.0F, Factor(root)) << "the nested canvas's scaler writes nothing";
        alone->set_enabled(false);   // nothing to restore, nothing to fail

        root->set_scaleFactor(2.0F);
        UIFrame();
        ASSERT_EQ(2.0F, Factor(root));
        root->GetComponent<ZuvevEngine::Canvas>()->set_scaleFactor(7.0F);
        UIFrame();
        EXPECT_EQ(7.0F, Factor(root)) << "a steady screen writes nothing to the canvas";

        ViewInfo_OnViewResized(0, 1136, 1);
        root->set_scaleFactor(3.0F);
        UIFrame();
        EXPECT_EQ(7.0F, Factor(root)) << "a hidden window keeps the last values";
        ViewInfo_OnViewResized(640, 1136, 1);
        UIFrame();
        EXPECT_EQ(3.0F, Factor(root));

        root->set_referencePixelsPerUnit(40.0F);
        UIFrame();
        root->set_enabled(false);
        EXPECT_EQ(1.0F, Factor(root));
        EXPECT_EQ(100.0F, PixelsPerUnit(root));

        root->set_referenceResolution(Vector2(0.0F, -0.0F));
        EXPECT_EQ(Vector2(0.00001F, 0.00001F), root->get_referenceResolution());
        root->set_referenceResolution(Vector2(-0.000001F, 0.5F));
        EXPECT_EQ(Vector2(-0.00001F, 0.5F), root->get_referenceResolution());
        root->m_ReferenceResolution = Vector2(0.0F, 600.0F);   // as a file may store it
        root->OnAfterDeserialize();
        EXPECT_EQ(Vector2(0.00001F, 600.0F), root->get_referenceResolution());
    }

    TEST_F(CanvasScalerTest, ScaleWithScreenSize_SizesTheOverlayCanvasRect)
    {
        CanvasScaler* scaler = MakeScaler(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->set_referenceResolution(Vector2(320.0F, 568.0F));
        UIFrame();
        UIFrame();
        auto* rect = static_cast<RectTransform*>(scaler->get_transform());
        EXPECT_EQ(Vector2(320.0F, 568.0F), Size(rect));
        EXPECT_EQ(2.0F, rect->get_localScale().x);
    }
}
