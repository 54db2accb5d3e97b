#include "Game/GameTestSupport.h"

#include <cmath>
#include <set>

#include "Game/Shop/ThemeManager.h"
#include "Game/Utility/SceneUtilities.h"
#include "Runtime/SceneManager/SceneManager.h"

namespace GameTests
{
    using ZuvevEngine::Vector3;

    class CameraTests : public GameTest
    {
    protected:
        static constexpr float kPlayFrame = kFrameSeconds * 1.4F;

        void BuildMenu()
        {
            BuildScene();
            Tick();
        }
        Game::GameCamera& Rig() { return *m_CarScene.m_Rig; }
        Game::Car& Car() { return *m_CarScene.m_Car; }
        float CamZ() { return Rig().cam->get_transform()->get_localPosition().z; }
        // The car and its egg moved together (the egg stays in its cup).
        void MoveCar(float x, float y)
        {
            Car().tr->set_position(Vector3(x, y, 0.0F));
            Car().egg->tr->set_position(Vector3(x, y + CarScene::kSpawnY, 0.0F));
        }
        static bool Shown(Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> objects) { return objects[0]->get_activeSelf(); }
        template<class Cycle>
        static std::vector<float> PieceXs(Cycle& cycle)
        {
            std::vector<float> xs;
            for (int32_t i = 0; i < cycle.elements->get_Count(); ++i)
                xs.push_back(cycle.elements->get_Item(i)->tr->get_position().x);
            return xs;
        }
    };

    TEST_F(CameraTests, TheRig_SnapsToTheMenuOffset_ThenGlidesAtTenUnitsASecondToTheRunOffset)
    {
        BuildMenu();
        MoveCar(2.0F, 1.0F);
        m_Logic->GameInit();
        const Vector3 rig = Rig().tr->get_position();
        EXPECT_NEAR(Car().tr->get_position().x + CarScene::kMenuOffsetX, rig.x, 1e-4F);
        EXPECT_EQ(4.0F, rig.y);
        EXPECT_EQ(CarScene::kNearZ, CamZ());
        Ticks(5);
        EXPECT_EQ(CarScene::kMenuOffsetX, Rig().offsetCurrent.x) << "the menu holds its offset";

        m_Logic->GameStart();
        std::vector<float> offsets;
        for (int i = 0; i < 25; ++i)
        {
            Tick();
            offsets.push_back(Rig().offsetCurrent.x);
        }
        // The offset moves 0.28 a frame toward (8, 5, 0) from (3, 4, 0), so x
        // by 0.28 x 5 / √26: 18 steps, then within 0.1 it takes the target.
        const float step = 10.0F * kPlayFrame * 5.0F / std::sqrt(26.0F);
        for (int i = 0; i < 18; ++i)
            EXPECT_NEAR(CarScene::kMenuOffsetX + step * float(i + 1), offsets[i], 1e-3F) << i;
        for (int i = 18; i < 25; ++i)
            EXPECT_EQ(CarScene::kGameOffsetX, offsets[i]) << i;
        EXPECT_EQ(5.0F, Rig().offsetCurrent.y);
    }

    TEST_F(CameraTests, CarHeights_PickTheDistanceAlongTheCurve_BeyondZeroToFiveItsEnds)
    {
        BuildMenu();
        m_Logic->GameStart();
        Tick();
        struct Case
        {
            float height;
            float distance;
        };
        const Case cases[] = {{-3.0F, CarScene::kNearZ}, {0.0F, CarScene::kNearZ}, {2.5F, (CarScene::kNearZ + CarScene::kFarZ) / 2.0F},
                              {5.0F, CarScene::kFarZ},   {9.0F, CarScene::kFarZ}};
        for (const Case& c : cases)
        {
            MoveCar(0.0F, c.height);
            Rig().LateUpdate();
            EXPECT_NEAR(c.distance, Rig().targetDistanceZ, 1e-3F) << c.height;
        }
        // The camera moves toward the distance with a lag, without overshooting it.
        const float before = CamZ();
        Ticks(3);
        EXPECT_LT(CamZ(), before);
        EXPECT_GT(CamZ(), CarScene::kFarZ - 1e-3F);
    }

    TEST_F(CameraTests, AfterTheRun_TheRigAndTheCamerasDepthStop)
    {
        BuildMenu();
        m_Logic->GameStart();
        MoveCar(0.0F, 4.0F);
        Ticks(5);
        m_Logic->GameOver();
        Ticks(45);  // past the 0.4 s of game time (0.8 s in slow motion) to the game-over fan-out
        ASSERT_FALSE(Rig().isFollowing);
        const Vector3 rig = Rig().tr->get_position();
        const float z = CamZ();
        MoveCar(50.0F, 5.0F);
        Ticks(10);
        EXPECT_EQ(rig.x, Rig().tr->get_position().x);
        EXPECT_EQ(rig.y, Rig().tr->get_position().y);
        EXPECT_EQ(z, CamZ());
    }

    TEST_F(CameraTests, AJumpOf400_MovesOnePiecePerStripPerFrame)
    {
        BuildMenu();
        m_Logic->GameStart();
        Tick();
        EXPECT_EQ((std::vector<float>{0.0F, 100.0F, 200.0F}), PieceXs(*m_CarScene.m_Background));
        EXPECT_EQ((std::vector<float>{0.0F, 160.0F, 320.0F}), PieceXs(*m_CarScene.m_Foreground));
        MoveCar(400.0F, 1.0F);
        Tick();
        EXPECT_EQ((std::vector<float>{300.0F, 100.0F, 200.0F}), PieceXs(*m_CarScene.m_Background));
        EXPECT_EQ((std::vector<float>{480.0F, 160.0F, 320.0F}), PieceXs(*m_CarScene.m_Foreground));
        Tick();
        EXPECT_EQ((std::vector<float>{300.0F, 400.0F, 200.0F}), PieceXs(*m_CarScene.m_Background));
        EXPECT_EQ((std::vector<float>{480.0F, 640.0F, 320.0F}), PieceXs(*m_CarScene.m_Foreground));
        Tick();
        EXPECT_EQ((std::vector<float>{300.0F, 400.0F, 500.0F}), PieceXs(*m_CarScene.m_Background)) << "the last 180 behind the car";
        EXPECT_EQ((std::vector<float>{480.0F, 640.0F, 320.0F}), PieceXs(*m_CarScene.m_Foreground)) << "320 is within 180 of 400";
        // The next GameInit puts every piece back, in order.
        m_Logic->GameInit();
        EXPECT_EQ((std::vector<float>{0.0F, 100.0F, 200.0F}), PieceXs(*m_CarScene.m_Background));
        EXPECT_EQ(0.0F, ZuvevEngine::ObjectRef(m_CarScene.m_Background->queue->get_Item(0))->get_position().x);
    }

    TEST_F(CameraTests, Themes_ZeroAndOneShowTheirVariants_AnyOtherIndexChangesNothing)
    {
        BuildMenu();
        struct Case
        {
            int theme;
            bool shows0, shows1;
        };
        const Case cases[] = {{1, false, true}, {2, false, true}, {0, true, false}, {-1, true, false}};
        for (const Case& c : cases)
        {
            Game::ThemeManager::instance->themeIndex = c.theme;
            m_CarScene.m_Background->OnThemeChange();
            m_CarScene.m_Foreground->OnThemeChange();
            EXPECT_EQ(c.shows0, Shown(m_CarScene.m_Background->themeObjects0)) << c.theme;
            EXPECT_EQ(c.shows1, Shown(m_CarScene.m_Background->themeObjects1)) << c.theme;
            EXPECT_EQ(c.shows0, Shown(m_CarScene.m_Foreground->themeObjects0)) << c.theme;
            EXPECT_EQ(c.shows1, Shown(m_CarScene.m_Foreground->themeObjects1)) << c.theme;
        }
    }

    TEST_F(CameraTests, FollowCamera_TakesTheRigsX_LookAtCamera_FacesTheCamerasWay)
    {
        BuildMenu();
        Rig().cam->get_transform()->set_rotation(ZuvevEngine::Quaternion::Euler(10.0F, 30.0F, 0.0F));
        ZuvevEngine::GameObject* layer = Make("Layer");
        layer->get_transform()->set_position(Vector3(-7.0F, 2.0F, 30.0F));
        layer->AddComponent<Game::FollowCamera>();
        ZuvevEngine::GameObject* sign = Make("Sign");
        sign->AddComponent<Game::LookAtCamera>();
        Ticks(2);
        const Vector3 layerPosition = layer->get_transform()->get_position();
        EXPECT_NEAR(Rig().tr->get_position().x, layerPosition.x, 1e-4F);
        EXPECT_EQ(2.0F, layerPosition.y);
        EXPECT_EQ(30.0F, layerPosition.z);
        const Vector3 forward = sign->get_transform()->get_forward();
        const Vector3 camForward = Rig().cam->get_transform()->get_forward();
        EXPECT_NEAR(camForward.x, forward.x, 1e-4F);
        EXPECT_NEAR(camForward.y, forward.y, 1e-4F);
        EXPECT_NEAR(camForward.z, forward.z, 1e-4F);
    }

    TEST_F(CameraTests, AsyncTask_MarksItsObjectToSurviveSceneLoads)
    {
        BuildMenu();
        ZuvevEngine::GameObject* task = Make("AsyncTask");
        task->AddComponent<Game::AsyncTask>();
        std::set<int> kept;
        GetSceneManager().CollectDontDestroyOnLoadObjects(kept);
        EXPECT_EQ(1u, kept.count(task->GetInstanceID()));
    }

    TEST_F(CameraTests, DebugFPS_FifteenAtFirst_OneReadoutPerHalfSecondOfRealTime_SkippingFramesWithoutTime)
    {
        BuildMenu();
        ZuvevEngine::GameObject* readout = Make("Fps");
        readout->SetActive(false);
        ZuvevEngine::UI::Text* text = readout->AddComponent<ZuvevEngine::UI::Text>();
        Game::DebugFPS* fps = readout->AddComponent<Game::DebugFPS>();
        readout->SetActive(true);
        Tick(0.13);  // Start
        EXPECT_EQ(15.0F, fps->GetFPS());
        GetTimeManager().SetTimeScale(0.25F);  // real time, whatever the scale
        for (int readouts = 1; readouts <= 3; ++readouts)
        {
            for (int frame = 0; frame < 4; ++frame)
            {
                EXPECT_EQ(readouts - 1, fps->updates);
                Tick(0.13);
                Tick(0.0);
            }
            EXPECT_EQ(readouts, fps->updates);
            EXPECT_NEAR(1.0F / 0.13F, fps->GetFPS(), 1e-3F);
            EXPECT_EQ(readouts > 2, fps->HasFPS());
        }
        EXPECT_EQ("7.7 FPS", CorlibTest::U8(text->get_text()));
    }
}
