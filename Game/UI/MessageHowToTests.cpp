#include "Game/Car/Car.h"
#include "Game/GameTestSupport.h"

namespace GameTests
{
    class MessageHowToTests : public GameTest
    {
    protected:
        static constexpr float kOpenX = 500.0F, kOpenY = 100.0F;
        static constexpr double kPlayScale = 1.4;

        void SetUp() override
        {
            GameTest::SetUp();
            BuildScene();
            Tick();  // Start enters the menu
        }
        // '1' shown, '0' hidden: hint 1, then hint 2.
        std::string Hints() const
        {
            return std::string(1, m_HudScene.m_HowTo->hint1->get_activeSelf() ? '1' : '0') + (m_HudScene.m_HowTo->hint2->get_activeSelf() ? '1' : '0');
        }
        ZuvevEngine::Vector3 EggPosition() { return m_CarScene.m_Car->egg->get_transform()->get_position(); }
        ZuvevEngine::Vector3 HowToPosition() { return m_HudScene.m_HowTo->get_transform()->get_position(); }
        void ExpectFollowing(bool following, const char* when)
        {
            const ZuvevEngine::Vector3 egg = EggPosition(), howTo = HowToPosition();
            const bool at = std::fabs(egg.x - howTo.x) < 1e-4F && std::fabs(egg.y - howTo.y) < 1e-4F;
            EXPECT_EQ(following, at) << when << ": egg x " << egg.x << ", hints x " << howTo.x;
        }
    };

    // Hint 1 from the run's start; held from 0.1 s on, hint 2 from 1.5 s of
    // game time after the first accelerate, for 2.0 s; the hints travel with
    // the egg until hint 2 goes.
    TEST_F(MessageHowToTests, Timeline_Hint1AtTheStart_Hint2From1_5sAfterTheFirstAccelerate_For2s)
    {
        EXPECT_EQ("00", Hints()) << "menu";
        m_Logic->GameStart();
        EXPECT_EQ("10", Hints()) << "run start";
        TickFor(0.1);
        Press(kOpenX, kOpenY);  // held from here on: every frame accelerates
        Tick();
        Tick();  // the input frame presses, the next accelerates
        ASSERT_TRUE(m_Logic->isAccelerating);
        TickFor(1.5 / kPlayScale - 0.06);
        EXPECT_EQ("10", Hints()) << "just before 1.5 s";
        ExpectFollowing(true, "hint 1");
        EXPECT_GT(EggPosition().x, 0.5F) << "the car drove";
        TickFor(0.06);
        EXPECT_EQ("01", Hints()) << "just after 1.5 s";
        TickFor(2.0 / kPlayScale - 0.06);
        EXPECT_EQ("01", Hints()) << "just before 2.0 s more";
        ExpectFollowing(true, "hint 2");
        TickFor(0.06);
        EXPECT_EQ("00", Hints()) << "after hint 2";
        TickFor(0.2);
        ExpectFollowing(false, "after hint 2 the hints stay where they were");
        ReleaseAll();
    }

    TEST_F(MessageHowToTests, GameOver_CancelsThePendingSteps_AndTheNextRunStartsOver)
    {
        for (double endAfter : {1.0, 2.5})  // while hint 1 shows, while hint 2 shows
        {
            m_Logic->GameStart();
            const int finger = Press(kOpenX, kOpenY);
            TickFor(endAfter / kPlayScale);
            Release(finger, kOpenX, kOpenY);
            m_Logic->GameOver();
            Tick();
            TickFor(1.0);  // the game-over fan-out
            EXPECT_EQ("00", Hints()) << endAfter;
            TickFor(5.0);
            EXPECT_EQ("00", Hints()) << "nothing pending; " << endAfter;
            ExpectFollowing(false, "stopped at the end");

            // The next run: hint 1 again, and its first accelerate counts again.
            m_Logic->GameInit();
            m_Logic->GameStart();
            EXPECT_EQ("10", Hints());
            const int again = Press(kOpenX, kOpenY);
            TickFor(1.6 / kPlayScale);
            EXPECT_EQ("01", Hints()) << endAfter;
            Release(again, kOpenX, kOpenY);
            m_Logic->GameOver();
            TickFor(1.0);
            m_Logic->GameInit();
        }
    }
}
