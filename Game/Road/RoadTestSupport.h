#pragma once
// The game fixture with the road of RoadSceneTestSupport.h: a still runtime
// clock and a seeded script generator, so that every deal and draw of a test
// repeats, and helpers that play the egg's and the car's contacts.

#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Road/RoadSceneTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidClock.h"
#include "Runtime/Math/Random/Rand.h"

namespace GameTests
{
    // A runtime clock that stands still, so that every shuffle of a test is the same.
    struct StillClock
    {
        static int64_t Ticks() { return 630000000000000000; }
        static int64_t Milliseconds() { return 424242; }
        static constexpr Vu2Rid::RuntimeClock kClock = {&Ticks, &Milliseconds};
    };

    class RoadTest : public GameTest
    {
    protected:
        void SetUp() override
        {
            GameTest::SetUp();
            Vu2Rid::SetRuntimeClock(&StillClock::kClock);
            GetScriptingRand().Seed(7);
        }
        void TearDown() override
        {
            m_Road.Destroy();
            Vu2Rid::SetRuntimeClock(nullptr);
            GameTest::TearDown();
        }

        // The scene with its road, before the first frame.
        void BuildRoad(int poolCount = 3)
        {
            BuildScene();
            m_Road.Build(poolCount);
        }
        // The first frame enters the menu, which lays the road out.
        void BuildMenu(int poolCount = 3)
        {
            BuildRoad(poolCount);
            Tick();
        }
        Game::LevelSectionManager& Manager() { return *m_Road.m_Manager; }
        Game::LevelSection& Active(int index) { return *ZuvevEngine::ObjectRef(Manager().activeSections->get_Item(index)).Get(); }
        std::vector<Game::LevelSection*> Everything()
        {
            std::vector<Game::LevelSection*> all;
            for (Game::LevelSection* section : *Manager().pool)
                all.push_back(section);
            for (Game::LevelSection* section : *Manager().activeSections)
                all.push_back(section);
            return all;
        }
        ZuvevEngine::Collider2D* EggCollider() { return m_CarScene.m_Car->egg->GetComponent<ZuvevEngine::Collider2D>(); }
        // A collision record as the 2D physics delivers it: the other collider, one contact.
        static ZuvevEngine::Collision2D* Contact(ZuvevEngine::Collider2D* other)
        {
            auto* collision = Vu2Rid::New<ZuvevEngine::Collision2D>();
            collision->m_Collider = other;
            collision->m_Contacts = Vu2Rid::ArrayOf<ZuvevEngine::ContactPoint2D>::New(1);
            collision->m_Contacts[0].m_OtherCollider = other;
            return collision;
        }
        ZuvevEngine::Collider2D* CarCollider() { return m_CarScene.m_Car->get_gameObject()->GetComponent<ZuvevEngine::Collider2D>(); }
        // The egg enters the section's checkpoint.
        void Pass(Game::LevelSection& section) { section.checkpoint->OnTriggerEnter2D(EggCollider()); }
        void PassOldestAhead(int passed) { Pass(Active(passed < 3 ? passed : 2)); }

        RoadScene m_Road;
    };
}
