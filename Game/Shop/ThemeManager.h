#pragma once
// ThemeManager: the two colour themes. Each time the menu is entered with a
// new theme, ChangeTheme picks one (the first after start-up is theme 0,
// later ones even odds; a fixed theme never changes) and pushes its colours
// to the particles, the menus, the camera, the scenery, the scenery
// material and the car and egg materials. One scene instance, published in
// Awake. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Particles/ParticleSystem.h"
#include "EngineScriptingAPI/Rendering/Material.h"

namespace Game
{
    // An opaque colour from 0-255 channels, as the designs and themes are authored.
    constexpr ZuvevEngine::Color Rgb(float r, float g, float b) { return ZuvevEngine::Color(r / 255.0F, g / 255.0F, b / 255.0F, 1.0F); }

    // One theme's colours (scene data).
    class Theme : public System::Object
    {
        VU2RID_CLASS(Theme, System::Object)
    public:
        // Scene data the logic does not use.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> reference;
        ZuvevEngine::Color cameraBackground;
        ZuvevEngine::Color sceneryColor1;
        ZuvevEngine::Color sceneryColor2;
        ZuvevEngine::Color panelUIColor;
        ZuvevEngine::Color commonUIColor;
        ZuvevEngine::Color particleStartColor;

        void Ctor();
    };

    class ThemeManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ThemeManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<ThemeManager> instance;

        bool firstCall;
        // Scene data: when set, the theme index never changes.
        bool fixedTheme;
        int32_t themeIndex;
        Theme* theme0;
        Theme* theme1;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> sceneryMaterial;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> eggMaterial1;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> eggMaterial2;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> eggMaterial3;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> carMaterial1;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> carMaterial2;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> carMaterial3;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> carMaterial4;
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> carMaterial5;
        ZuvevEngine::ObjectRef<ZuvevEngine::ParticleSystem> particles;

        void Awake();
        void ChangeTheme();

        // The theme at the index (theme 1 for any index other than 0).
        Theme& CurrentTheme() { return themeIndex == 0 ? *theme0 : *theme1; }

        // The scenery material's two colour properties.
        static constexpr const char* kSceneryColor1Property = "_TopColor";
        static constexpr const char* kSceneryColor2Property = "_BottomColor";
    };

    void RegisterThemeClasses(Vu2RidImage* image, const char* nameSpace);
}
