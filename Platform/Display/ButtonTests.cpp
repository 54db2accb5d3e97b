#include <gtest/gtest.h>

#include <memory>

#include "Platform/Application/RunLoop.h"
#include "Platform/Display/Button.h"
#include "Platform/Display/TouchScript.h"

namespace
{
    class ViewTouchTest : public ::testing::Test
    {
    protected:
        void SetUp() override { app::RunLoop::Main().UseVirtualClock(true); }
        void TearDown() override
        {
            app::RunLoop::Main().UseVirtualClock(false);
            display::SetAnimationsEnabled(true);
        }
        static void Advance(double seconds)
        {
            app::RunLoop::Main().AdvanceVirtualTime(seconds);
            app::RunLoop::Main().RunOnce();
        }
    };
}

TEST_F(ViewTouchTest, AlphaAnimations_AreLinear_AndCompleteOnceTheirTimeIsOver)
{
    display::View view({ 0, 0, 10, 10 });
    int completions = 0;
    display::AnimateAlpha(view, 0.0, 0.5, [&completions] { ++completions; });
    EXPECT_EQ(0.0, view.Alpha());  // the model value at once
    EXPECT_DOUBLE_EQ(1.0, view.PresentedAlpha());
    Advance(0.25);
    EXPECT_DOUBLE_EQ(0.5, view.PresentedAlpha());
    EXPECT_EQ(0, completions);
    Advance(0.25);
    EXPECT_EQ(0.0, view.PresentedAlpha());
    EXPECT_EQ(1, completions);

    // Replaced by a plain change, or gone: no completion.
    display::AnimateAlpha(view, 1.0, 0.5, [&completions] { ++completions; });
    view.SetAlpha(0.3);
    EXPECT_EQ(0.3, view.PresentedAlpha());
    {
        display::View gone({ 0, 0, 1, 1 });
        display::AnimateAlpha(gone, 0.0, 0.5, [&completions] { ++completions; });
    }
    Advance(1.0);
    EXPECT_EQ(1, completions);

    // Animations off: immediate, the completion on the next pass.
    display::SetAnimationsEnabled(false);
    display::AnimateAlpha(view, 1.0, 0.5, [&completions] { ++completions; });
    EXPECT_EQ(1.0, view.PresentedAlpha());
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(2, completions);
}

TEST_F(ViewTouchTest, HitTest_FindsTheDeepestFrontViewThatTakesTouches)
{
    display::View root({ 0, 0, 100, 100 });
    display::View back({ 10, 10, 50, 50 }), front({ 20, 20, 50, 50 }), inner({ 5, 5, 10, 10 });
    root.AddSubview(&back);
    root.AddSubview(&front);
    front.AddSubview(&inner);
    EXPECT_EQ(&inner, root.HitTest(27, 27));  // 20 + 5 + 2
    EXPECT_EQ(&front, root.HitTest(40, 40));
    EXPECT_EQ(&back, root.HitTest(15, 15));
    EXPECT_EQ(&root, root.HitTest(90, 5));
    EXPECT_EQ(nullptr, root.HitTest(100, 50));  // outside
    double x = 2, y = 2;
    inner.ConvertPoint(x, y, root);
    EXPECT_EQ(27.0, x);
    EXPECT_EQ(27.0, y);

    front.SetUserInteractionEnabled(false);  // with its subviews
    EXPECT_EQ(&back, root.HitTest(27, 27));
    front.SetUserInteractionEnabled(true);
    front.SetAlpha(0.01);
    EXPECT_EQ(&back, root.HitTest(27, 27));
    front.SetAlpha(1.0);
    front.SetHidden(true);
    EXPECT_EQ(&back, root.HitTest(27, 27));
    front.SetHidden(false);
    root.BringSubviewToFront(&back);
    EXPECT_EQ(&back, root.HitTest(40, 40));
    EXPECT_FALSE(display::ImageView(display::Rect{ 0, 0, 1, 1 }).UserInteractionEnabled());  // images let touches through
}

TEST_F(ViewTouchTest, AFingerDownOnAButton_GoesToTheButton_ItsTargetRunsOnUpInside)
{
    display::View game({ 0, 0, 100, 100 });
    auto button = std::make_unique<display::Button>(display::Rect{ 10, 10, 20, 20 });
    int taps = 0, gameCalls = 0;
    button->SetTarget([&taps](display::Button&) { ++taps; });
    game.AddSubview(button.get());
    display::TouchTracker fingers;
    const auto method = [&gameCalls](int, const ZuvevTouchSet&, const ZuvevTouchEvent&) { ++gameCalls; };

    fingers.Change(0, 1, ZuvevTouch::kBegan, 15, 15, 0.0, game, method);
    EXPECT_TRUE(button->IsHighlighted());
    fingers.Change(0, 1, ZuvevTouch::kMoved, 50, 50, 0.1, game, method);  // dragged out
    EXPECT_FALSE(button->IsHighlighted());
    fingers.Change(0, 1, ZuvevTouch::kEnded, 50, 50, 0.2, game, method);
    EXPECT_EQ(0, taps);
    fingers.Change(0, 1, ZuvevTouch::kBegan, 15, 15, 0.3, game, method);
    fingers.Change(0, 1, ZuvevTouch::kEnded, 29, 29, 0.4, game, method);
    EXPECT_EQ(1, taps);
    EXPECT_EQ(0, gameCalls);

    fingers.Change(0, 2, ZuvevTouch::kBegan, 50, 50, 0.5, game, method);  // beside it: the game's
    fingers.Change(0, 2, ZuvevTouch::kEnded, 50, 50, 0.6, game, method);
    EXPECT_EQ(2, gameCalls);

    // The button goes while the finger is down: its end reaches nobody.
    fingers.Change(0, 3, ZuvevTouch::kBegan, 15, 15, 0.7, game, method);
    button.reset();
    fingers.Change(0, 3, ZuvevTouch::kEnded, 15, 15, 0.8, game, method);
    EXPECT_EQ(1, taps);
    EXPECT_EQ(2, gameCalls);
}
