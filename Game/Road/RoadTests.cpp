#include <algorithm>
#include <set>
#include <vector>

#include "Game/Road/RoadTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace GameTests
{
    using Game::LevelSection;
    using ZuvevEngine::ObjectRef;
    using ZuvevEngine::Vector3;

    TEST_F(RoadTest, GameInit_LaysTheStartAndThreeSectionsEndToEnd_AndEveryCopyParksAtItsOwnPlaceUnderTheManager)
    {
        BuildMenu();
        Game::LevelSectionManager& manager = Manager();
        EXPECT_EQ(Vector3(-10.0F, 0.0F, 0.0F), manager.sectionStart->tr->get_position());
        EXPECT_EQ(3, manager.spawnedCount);
        ASSERT_EQ(3, manager.activeSections->get_Count());
        Vector3 anchor = manager.sectionStart->sectionEndPoint->get_position();
        EXPECT_EQ(Vector3(10.0F, 0.0F, 0.0F), anchor);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(anchor, Active(i).tr->get_position()) << i;
            anchor = Active(i).sectionEndPoint->get_position();
        }

        std::set<float> places;
        int perKind[RoadScene::kTemplates + 1] = {};
        for (LevelSection* section : Everything())
        {
            ObjectRef<LevelSection> copy = section;
            places.insert(copy->parkPosition.y);
            EXPECT_EQ(-2000.0F, copy->parkPosition.x);
            EXPECT_TRUE(ObjectRef(copy->tr->get_parent()) == ObjectRef(manager.get_transform()));
            ++perKind[copy->sectionID];
        }
        for (LevelSection* section : *manager.pool)
        {
            EXPECT_EQ(ObjectRef(section)->parkPosition, ObjectRef(section)->tr->get_position());
            EXPECT_FALSE(ObjectRef(section)->activeContent->get_activeSelf());
        }
        ASSERT_EQ(9U, places.size());
        EXPECT_EQ(-2000.0F, *places.rbegin());
        EXPECT_EQ(-2800.0F, *places.begin());
        for (int kind = 1; kind <= RoadScene::kTemplates; ++kind)
            EXPECT_EQ(3, perKind[kind]) << kind;
    }

    TEST_F(RoadTest, CheckpointPasses_StreamOneSectionEach_AndFromTheThirdOnReturnTheOldest_KeepingFive)
    {
        BuildMenu();
        m_Logic->GameStart();
        Game::LevelSectionManager& manager = Manager();
        Pass(*manager.sectionStart.Get());
        EXPECT_EQ(3, manager.activeSections->get_Count()) << "the start section streams nothing";
        EXPECT_EQ(0, manager.passedCount);

        const int expectedActive[] = {4, 5, 5, 5, 5, 5};
        for (int passed = 0; passed < 6; ++passed)
        {
            ObjectRef<LevelSection> oldest = &Active(0);
            const Vector3 lastEnd = Active(manager.activeSections->get_Count() - 1).sectionEndPoint->get_position();
            PassOldestAhead(passed);
            SCOPED_TRACE(passed);
            EXPECT_EQ(expectedActive[passed], manager.activeSections->get_Count());
            EXPECT_EQ(lastEnd, Active(manager.activeSections->get_Count() - 1).tr->get_position()) << "placed at the end of the road";
            const bool returned = passed >= 2;
            EXPECT_EQ(returned, manager.pool->Contains(oldest.Get()));
            if (returned)
            {
                EXPECT_EQ(oldest->parkPosition, oldest->tr->get_position());
                EXPECT_FALSE(oldest->activeContent->get_activeSelf());
            }
            EXPECT_EQ(9U, Everything().size()) << "no kind ran out";
        }

        // A checkpoint counts once, and only for an unbroken egg.
        LevelSection& ahead = Active(3);
        m_CarScene.m_Car->egg->isFinished = true;
        Pass(ahead);
        EXPECT_EQ(6, manager.passedCount);
        m_CarScene.m_Car->egg->isFinished = false;
        Pass(ahead);
        Pass(ahead);
        EXPECT_EQ(7, manager.passedCount);
    }

    TEST_F(RoadTest, OneDealtKind_IsDealtForEver_AndWhenItsCopiesAreInUseARandomClone_ParkedAtANewPlaceUnderTheManager)
    {
        BuildRoad();
        Manager().sectionIds->Clear();
        Manager().sectionIds->Add(2);
        Tick();
        m_Logic->GameStart();
        Game::LevelSectionManager& manager = Manager();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(2, Active(i).sectionID);
        std::set<int> originals;
        for (LevelSection* section : Everything())
            originals.insert(section->GetInstanceID());

        PassOldestAhead(0);
        ASSERT_EQ(10U, Everything().size()) << "the fourth copy of the kind is a clone that joins the road";
        ObjectRef<LevelSection> clone = &Active(3);
        EXPECT_EQ(0U, originals.count(clone->GetInstanceID()));
        EXPECT_EQ(Vector3(-2000.0F, -2900.0F, 0.0F), clone->parkPosition);
        EXPECT_TRUE(ObjectRef(clone->tr->get_parent()) == ObjectRef(manager.get_transform()));

        for (int passed = 1; passed < 12 && !manager.pool->Contains(clone.Get()); ++passed)
            PassOldestAhead(passed);
        ASSERT_TRUE(manager.pool->Contains(clone.Get()));
        EXPECT_EQ(Vector3(-2000.0F, -2900.0F, 0.0F), clone->tr->get_position()) << "parked at its own place, not beside the start";
        for (int i = 0; i < manager.activeSections->get_Count(); ++i)
            if (originals.count(Active(i).GetInstanceID()) != 0)
            {
                EXPECT_EQ(2, Active(i).sectionID) << "every copy dealt from the pool is of the one kind";
            }
    }

    TEST_F(RoadTest, NoDealtKinds_EverySpawnIsARandomClone)
    {
        BuildRoad();
        Manager().sectionIds->Clear();
        std::set<int> originals;
        for (LevelSection* section : Everything())
            originals.insert(section->GetInstanceID());
        Tick();
        EXPECT_EQ(12U, Everything().size());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(0U, originals.count(Active(i).GetInstanceID())) << i;
            EXPECT_GE(Active(i).sectionID, 1);
        }
    }

    TEST_F(RoadTest, ForcedKinds_OutsideTheTableOrItsTemplates_FallBackToARandomTemplate_WithAnErrorNamingTheKind)
    {
        struct Case
        {
            int forced;
            bool error;
            int kind;  // of the clones, 0 for any
        };
        const Case cases[] = {{99, true, 0}, {27, true, 0}, {33, true, 0}, {35, true, 0}, {6, false, 3}, {1, false, 1}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.forced);
            BuildRoad();
            Manager().forceSection = true;
            Manager().forcedSectionId = c.forced;
            LogCapture log;
            Tick();
            ASSERT_EQ(3, Manager().activeSections->get_Count());
            const std::string named = "forced section " + std::to_string(c.forced) + " ";
            EXPECT_EQ(c.error ? 3U : 0U, log.Count(named)) << log.Text();
            for (int i = 0; i < 3; ++i)
                if (c.kind != 0)
                {
                    EXPECT_EQ(c.kind, Active(i).sectionID);
                }
            m_Road.Destroy();
            m_CarScene.Destroy();
            DestroyMade();
            Game::LevelSectionManager::instance = nullptr;
        }
    }

    TEST_F(RoadTest, TheDeal_GivesIndexZeroOfAFreshShuffleTwicePerCycleAndTheLastIndexNever_PinnedForOneSeed)
    {
        BuildRoad();
        Game::LevelSectionManager& manager = Manager();
        manager.sectionIds->Clear();
        for (int id : {1, 2, 3, 4})
            manager.sectionIds->Add(id);
        manager.randomCursor = -1;
        std::vector<int> dealt;
        for (int i = 0; i < 8; ++i)
            dealt.push_back(manager.GetNextSectionID());
        for (int cycle = 0; cycle < 2; ++cycle)
        {
            const int* deal = &dealt[size_t(cycle) * 4];
            EXPECT_EQ(deal[0], deal[3]) << cycle;
            EXPECT_EQ(3U, std::set<int>(deal, deal + 4).size()) << cycle;
        }
        EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 1, 3, 2, 1}), dealt);

        manager.sectionIds->Clear();
        EXPECT_EQ(-1, manager.GetNextSectionID());
    }

    TEST_F(RoadTest, Gates_AreNumberedOnAlongTheRoad_AndEachCountsOncePerRunForAnUnbrokenEgg)
    {
        BuildMenu();
        Game::LevelSectionManager& manager = Manager();
        auto gate = [](LevelSection& section, int index) -> Game::TriggerScore& { return *ObjectRef(section.triggerScores[uintptr_t(index)]).Get(); };
        EXPECT_EQ(0, gate(*manager.sectionStart.Get(), 0).scoreNumber);
        EXPECT_EQ(1, gate(*manager.sectionStart.Get(), 1).scoreNumber);
        for (int i = 0; i < 3; ++i)
            for (int g = 0; g < 2; ++g)
            {
                EXPECT_EQ(1 + 2 * i + g, gate(Active(i), g).scoreNumber);
                EXPECT_EQ(std::to_string(1 + 2 * i + g), gate(Active(i), g).label->get_text()->ToUTF8());
            }
        m_Logic->GameStart();
        PassOldestAhead(0);
        EXPECT_EQ(7, gate(Active(3), 0).scoreNumber);
        EXPECT_EQ(8, gate(Active(3), 1).scoreNumber);

        Game::TriggerScore& first = gate(Active(0), 0);
        m_CarScene.m_Car->egg->isFinished = true;
        first.OnTriggerEnter2D(EggCollider());
        EXPECT_FALSE(first.isPassed) << "a broken egg";
        m_CarScene.m_Car->egg->isFinished = false;
        first.OnTriggerEnter2D(EggCollider());
        first.OnTriggerEnter2D(EggCollider());
        EXPECT_TRUE(first.isPassed);
        EXPECT_EQ(first.scoreNumber, Game::ScoreManager::instance->score);
        EXPECT_NEAR(90.0F, first.flag->get_localRotation().get_eulerAngles().z, 1e-3F) << "turned once";
        first.OnTriggerEnter2D(m_CarScene.m_Car->get_gameObject()->GetComponent<ZuvevEngine::Collider2D>());

        manager.OnGameStart();
        EXPECT_FALSE(first.isPassed);
        EXPECT_NEAR(0.0F, first.flag->get_localRotation().get_eulerAngles().z, 1e-3F) << "lowered at the next start";
    }

    TEST_F(RoadTest, BonusLetters_GoIntoEverySpacingThSection_TheFirstAtTheThirdSectionOfTheRoad)
    {
        BuildMenu();
        Game::LevelSectionManager& manager = Manager();
        EXPECT_EQ(3, manager.spawnBonusScoreModulo);
        Game::BonusLetter& first = *ObjectRef(m_ScoreScene.m_Word->letters[0]).Get();
        EXPECT_TRUE(first.isActive);
        EXPECT_EQ(Active(2).bonusLetterSpawnPoint->get_position(), first.tr->get_position());

        // Collected letters are not placed again; the next one goes three sections on.
        m_ScoreScene.m_Word->collected = 1;
        m_Logic->GameStart();
        for (int passed = 0; passed < 3; ++passed)
            PassOldestAhead(passed);
        Game::BonusLetter& second = *ObjectRef(m_ScoreScene.m_Word->letters[1]).Get();
        EXPECT_TRUE(second.isActive);
        EXPECT_EQ(Active(manager.activeSections->get_Count() - 1).bonusLetterSpawnPoint->get_position(), second.tr->get_position());

        // Three words completed space them five apart from the next run on.
        m_ScoreScene.m_Word->words = 3;
        manager.OnGameInit();
        EXPECT_EQ(5, manager.spawnBonusScoreModulo);
    }

    TEST_F(RoadTest, StartPoints_BringTheirBoxTrigger_AndTellTheManagerTheSectionTheUnbrokenEggEntered)
    {
        BuildMenu();
        m_Logic->GameStart();
        LevelSection& section = Active(1);
        ZuvevEngine::GameObject* holder = m_Road.Child("Start", section.get_gameObject(), Vector3(1.0F, 0.0F, 0.0F));
        ZuvevEngine::GameObject* trigger = m_Road.Child("Trigger", holder, Vector3(0.0F, 0.0F, 0.0F));
        Game::LevelSectionStartPoint* start = trigger->AddComponent<Game::LevelSectionStartPoint>();
        EXPECT_TRUE(ObjectRef(trigger->GetComponent<ZuvevEngine::BoxCollider2D>())) << "its required box collider";
        Tick();
        ASSERT_TRUE(ObjectRef(start->section) == ObjectRef(&section));
        EXPECT_EQ(0, Manager().currentSectionId);
        m_CarScene.m_Car->egg->isFinished = true;
        start->OnTriggerEnter2D(EggCollider());
        EXPECT_EQ(0, Manager().currentSectionId) << "a broken egg";
        m_CarScene.m_Car->egg->isFinished = false;
        start->OnTriggerEnter2D(EggCollider());
        EXPECT_EQ(section.sectionID, Manager().currentSectionId);
        Manager().OnGameStart();
        EXPECT_EQ(0, Manager().currentSectionId) << "cleared at each run start";
    }

    TEST_F(RoadTest, TheRunsFanOuts_LayOutTheRoadAfterTheEggsBurstAndStartItAfterTheScenery_BeforeTheCar)
    {
        BuildMenu();
        auto between = [](const char* hook, const char* before, const char* after) {
            const std::vector<std::string>& hooks = Game::RecordedHooks();
            auto at = [&](const char* name) { return std::find(hooks.begin(), hooks.end(), name) - hooks.begin(); };
            EXPECT_LT(at(hook), std::ptrdiff_t(hooks.size())) << hook;
            EXPECT_EQ(at(before) + 1, at(hook)) << hook;
            EXPECT_EQ(at(hook) + 1, at(after)) << hook;
        };
        Game::RecordHooks(true);
        m_Logic->GameInit();
        between("LevelSectionManager.OnGameInit", "EggExplode.OnGameInit", "Car.OnGameInit");
        Game::RecordHooks(true);
        m_Logic->GameStart();
        between("LevelSectionManager.OnGameStart", "BackgroundCycle.OnGameStart", "Car.OnGameStart");
        Game::RecordHooks(false);
    }

    TEST(RoadLetterSpacing, GrowsWithTheWordsCompleted)
    {
        const int spacing[] = {3, 4, 4, 5, 5, 6, 6, 7, 7, 7};
        for (int words = 0; words < 10; ++words)
            EXPECT_EQ(spacing[words], Game::LevelSectionManager::BonusLetterSpacing(words)) << words;
    }
}
