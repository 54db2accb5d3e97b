#include "UIFramework/Graphics/TweenRunner.h"

#include <cmath>

#include "UIFramework/UIHelperTestSupport.h"

namespace UIHelperTests
{
    namespace CT = ZuvevEngine::UI;
    using ZuvevEngine::Color;

    class TweensTest : public UIHelperTest
    {
    protected:
        void SetUp() override
        {
            UIHelperTest::SetUp();
            Recorder::Colors().clear();
            Recorder::Floats().clear();
        }

        static CT::FloatTween Float(float from, float to, float duration, bool ignoreTimeScale)
        {
            CT::FloatTween tween{};
            tween.set_startValue(from);
            tween.set_targetValue(to);
            tween.set_duration(duration);
            tween.set_ignoreTimeScale(ignoreTimeScale);
            tween.AddOnChangedCallback(Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<float>, &Recorder::OnFloat>());
            return tween;
        }
        CT::TweenRunner<CT::FloatTween>* Runner(TweenHost* host)
        {
            CT::TweenRunner<CT::FloatTween>* runner = Vu2Rid::New<CT::TweenRunner<CT::FloatTween>>();
            runner->Init(host);
            return runner;
        }
    };

    TEST_F(TweensTest, ColourModes_ReplaceTheChannelsTheModeKeeps_AndFractionsClamp)
    {
        struct Case
        {
            CT::ColorTween::ColorTweenMode mode;
            float fraction;
            Color expected;
        };
        const Case cases[] = {
            {CT::ColorTween::ColorTweenMode::Alpha, 0.5F, Color(1.0F, 0.0F, 0.0F, 0.5F)},
            {CT::ColorTween::ColorTweenMode::RGB, 0.5F, Color(0.5F, 0.0F, 0.5F, 1.0F)},
            {CT::ColorTween::ColorTweenMode::All, 0.5F, Color(0.5F, 0.0F, 0.5F, 0.5F)},
            {CT::ColorTween::ColorTweenMode::All, 1.5F, Color(0.0F, 0.0F, 1.0F, 0.0F)},
            {CT::ColorTween::ColorTweenMode::All, -1.0F, Color(1.0F, 0.0F, 0.0F, 1.0F)},
        };
        for (const Case& c : cases)
        {
            CT::ColorTween tween{};
            tween.set_startColor(Color(1.0F, 0.0F, 0.0F, 1.0F));
            tween.set_targetColor(Color(0.0F, 0.0F, 1.0F, 0.0F));
            tween.set_tweenMode(c.mode);
            tween.AddOnChangedCallback(Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<Color>, &Recorder::OnColor>());
            Recorder::Colors().clear();
            tween.TweenValue(c.fraction);
            ASSERT_EQ(1U, Recorder::Colors().size());
            const Color got = Recorder::Colors()[0];
            EXPECT_TRUE(got.r == c.expected.r && got.g == c.expected.g && got.b == c.expected.b && got.a == c.expected.a)
                << (int)c.mode << " at " << c.fraction << ": " << got.r << ", " << got.g << ", " << got.b << ", " << got.a;
        }

        Recorder::Floats().clear();
        CT::FloatTween tween = Float(2.0F, 4.0F, 1.0F, false);
        tween.TweenValue(3.0F);
        EXPECT_EQ(std::vector<float>{4.0F}, Recorder::Floats());
    }

    TEST_F(TweensTest, WithoutCallback_NothingHappens_AndACopyMadeBeforeTheFirstCallbackHasNone)
    {
        CT::FloatTween tween{};
        tween.set_duration(1.0F);
        CT::FloatTween copy = tween;
        tween.AddOnChangedCallback(Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<float>, &Recorder::OnFloat>());
        EXPECT_TRUE(tween.ValidTarget());
        EXPECT_FALSE(copy.ValidTarget());
        copy.TweenValue(0.5F);
        TweenHost* host = MakeWith<TweenHost>("Host");
        Runner(host)->StartTween(copy);
        Frame(0.1);
        EXPECT_TRUE(Recorder::Floats().empty());
    }

    TEST_F(TweensTest, ScaledAndUnscaledTime_AtTimeScaleZero)
    {
        TweenHost* host = MakeWith<TweenHost>("Host");
        GetTimeManager().SetTimeScale(0.0F);
        CT::TweenRunner<CT::FloatTween>* runner = Runner(host);
        runner->StartTween(Float(0.0F, 1.0F, 0.5F, false));
        for (int i = 0; i < 40; ++i)
            Frame(1.0 / 64.0);
        ASSERT_FALSE(Recorder::Floats().empty());
        for (float value : Recorder::Floats())
            EXPECT_EQ(0.0F, value);

        Recorder::Floats().clear();
        runner->StartTween(Float(0.0F, 1.0F, 0.5F, true));
        // 32 frames of 1/64 s reach 0.5 s; the first step runs inside the start.
        for (int i = 0; i < 40; ++i)
            Frame(1.0 / 64.0);
        std::vector<float>& values = Recorder::Floats();
        ASSERT_GE(values.size(), 3U);
        EXPECT_EQ(1.0F, values.back());
        EXPECT_EQ(1.0F, values[values.size() - 2]) << "the final value comes once more after the last step";
        EXPECT_NE(1.0F, values[values.size() - 3]);
        EXPECT_NEAR(34.0, (double)values.size(), 2.0);
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_LE(values[i - 1], values[i]);
        GetTimeManager().SetTimeScale(1.0F);
    }

    TEST_F(TweensTest, TwoStartsInOneFrame_OnlyTheSecondRuns)
    {
        TweenHost* host = MakeWith<TweenHost>("Host");
        CT::TweenRunner<CT::FloatTween>* runner = Runner(host);
        runner->StartTween(Float(0.0F, 1.0F, 1.0F, true));
        runner->StartTween(Float(10.0F, 20.0F, 1.0F, true));
        Recorder::Floats().clear();
        for (int i = 0; i < 80; ++i)
            Frame(1.0 / 32.0);
        ASSERT_FALSE(Recorder::Floats().empty());
        for (float value : Recorder::Floats())
            EXPECT_GE(value, 10.0F);
        EXPECT_EQ(20.0F, Recorder::Floats().back());
    }

    TEST_F(TweensTest, InactiveHost_DeliversTheTargetAtOnce_AndNoHostWarns)
    {
        TweenHost* host = MakeWith<TweenHost>("Host");
        host->get_gameObject()->SetActive(false);
        Runner(host)->StartTween(Float(0.0F, 7.0F, 1.0F, false));
        EXPECT_EQ(std::vector<float>{7.0F}, Recorder::Floats());
        Frame(0.1);
        EXPECT_EQ(1U, Recorder::Floats().size());

        LogCapture log;
        CT::TweenRunner<CT::FloatTween>* orphan = Vu2Rid::New<CT::TweenRunner<CT::FloatTween>>();
        orphan->StartTween(Float(0.0F, 7.0F, 0.0F, false));
        EXPECT_EQ(1U, Recorder::Floats().size());
        ASSERT_EQ(1U, log.Entries().size());
        EXPECT_EQ(LogType_Warning, log.Entries()[0].type);
    }

    TEST_F(TweensTest, ZeroDuration_DeliversOnlyTheFinalValue)
    {
        TweenHost* host = MakeWith<TweenHost>("Host");
        Runner(host)->StartTween(Float(0.0F, 3.0F, 0.0F, false));
        Frame(0.1);
        EXPECT_EQ(std::vector<float>{3.0F}, Recorder::Floats());
    }
}
