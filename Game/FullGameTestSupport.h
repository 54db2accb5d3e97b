#pragma once
// The whole game's test scene: the menus' scene (UI/MenuSceneTestSupport.h,
// over the capture rig and the fade) with the road (Road/RoadSceneTestSupport.h)
// under a still runtime clock and a seeded script generator, so that every
// fan-out of GameLogic reaches every component. Nothing is built until the
// test asks: BuildRoad builds the scene and its road, before the first
// frame; BuildMenu also runs that frame, whose Start enters the menu and
// starts the 0.25 s fade.

#include <string>
#include <utility>

#include "Game/Road/RoadTestSupport.h"
#include "Game/UI/MenuSceneTestSupport.h"

namespace GameTests
{
    class FullGameTest : public MenuTest
    {
    protected:
        // The menus' fixture without its scene: the scene waits for the test.
        void SetUp() override
        {
            ScreenshotSceneTest::SetUp();
            Vu2Rid::SetRuntimeClock(&StillClock::kClock);
            GetScriptingRand().Seed(7);
        }
        void TearDown() override
        {
            m_Road.Destroy();
            Vu2Rid::SetRuntimeClock(nullptr);
            MenuTest::TearDown();
        }

        void BuildRoad()
        {
            BuildScene();
            m_Road.Build();
        }
        void BuildMenu()
        {
            BuildRoad();
            Tick();
        }

        // The panels shown, of "menu", "game", "gameover" and "shop", joined by '+'.
        std::string Panels() const
        {
            std::string shown;
            const std::pair<const char*, ZuvevEngine::GameObject*> panels[] = {{"menu", m_Menu->panelMenu.Get()},
                                                                              {"game", m_Menu->panelGame.Get()},
                                                                              {"gameover", m_Menu->panelGameOver.Get()},
                                                                              {"shop", m_Menu->panelShop.Get()}};
            for (auto [name, panel] : panels)
                if (panel->get_activeSelf())
                    shown += (shown.empty() ? "" : "+") + std::string(name);
            return shown;
        }

        RoadScene m_Road;
    };
}
