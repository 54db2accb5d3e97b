#include "Game/Layout/UIScreenDependence.h"

#include "Game/Layout/LayoutTestSupport.h"

namespace GameTests
{

    class UIScreenDependenceTest : public LayoutTest
    {
    protected:
        // A rectangle at anchored (7, 8), 30 x 40, its anchors together so
        // that its size is its size delta; inactive.
        RectTransform* MakeRect(const char* name)
        {
            GameObject* object = MakeInactive(name);
            RectTransform* rect = object->AddComponent<RectTransform>();
            rect->set_anchoredPosition(Vector2(7.0F, 8.0F));
            rect->set_sizeDelta(Vector2(30.0F, 40.0F));
            return rect;
        }
        static void ExpectRect(Vector2 position, Vector2 size, RectTransform* rect)
        {
            EXPECT_NEAR(position.x, rect->get_anchoredPosition().x, 1e-3F);
            EXPECT_NEAR(position.y, rect->get_anchoredPosition().y, 1e-3F);
            EXPECT_NEAR(size.x, rect->get_sizeDelta().x, 1e-3F);
            EXPECT_NEAR(size.y, rect->get_sizeDelta().y, 1e-3F);
        }

        template<class Dependence>
        void ExpectPlayingFormula(bool byHeight)
        {
            struct Case
            {
                Rect design;
                Rect initial;
                int width, height;
                Vector2 position, size;
            };
            const Case cases[] = {
                // The driving axis halves, then doubles; the other axis of the screen is ignored.
                {Rect(10, 20, 100, 50), Rect(0, 0, 640, 1136), byHeight ? 999 : 320, byHeight ? 568 : 999, Vector2(5, 10), Vector2(50, 25)},
                {Rect(10, 20, 100, 50), Rect(0, 0, 640, 1136), byHeight ? 1 : 1280, byHeight ? 2272 : 1, Vector2(20, 40), Vector2(200, 100)},
                {Rect(-30, 6, 60, 120), Rect(0, 0, 640, 1136), 640, 1136, Vector2(-30, 6), Vector2(60, 120)},
                // Mended: a design never recorded divided by zero; the rectangle stays as it is.
                {Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), 640, 1136, Vector2(7, 8), Vector2(30, 40)},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(testing::Message() << c.design.width << " x " << c.design.height << " on " << c.width << " x " << c.height);
                SetScreen(c.width, c.height);
                RectTransform* rect = MakeRect("Panel");
                Dependence* dependence = rect->get_gameObject()->template AddComponent<Dependence>();
                dependence->designRect = c.design;
                dependence->InitialScreen = c.initial;
                rect->get_gameObject()->SetActive(true);  // Awake applies it while playing
                ExpectRect(c.position, c.size, rect);
                EXPECT_EQ(rect, dependence->get_rect());
            }
        }

        template<class Dependence>
        void ExpectEditMode(int lockedWidth, int lockedHeight)
        {
            RectTransform* rect = MakeRect("Panel");
            Dependence* dependence = rect->get_gameObject()->template AddComponent<Dependence>();
            rect->get_gameObject()->SetActive(true);
            SetWorldPlayingForTests(false);

            // Unlocked: the design is what the rectangle is now, on this screen.
            dependence->Update();
            EXPECT_EQ(7.0F, dependence->designRect.x);
            EXPECT_EQ(8.0F, dependence->designRect.y);
            EXPECT_EQ(30.0F, dependence->designRect.width);
            EXPECT_EQ(40.0F, dependence->designRect.height);
            EXPECT_EQ(640.0F, dependence->InitialScreen.width);
            EXPECT_EQ(1136.0F, dependence->InitialScreen.height);
            EXPECT_EQ(HideFlags::None, rect->get_hideFlags());

            // Locked: applied to the half-size screen, and not editable.
            dependence->lock = true;
            SetScreen(lockedWidth, lockedHeight);
            dependence->Update();
            ExpectRect(Vector2(3.5F, 4.0F), Vector2(15.0F, 20.0F), rect);
            EXPECT_EQ(HideFlags::NotEditable, rect->get_hideFlags());

            dependence->lock = false;
            dependence->Update();
            EXPECT_EQ(HideFlags::None, rect->get_hideFlags());
            EXPECT_EQ(15.0F, dependence->designRect.width);
            EXPECT_EQ(float(lockedHeight), dependence->InitialScreen.height);
        }
    };

    TEST_F(UIScreenDependenceTest, WhilePlaying_TheDesignIsScaledByTheDrivingAxisOfTheScreen)
    {
        {
            SCOPED_TRACE("height");
            ExpectPlayingFormula<Game::UIHightDependence>(true);
        }
        {
            SCOPED_TRACE("width");
            ExpectPlayingFormula<Game::UIWidthDependence>(false);
        }
    }

    TEST_F(UIScreenDependenceTest, WhilePlaying_OnlyAtStartAppliesAtWakeOnly_OtherwiseEveryFrame)
    {
        for (bool onlyAtStart : {true, false})
        {
            SCOPED_TRACE(onlyAtStart);
            RectTransform* rect = MakeRect("Panel");
            auto* dependence = rect->get_gameObject()->AddComponent<Game::UIHightDependence>();
            dependence->designRect = Rect(10, 20, 100, 50);
            dependence->InitialScreen = Rect(0, 0, 640, 1136);
            dependence->onlyAtStart = onlyAtStart;
            rect->get_gameObject()->SetActive(true);
            SetScreen(640, 568);
            Tick();
            ExpectRect(onlyAtStart ? Vector2(10, 20) : Vector2(5, 10), onlyAtStart ? Vector2(100, 50) : Vector2(50, 25), rect);
        }
    }

    TEST_F(UIScreenDependenceTest, InEditMode_UnlockedRecordsTheDesign_LockedAppliesItAndHidesFlagEight)
    {
        {
            SCOPED_TRACE("height");
            ExpectEditMode<Game::UIHightDependence>(999, 568);
        }
        SetScreen(640, 1136);
        SetWorldPlayingForTests(true);
        {
            SCOPED_TRACE("width");
            ExpectEditMode<Game::UIWidthDependence>(320, 999);
        }
    }
}
