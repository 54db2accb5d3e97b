#pragma once
// ScreenshotManager: the share picture. At every game over a second camera
// renders the end of the run into the render texture (the game-over panel
// shows that texture); MakePostImage reads it back into a temporary 512 x 512
// texture and writes it as a PNG file into the persistent data folder,
// which the menus' share button hands to the sharing kit. ScreenFadeInOut covers the screen with the theme colour for a
// quarter of a second whenever the menu is entered; taps wait while it runs.
//
// Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "UIFramework/Graphics/Graphic.h"
#include "UIFramework/Text/Text.h"

namespace Game
{
    class ScreenshotManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ScreenshotManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<ScreenshotManager> instance;

        static constexpr int32_t kPictureSize = 512;
        static constexpr float kCaptureDelay = 0.3F;
        // The rig's place between a run reset and the next capture.
        static constexpr float kParkedY = -2000.0F;

        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> scoreLabel;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> bestLabel;
        // Disabled except while capturing.
        ZuvevEngine::ObjectRef<ZuvevEngine::Camera> screenshotCamera;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        // Only while MakePostImage runs.
        ZuvevEngine::ObjectRef<ZuvevEngine::Texture2D> tex;
        ZuvevEngine::ObjectRef<ZuvevEngine::RenderTexture> renderTexture;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> theme0Object;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> theme1Object;

        void Awake();
        void Start();
        void OnGameInit();
        void CaptureWithDelay();
        void Capture();
        System::Collections::IEnumerator* _CaptureWithDelay();
        System::Collections::IEnumerator* _CaptureNow();
        // Writes the render texture as a PNG file at PicturePath.
        void MakePostImage();
        // The persistent data folder + the picture's file name.
        static System::String* PicturePath();
    };

    class ScreenFadeInOut : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ScreenFadeInOut, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<ScreenFadeInOut> instance;

        static constexpr float kFadeSeconds = 0.25F;

        // Read by the input handler, which ignores menu taps while it is set.
        bool fading;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Graphic> fadeImage;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> fadeObject;

        void Awake();
        void DoTransition();
        void Disable();

        // The fade test of tap-to-play: true while a fade blocks menu taps
        // (false in a scene without the fade).
        static bool IsFading();
    };

    // Registers the screenshot's and the fade's classes with the game's image.
    void RegisterScreenshotClasses(Vu2RidImage* image, const char* nameSpace);
}
