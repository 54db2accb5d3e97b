#include "Game/FullGameTestSupport.h"
#include "Game/GameTestSupport.h"

#include <functional>

namespace GameTests
{
    using Game::GameLogic;
    using Game::InputHandler;

    class InputHandlerTests : public GameTest
    {
    protected:
        // Screen pixels: the open screen, the top tenth, the button's middle.
        static constexpr float kOpenX = 500.0F, kOpenY = 100.0F;
        static constexpr float kTopY = kScreenHeight * 0.95F;
        static constexpr float kButtonMidX = kButtonX + kButtonWidth / 2.0F, kButtonMidY = kButtonY + kButtonHeight / 2.0F;

        ZuvevEngine::GameObject* ButtonObject() { return m_Button->get_gameObject(); }
    };

    // Each row starts from a fresh scene in the menu (Start has run), sets
    // its state, plays its touches frame by frame, and checks the handler's
    // flag, the remembered UI object, the game state and the selection.
    TEST_F(InputHandlerTests, Table_PressesAndReleasesInEachState)
    {
        struct Row
        {
            const char* what;
            std::function<void()> play;
            bool pressed;
            bool remembersButton;
            bool buttonSelected;
            int state;
        };
        auto tap = [this](float x, float y) {
            return [this, x, y] {
                const int finger = Press(x, y);
                Ticks(2);
                Release(finger, x, y);
                Ticks(2);
            };
        };
        auto start = [this] {
            m_Logic->GameStart();
            Ticks(2);
        };
        const Row rows[] = {
            {"a tap on the open screen in the menu starts the run", tap(kOpenX, kOpenY), false, false, false, Game::kGameStatePlaying},
            {"a tap in the top tenth in the menu starts nothing", tap(kOpenX, kTopY), false, false, false, Game::kGameStateMenu},
            {"a tap on the button in the menu starts nothing", tap(kButtonMidX, kButtonMidY), false, false, true, Game::kGameStateMenu},
            {"a tap on the game-over screen starts nothing",
             [&] {
                 start();
                 m_Logic->GameOver();
                 tap(kOpenX, kOpenY)();
             },
             false, false, false, Game::kGameStateGameOver},
            {"a press in the top tenth while playing does not drive",
             [&] {
                 start();
                 Press(kOpenX, kTopY);
                 Ticks(2);
             },
             false, false, false, Game::kGameStatePlaying},
            {"a press on the button while playing does not drive and remembers the button it selected",
             [&] {
                 start();
                 Press(kButtonMidX, kButtonMidY);
                 Ticks(2);
             },
             false, true, true, Game::kGameStatePlaying},
            {"a press on the open screen while playing drives",
             [&] {
                 start();
                 Press(kOpenX, kOpenY);
                 Ticks(2);
             },
             true, false, false, Game::kGameStatePlaying},
            {"holding through the start does not drive until a new press",
             [&] {
                 Press(kOpenX, kOpenY);
                 Ticks(2);
                 start();
                 Ticks(3);
             },
             false, false, false, Game::kGameStatePlaying},
            {"a release in the top tenth ends the hold",
             [&] {
                 start();
                 const int finger = Press(kOpenX, kOpenY);
                 Ticks(2);
                 Send(finger, display::TouchScript::kMove, kOpenX, kTopY);
                 Ticks(2);
                 Release(finger, kOpenX, kTopY);
                 Ticks(2);
             },
             false, false, false, Game::kGameStatePlaying},
            {"in the shop a stale hold stays and a tap changes nothing",
             [&] {
                 start();
                 Press(kOpenX, kOpenY);
                 Ticks(2);
                 m_Logic->gameState = Game::kGameStateShop;
                 Ticks(2);
                 const int other = Press(kOpenX + 50.0F, kOpenY);
                 Ticks(2);
                 Release(other, kOpenX + 50.0F, kOpenY);
                 Ticks(2);
             },
             true, false, false, Game::kGameStateShop},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            BuildScene();
            Tick();
            ASSERT_EQ(Game::kGameStateMenu, m_Logic->gameState);
            row.play();
            EXPECT_EQ(row.pressed, m_Handler->isPressed);
            EXPECT_EQ(row.remembersButton, m_Handler->pressedUiObject == ButtonObject());
            EXPECT_EQ(row.buttonSelected, m_Events->get_currentSelectedGameObject() == ButtonObject());
            EXPECT_EQ(row.state, m_Logic->gameState);
            // The next row's scene replaces this one.
            ReleaseAll();
            DestroyMade();
            Ticks(2);
        }
    }

    TEST_F(InputHandlerTests, PointerId_IsZeroOnIPhoneAndAndroid_ElseMinusOne)
    {
        const std::pair<int, int> cases[] = {{8, 0}, {11, 0}, {1, -1}, {7, -1}};
        for (auto [platform, pointerId] : cases)
        {
            systeminfo::SetRuntimePlatformForTests(platform);
            BuildScene();
            EXPECT_EQ(pointerId, m_Handler->pointerId) << "platform " << platform;
            DestroyMade();
        }
    }
}

namespace GameTests
{
    // Tap-to-play in the whole game: a tap on the open menu screen starts the
    // run as the play button does (the menu hidden, the heads-up display
    // shown). Each row starts from a fresh game in the menu, after the menu's
    // fade unless the row says otherwise.
    class TapToPlayTests : public FullGameTest
    {
    protected:
        static constexpr float kOpenX = 500.0F, kOpenY = 100.0F;
        static constexpr float kTopY = kScreenHeight * 0.95F;
        static constexpr float kButtonMidX = kButtonX + kButtonWidth / 2.0F, kButtonMidY = kButtonY + kButtonHeight / 2.0F;

        void Tap(float x, float y)
        {
            const int finger = Press(x, y);
            Ticks(2);
            Release(finger, x, y);
            Ticks(2);
        }
    };

    TEST_F(TapToPlayTests, Table_WhatATapInTheMenuStarts)
    {
        struct Row
        {
            const char* what;
            std::function<void()> play;
            int state;
            const char* panels;
        };
        const Row rows[] = {
            {"a tap on the open screen starts the run", [&] { Tap(kOpenX, kOpenY); }, Game::kGameStatePlaying, "game"},
            {"a tap that begins on a button starts nothing", [&] { Tap(kButtonMidX, kButtonMidY); }, Game::kGameStateMenu, "menu"},
            {"a tap in the top tenth starts nothing", [&] { Tap(kOpenX, kTopY); }, Game::kGameStateMenu, "menu"},
            {"a tap during the fade starts nothing",
             [&] {
                 m_Menu->ShowPanelMenu(false);  // the way back from the shop: the menu fades in again
                 Tap(kOpenX, kOpenY);  // 0.08 s, within the 0.25 s
                 TickFor(0.3);
             },
             Game::kGameStateMenu, "menu"},
            {"a tap on the game-over screen starts nothing",
             [&] {
                 m_Logic->GameStart();
                 Tick();
                 m_Logic->GameOver();
                 TickFor(1.0);
                 Tap(kOpenX, kOpenY);
             },
             Game::kGameStateGameOver, "gameover"},
            // The event system drops a touch's pointer data at its release, so
            // the release over the button no longer counts as over the UI.
            {"a touch that begins on the open screen and ends on a button starts the run",
             [&] {
                 const int finger = Press(kOpenX, kOpenY);
                 Ticks(2);
                 Send(finger, display::TouchScript::kMove, kButtonMidX, kButtonMidY);
                 Ticks(2);
                 Release(finger, kButtonMidX, kButtonMidY);
                 Ticks(2);
             },
             Game::kGameStatePlaying, "game"},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            BuildMenu();
            TickFor(0.3);  // past the menu's fade
            ASSERT_EQ(Game::kGameStateMenu, m_Logic->gameState);
            row.play();
            EXPECT_EQ(row.state, m_Logic->gameState);
            EXPECT_EQ(row.panels, Panels());
            ReleaseAll();
            Ticks(2);
            m_Road.Destroy();
            DestroyMade();
            GetDelayedCallManager().ClearAll();
            Ticks(2);
        }
    }
}
