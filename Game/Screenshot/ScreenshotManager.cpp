#include "Game/Screenshot/ScreenshotManager.h"

#include <string>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Screen.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Car/Car.h"
#include "Game/GameConfig.h"
#include "Game/GameHookLog.h"
#include "Game/GameLogic.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Game/UI/MenuLogic.h"
#include "Platform/ManagedRuntime/Vu2RidFile.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"

VU2RID_DESCRIBE(Game::ScreenshotManager)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(scoreLabel);
    VU2RID_FIELD(bestLabel);
    VU2RID_FIELD(screenshotCamera);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_PRIVATE_FIELD(tex);
    VU2RID_FIELD(renderTexture);
    VU2RID_FIELD(theme0Object);
    VU2RID_FIELD(theme1Object);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(CaptureWithDelay);
    VU2RID_METHOD(Capture);
    VU2RID_METHOD(_CaptureWithDelay);
    VU2RID_METHOD(_CaptureNow);
    VU2RID_METHOD(MakePostImage);
}

VU2RID_DESCRIBE(Game::ScreenFadeInOut)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(fading);
    VU2RID_FIELD(fadeImage);
    VU2RID_FIELD(fadeObject);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(DoTransition);
    VU2RID_METHOD(Disable);
}

namespace Game
{
    ZuvevEngine::ObjectRef<ScreenshotManager> ScreenshotManager::instance;
    ZuvevEngine::ObjectRef<ScreenFadeInOut> ScreenFadeInOut::instance;

    namespace
    {
        // The capture camera's base size against the screen's aspect (1 / 1.775).
        constexpr float kAspectFactor = 0.5633803F;

        System::String* Text(const std::string& text) { return Vu2Rid::NewString(text.c_str()); }
    }

    void ScreenshotManager::Awake()
    {
        instance = this;
        tr = get_transform();
    }

    void ScreenshotManager::Start()
    {
        const float baseSize = GameCamera::instance->viewSizes[1];
        screenshotCamera->set_orthographicSize(baseSize * float(ZuvevEngine::Screen::get_height()) / float(ZuvevEngine::Screen::get_width()) *
                                               kAspectFactor);
        screenshotCamera->set_enabled(false);
    }

    void ScreenshotManager::OnGameInit()
    {
        NoteHook("ScreenshotManager.OnGameInit");
        tr->set_position(ZuvevEngine::Vector3(0.0F, kParkedY, 0.0F));
    }

    void ScreenshotManager::CaptureWithDelay()
    {
        NoteHook("ScreenshotManager.CaptureWithDelay");
        StartCoroutine(_CaptureWithDelay());
    }

    void ScreenshotManager::Capture() { StartCoroutine(_CaptureNow()); }

    System::Collections::IEnumerator* ScreenshotManager::_CaptureWithDelay()
    {
        co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(kCaptureDelay);
        StartCoroutine(_CaptureNow());
    }

    System::Collections::IEnumerator* ScreenshotManager::_CaptureNow()
    {
        const int32_t theme = ThemeManager::instance->themeIndex;
        theme0Object->SetActive(theme == 0);
        theme1Object->SetActive(theme != 0);
        screenshotCamera->set_backgroundColor(ThemeManager::instance->CurrentTheme().cameraBackground);
        const ZuvevEngine::Color uiColor = ThemeManager::instance->CurrentTheme().commonUIColor;
        scoreLabel->set_color(uiColor);
        scoreLabel->set_text(Text(ShareTexts::kPictureScorePrefix + std::to_string(ScoreManager::instance->score)));
        bestLabel->set_color(uiColor);
        bestLabel->set_text(Text(std::string(MenuLogic::Localized(MenuTexts::kHudBestPrefix)) + std::to_string(ScoreManager::instance->bestScore)));
        tr->set_position(ZuvevEngine::Vector3(Car::instance->endPosition.x, 0.0F, 0.0F));

        screenshotCamera->set_targetTexture(renderTexture.Get());
        screenshotCamera->set_enabled(true);
        co_yield Vu2Rid::New<ZuvevEngine::WaitForEndOfFrame>();
        screenshotCamera->Render();
        co_yield Vu2Rid::New<ZuvevEngine::WaitForEndOfFrame>();
        screenshotCamera->set_enabled(false);
    }

    void ScreenshotManager::MakePostImage()
    {
        if (tex)
            ZuvevEngine::Object::Destroy(tex.Get());
        tex = Vu2Rid::New<ZuvevEngine::Texture2D>(kPictureSize, kPictureSize, ZuvevEngine::TextureFormat::ARGB32, false);
        // The active target is cleared and the texture destroyed even when the
        // write fails (a missing or refused folder raises), so a failed share
        // leaves no target bound and no texture behind.
        struct Restore
        {
            ScreenshotManager* self;
            ~Restore()
            {
                ZuvevEngine::RenderTexture::set_active(nullptr);
                ZuvevEngine::Object::Destroy(self->tex.Get());
                self->tex = nullptr;
            }
        } restore{this};
        ZuvevEngine::RenderTexture::set_active(renderTexture.Get());
        tex->ReadPixels(ZuvevEngine::Rect(0.0F, 0.0F, float(kPictureSize), float(kPictureSize)), 0, 0);
        tex->Apply();
        System::IO::File::WriteAllBytes(PicturePath(), tex->EncodeToPNG());
    }

    System::String* ScreenshotManager::PicturePath()
    {
        return System::String::Concat(ZuvevEngine::Application::get_persistentDataPath(), Vu2Rid::NewString(ShareTexts::kPictureFileName));
    }

    void ScreenFadeInOut::Awake()
    {
        instance = this;
        fadeObject->SetActive(false);
    }

    void ScreenFadeInOut::DoTransition()
    {
        fadeImage->set_color(ThemeManager::instance->CurrentTheme().cameraBackground);
        fadeObject->SetActive(true);
        fading = true;
        fadeImage->CrossFadeAlpha(0.0F, kFadeSeconds, false);
        System::String* disable = Vu2Rid::NewString("Disable");
        CancelInvoke(disable);
        Invoke(disable, kFadeSeconds);
    }

    void ScreenFadeInOut::Disable()
    {
        fadeObject->SetActive(false);
        fading = false;
    }

    bool ScreenFadeInOut::IsFading() { return instance && instance->fading; }

    void RegisterScreenshotClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<ScreenshotManager>(image, nameSpace, "ScreenshotManager");
        Vu2Rid::RegisterClass<ScreenFadeInOut>(image, nameSpace, "ScreenFadeInOut");
    }
}
