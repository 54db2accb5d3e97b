// The player's steps at the end of a scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/PreloadManager/SceneLoadingServices.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    std::vector<std::string> gSteps;

    void NoteCallbacks() { gSteps.push_back("after-load callbacks"); }
    void NoteCollection() { gSteps.push_back("collection"); }
    void NoteDevice(GfxDeviceNull::Call call)
    {
        if (call == GfxDeviceNull::kDestroyRenderSurfacePlatform)
            gSteps.push_back("surface destroyed");
    }
    void NoteDelayed(Object*, void* userData) { gSteps.push_back(static_cast<const char*>(userData)); }

    class CleanupAfterLoadTest : public ManagerContextTest
    {
    protected:
        void SetUp() override
        {
            ManagerContextTest::SetUp();
            gSteps.clear();
            StartTimeManagerAtZero(*MakeManager<TimeManager>(ManagerContext::kTimeManager));
            calls = MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            target = MakeManager<PlayerSettings>();
            GlobalCallbacks::Get().cleanupAfterLoad.Register(&NoteCallbacks);
            SetAfterLoadCollection(&NoteCollection);
            InitRenderBufferManager();
            savedCaps = GetGraphicsCaps();
            GetGraphicsCaps().hasRenderToTexture = true;
            GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
            device.SetCallObserver(&NoteDevice);
            SetGfxDevice(&device);
        }
        void TearDown() override
        {
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            SetGfxDevice(nullptr);
            GetGraphicsCaps() = savedCaps;
            SetAfterLoadCollection(nullptr);
            GlobalCallbacks::Get().cleanupAfterLoad.Unregister(&NoteCallbacks);
            ManagerContextTest::TearDown();
        }
        DelayedCallManager* calls = nullptr;
        PlayerSettings* target = nullptr;
        GfxDeviceNull device;
        GraphicsCaps savedCaps;
    };
}

// The callbacks, the pooled textures (a returned one is destroyed at once),
// the collection, the renderers, then only the delayed calls of mask 16; the
// repeated-log filter starts afresh.
TEST_F(CleanupAfterLoadTest, RunsItsStepsInOrder_OnlyTheAfterLoadDelayedCalls_AndResetsTheRepeatFilter)
{
    calls->CallDelayed(&NoteDelayed, PPtr<Object>(target), -1.0F, const_cast<char*>("after-load call"), 0.0F, nullptr,
                       DelayedCallManager::kRunAfterSceneLoad);
    calls->CallDelayed(&NoteDelayed, PPtr<Object>(target), -1.0F, const_cast<char*>("frame call"), 0.0F, nullptr,
                       DelayedCallManager::kRunInFrame);
    LogCapture log;
    LogRepeatingStringWithFlags("once per load", 1);
    LogRepeatingStringWithFlags("once per load", 1);
    EXPECT_EQ(1u, log.Count("once per load"));
    RenderTexture* temporary = GetRenderBufferManager().GetTempBuffer(64, 64, kDepthFormat24, kRTFormatARGB32, 0, kRTReadWriteDefault, 1);
    ASSERT_NE(nullptr, temporary);
    GetRenderBufferManager().ReleaseTempBuffer(temporary);

    CleanupAfterLoad();

    EXPECT_EQ((std::vector<std::string>{ "after-load callbacks", "surface destroyed", "surface destroyed", "collection", "after-load call" }),
              gSteps);
    LogRepeatingStringWithFlags("once per load", 1);
    EXPECT_EQ(2u, log.Count("once per load"));
}

// The loaded textures take the current quality level's filtering and mip
// limit; nothing expensive: the back buffer is left alone.
TEST_F(CleanupAfterLoadTest, AppliesTheCurrentQualityLevelAgain_WithoutRemakingTheBackBuffer)
{
    const Texture::AnisotropicFiltering aniso = Texture::GetAnisoLimit();
    const int mipLimit = Texture::GetMasterTextureLimit();
    TestScreenManager screen(800, 600);
    SetScreenManager(&screen);
    QualitySettings* quality = MakeManager<QualitySettings>(ManagerContext::kQualitySettings);
    quality->Reset();
    std::vector<QualitySettings::QualitySetting> levels = quality->GetQualitySettings();
    levels[1].textureQuality = 2;
    levels[1].anisotropicTextures = 2;
    quality->SetQualitySettings(levels, 1);
    Texture::SetMasterTextureLimit(0, false);
    Texture::SetAnisoLimit(Texture::kAnisotropicDisable);

    CleanupAfterLoad();

    EXPECT_EQ(2, Texture::GetMasterTextureLimit());
    EXPECT_EQ(Texture::kAnisotropicForceEnable, Texture::GetAnisoLimit());
    EXPECT_FALSE(screen.HasPendingResolution());
    SetScreenManager(nullptr);
    Texture::SetAnisoLimit(aniso);
    Texture::SetMasterTextureLimit(mipLimit, false);
}
