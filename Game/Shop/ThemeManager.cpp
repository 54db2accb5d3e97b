#include "Game/Shop/ThemeManager.h"

#include "EngineScriptingAPI/Math/Random.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/SceneryCycle.h"
#include "Game/Shop/ShopManager.h"
#include "Game/UI/MenuLogic.h"

VU2RID_DESCRIBE(Game::Theme)
{
    VU2RID_FIELD(reference);
    VU2RID_FIELD(cameraBackground);
    VU2RID_FIELD(sceneryColor1);
    VU2RID_FIELD(sceneryColor2);
    VU2RID_FIELD(panelUIColor);
    VU2RID_FIELD(commonUIColor);
    VU2RID_FIELD(particleStartColor);
    VU2RID_CONSTRUCTOR(Ctor);
    // Scene data: stored inline in the owner's fields.
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::ThemeManager)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(firstCall);
    VU2RID_FIELD(fixedTheme);
    VU2RID_FIELD(themeIndex);
    VU2RID_FIELD(theme0);
    VU2RID_FIELD(theme1);
    VU2RID_FIELD(sceneryMaterial);
    VU2RID_FIELD(eggMaterial1);
    VU2RID_FIELD(eggMaterial2);
    VU2RID_FIELD(eggMaterial3);
    VU2RID_FIELD(carMaterial1);
    VU2RID_FIELD(carMaterial2);
    VU2RID_FIELD(carMaterial3);
    VU2RID_FIELD(carMaterial4);
    VU2RID_FIELD(carMaterial5);
    VU2RID_FIELD(particles);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(ChangeTheme);
}

namespace Game
{
    ZuvevEngine::ObjectRef<ThemeManager> ThemeManager::instance;

    void Theme::Ctor()
    {
        sceneryColor1 = Rgb(255, 147, 10);
        sceneryColor2 = Rgb(245, 255, 60);
        panelUIColor = Rgb(11, 175, 255);
        particleStartColor = Rgb(245, 255, 60);
    }

    void ThemeManager::Awake()
    {
        instance = this;
        firstCall = true;
        if (!fixedTheme)
            themeIndex = 1;
    }

    void ThemeManager::ChangeTheme()
    {
        if (!fixedTheme)
        {
            themeIndex = ZuvevEngine::Random::Range(0.0F, 1.0F) <= 0.5F ? 1 : 0;
            if (firstCall)
            {
                firstCall = false;
                themeIndex = 0;
            }
        }
        const Theme& theme = CurrentTheme();
        if (particles)
            particles->set_startColor(theme.particleStartColor);
        if (MenuLogic::instance)
            MenuLogic::instance->OnThemeChange();
        GameCamera::instance->OnThemeChange();
        ForegroundCycle::instance->OnThemeChange();
        BackgroundCycle::instance->OnThemeChange();
        if (sceneryMaterial)
        {
            sceneryMaterial->SetColor(Vu2Rid::NewString(kSceneryColor1Property), theme.sceneryColor1);
            sceneryMaterial->SetColor(Vu2Rid::NewString(kSceneryColor2Property), theme.sceneryColor2);
        }
        ShopManager::instance->UpdateEggColor();
        ShopManager::instance->UpdateCarColors();
    }

    void RegisterThemeClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<Theme>(image, nameSpace, "Theme");
        Vu2Rid::RegisterClass<ThemeManager>(image, nameSpace, "ThemeManager");
    }
}
