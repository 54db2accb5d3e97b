// The share picture, its capture and its sharing, and the screen fade, in the
// game's scene with the capture rig and the fade (ScreenshotSceneTestSupport.h).

#include "Game/Screenshot/ScreenshotSceneTestSupport.h"

#include <fstream>
#include <iterator>

#include "Game/Car/Car.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Game/UI/MenuLogic.h"

namespace GameTests
{
    class ScreenshotTest : public ScreenshotSceneTest
    {
    protected:
        void SetUp() override
        {
            ScreenshotSceneTest::SetUp();
            BuildScene();
            Tick();
        }
        void BuildGameComponents() override { BuildScreenshotAndFade(); }

        // The share button's coroutine, on a bare menus component (made for
        // the share alone: the menus' other operations need their panels).
        void StartPostScreenshot()
        {
            if (m_Menu == nullptr)
                m_Menu = MakeWith<Game::MenuLogic>("Menus");
            m_Menu->StartCoroutine(m_Menu->PostScreenshot());
        }

        // Frames of real time until the game-over display has been prepared.
        void EndRunAndPrepareTheDisplay()
        {
            Game::RecordHooks(true);
            m_Logic->GameOver();
            while (CountHook("GameLogic.DoGameOver") == 0)
                Tick();
        }
        Game::MenuLogic* m_Menu = nullptr;
    };

    TEST_F(ScreenshotTest, Start_SizesTheCaptureCameraToTheScreen_AndDisablesIt)
    {
        const ::Camera& camera = NativeOf<::Camera>(m_Shot->screenshotCamera.Get());
        EXPECT_FLOAT_EQ(18.0F * 1136.0F / 640.0F * 0.5633803F, camera.GetOrthographicSize());
        EXPECT_FALSE(m_Shot->screenshotCamera->get_enabled());
    }

    TEST_F(ScreenshotTest, TheRigParksAtReset_ThenCaptures0_3sOfGameTimeAfterTheGameOverDisplay_WithTheLocalizedLabels)
    {
        EXPECT_EQ(ZE::Vector3(0.0F, -2000.0F, 0.0F), m_Shot->get_transform()->get_position());
        m_Logic->language = Game::kLanguageFrench;
        Game::ThemeManager::instance->themeIndex = 1;
        m_Logic->GameStart();
        Tick();
        Game::ScoreManager::instance->score = 7;
        Game::ScoreManager::instance->bestScore = 12;
        EndRunAndPrepareTheDisplay();
        m_Shot->screenshotCamera->set_enabled(false);
        const float endX = Game::Car::instance->endPosition.x;

        // The game runs at half speed from the end of a run: 0.3 s of game time is 0.6 s of real time.
        TickFor(0.5);
        EXPECT_EQ(ZE::Vector3(0.0F, -2000.0F, 0.0F), m_Shot->get_transform()->get_position());
        EXPECT_EQ(0, NativeOf<::Camera>(m_Shot->screenshotCamera.Get()).GetStandaloneRenderCount()) << "nothing captured yet";
        TickFor(0.2);
        EXPECT_EQ(ZE::Vector3(endX, 0.0F, 0.0F), m_Shot->get_transform()->get_position());
        EXPECT_EQ("SCORE 7", m_Shot->scoreLabel->get_text()->ToUTF8());
        EXPECT_EQ("MEILLEUR 12", m_Shot->bestLabel->get_text()->ToUTF8());
        EXPECT_FALSE(m_Shot->theme0Object->get_activeSelf());
        EXPECT_TRUE(m_Shot->theme1Object->get_activeSelf());
        Ticks(3);
        EXPECT_FALSE(m_Shot->screenshotCamera->get_enabled());
        EXPECT_EQ(m_Target->GetInstanceID(), NativeOf<::Camera>(m_Shot->screenshotCamera.Get()).GetTargetTexture().GetInstanceID());

        m_Logic->GameInit();
        EXPECT_EQ(ZE::Vector3(0.0F, -2000.0F, 0.0F), m_Shot->get_transform()->get_position());
    }

    TEST_F(ScreenshotTest, PostScreenshot_WritesA512x512RgbaPngOfTheRenderTexture_AndSharesItsPathWithTheMessage)
    {
        struct Case
        {
            int32_t language;
            const char* message;
        };
        for (const Case& c : {Case{Game::kLanguageFrench, "J'ai fait 23 points sans casser l'oeuf ! #EggRoad"},
                              Case{10, "I scored 23 points without breaking the egg! #EggRoad"}})
        {
            SCOPED_TRACE(c.language);
            ResetShareSheet();
            m_Logic->language = c.language;
            Game::ScoreManager::instance->score = 23;
            m_Shot->screenshotCamera->set_backgroundColor(ZE::Color(1.0F, 0.0F, 0.0F, 1.0F));
            m_Shot->screenshotCamera->set_targetTexture(m_Shot->renderTexture.Get());
            m_Shot->screenshotCamera->Render();
            StartPostScreenshot();
            Tick();
            ASSERT_EQ(1, ShareSheetShareCount());
            EXPECT_EQ((std::vector<std::string>{PicturePath(), c.message}), ShareSheetLastItems());
            EXPECT_FALSE(m_Shot->tex);
            EXPECT_EQ(nullptr, ::RenderTexture::GetActive());

            std::ifstream file(PicturePath(), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            ASSERT_GT(bytes.size(), 33u);
            // The header: 512 x 512, 8 bits per channel, colour with alpha.
            EXPECT_EQ((std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 2, 0, 8, 6}), std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 26));
            Vu2Rid::ArrayOf<uint8_t> data = Vu2Rid::ArrayOf<uint8_t>::New(int32_t(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), &data[0]);
            ZE::Texture2D* decoded = Vu2Rid::New<ZE::Texture2D>(2, 2);
            ASSERT_TRUE(decoded->LoadImage(data));
            EXPECT_EQ(512, decoded->get_width());
            const ZE::Color middle = decoded->GetPixelBilinear(0.5F, 0.5F);
            EXPECT_EQ((std::vector<float>{1.0F, 0.0F, 0.0F, 1.0F}), (std::vector<float>{middle.r, middle.g, middle.b, middle.a}));
            ZE::Object::DestroyImmediate(decoded);
        }
    }

    TEST_F(ScreenshotTest, PostScreenshot_SharesNothing_WhenThePictureCannotBeWritten)
    {
        // A folder where the picture would go: the write is refused.
        std::filesystem::create_directories(PicturePath());
        StartPostScreenshot();
        Tick();
        EXPECT_EQ(0, ShareSheetShareCount());
        EXPECT_FALSE(std::filesystem::is_regular_file(PicturePath()));
        // The failed write left neither the texture nor the active target behind.
        EXPECT_FALSE(m_Shot->tex);
        EXPECT_EQ(nullptr, ::RenderTexture::GetActive());
    }

    TEST_F(ScreenshotTest, TheFade_CoversTheScreenFor0_25s_AndHoldsMenuTapsMeanwhile)
    {
        ASSERT_EQ(Game::kGameStateMenu, m_Logic->gameState);
        EXPECT_FALSE(m_Fade->fadeObject->get_activeSelf());
        m_Fade->DoTransition();
        EXPECT_TRUE(m_Fade->fadeObject->get_activeSelf());
        EXPECT_TRUE(Game::ScreenFadeInOut::IsFading());

        // A tap on the open screen during the fade starts nothing.
        const int finger = Press(320.0F, 100.0F);
        Tick();
        Release(finger, 320.0F, 100.0F);
        Tick();
        EXPECT_EQ(Game::kGameStateMenu, m_Logic->gameState);

        TickFor(0.14);
        EXPECT_TRUE(Game::ScreenFadeInOut::IsFading());
        // 0.25 s of game time (the menu's time scale is 1), give or take the frame that runs the delayed call.
        TickFor(0.14);
        EXPECT_FALSE(Game::ScreenFadeInOut::IsFading());
        EXPECT_FALSE(m_Fade->fadeObject->get_activeSelf());
        const int again = Press(320.0F, 100.0F);
        Tick();
        Release(again, 320.0F, 100.0F);
        Tick();
        EXPECT_EQ(Game::kGameStatePlaying, m_Logic->gameState);
    }
}
