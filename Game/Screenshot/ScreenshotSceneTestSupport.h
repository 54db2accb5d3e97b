#pragma once
// The game's test scene with the share picture's capture rig (camera, two
// labels, a decoration per theme) over a 512 x 512 render texture, and the
// screen fade's overlay on its own canvas (no raycaster: it never takes a
// tap). The platform folders are rooted in a temporary folder, created
// afresh for each test. The render texture lives on the OpenGL ES device over
// the machine's driver, so the rig's camera really clears it.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "EngineScriptingAPI/Application/Application.h"
#include "Game/GameTestSupport.h"
#include "Game/Screenshot/ScreenshotManager.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/ShareSheet/ShareSheet.h"
#include "Runtime/Graphics/GLESTestDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace GameTests
{
    namespace ZE = ZuvevEngine;

    class ScreenshotSceneTest : public GameTest
    {
    protected:
        void SetUp() override
        {
            GameTest::SetUp();
            FileSystem::Start();
            m_Root = std::filesystem::temp_directory_path() / ("screenshot-tests-" + std::to_string(::getpid()));
            std::filesystem::remove_all(m_Root);
            SetPlatformFoldersRoot(m_Root.c_str());
            m_Folder = ZE::Application::get_persistentDataPath()->ToUTF8();
            std::filesystem::create_directories(m_Folder);
            ResetShareSheet();
        }
        void TearDown() override
        {
            ResetShareSheet();
            GameTest::TearDown();
            SetPlatformFoldersRoot(nullptr);
            FileSystem::Shutdown();
            std::filesystem::remove_all(m_Root);
        }

        // The capture rig and the fade overlay, for BuildGameComponents.
        void BuildScreenshotAndFade()
        {
            ZE::GameObject* rig = Make("ShotRig");
            rig->SetActive(false);
            m_Shot = rig->AddComponent<Game::ScreenshotManager>();
            m_Shot->screenshotCamera = MakeWith<ZE::Camera>("ShotCamera", rig);
            for (auto [label, name] : {std::pair{&m_Shot->scoreLabel, "ShotScore"}, std::pair{&m_Shot->bestLabel, "ShotBest"}})
            {
                ZE::GameObject* object = Make(name, rig);
                object->AddComponent<ZE::RectTransform>();
                *label = object->AddComponent<ZE::UI::Text>();
            }
            m_Shot->theme0Object = Make("Theme0", rig);
            m_Shot->theme1Object = Make("Theme1", rig);
            m_Target = CreateObjectFromCode<::RenderTexture>();
            m_Target->SetWidth(Game::ScreenshotManager::kPictureSize);
            m_Target->SetHeight(Game::ScreenshotManager::kPictureSize);
            m_Made.push_back(m_Target->GetInstanceID());
            m_Shot->renderTexture = reinterpret_cast<ZE::RenderTexture*>(Scripting::ScriptingWrapperFor(m_Target));
            rig->SetActive(true);

            ZE::GameObject* canvas = Make("FadeCanvas");
            canvas->AddComponent<ZE::RectTransform>();
            SetCanvasRenderModeForTests(canvas->AddComponent<ZE::Canvas>()->GetInstanceID(), 0);
            ZE::GameObject* overlay = Make("FadeOverlay", canvas);
            overlay->AddComponent<ZE::RectTransform>();
            ZE::GameObject* fade = Make("Fade");
            fade->SetActive(false);
            m_Fade = fade->AddComponent<Game::ScreenFadeInOut>();
            m_Fade->fadeImage = overlay->AddComponent<ZE::UI::Image>();
            m_Fade->fadeObject = overlay;
            fade->SetActive(true);
        }
        std::string PicturePath() const { return m_Folder + "/SharePicture.png"; }

        // Made before the scene and gone after it.
        GLESTestDevice m_Device;
        std::filesystem::path m_Root;
        std::string m_Folder;
        Game::ScreenshotManager* m_Shot = nullptr;
        Game::ScreenFadeInOut* m_Fade = nullptr;
        ::RenderTexture* m_Target = nullptr;
    };
}
