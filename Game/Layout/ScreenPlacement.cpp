#include "Game/Layout/ScreenPlacement.h"

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Screen.h"
#include "Game/Layout/PreviewScreenUtil.h"

VU2RID_DESCRIBE(Game::ScreenPlacement)
{
    VU2RID_FIELD(anchor);
    VU2RID_FIELD(offsetX);
    VU2RID_FIELD(offsetY);
    VU2RID_FIELD(percent);
    VU2RID_FIELD(onlyAtStart);
    VU2RID_FIELD(reference);
    VU2RID_PRIVATE_FIELD(computedOffset);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(FixedUpdate);
    VU2RID_METHOD(placementCalculation);
}

VU2RID_DESCRIBE(Game::ScreenPlacementExtension)
{
    using ZuvevEngine::Camera;
    using ZuvevEngine::Component;
    using ZuvevEngine::GameObject;
    c.Method<static_cast<void (*)(Component*, int32_t)>(&Self::ScreenPlacement)>("ScreenPlacement");
    c.Method<static_cast<void (*)(Component*, int32_t, Camera*)>(&Self::ScreenPlacement)>("ScreenPlacement");
    c.Method<static_cast<void (*)(Component*, int32_t, float, float)>(&Self::ScreenPlacement)>("ScreenPlacement");
    c.Method<static_cast<void (*)(Component*, int32_t, Camera*, float, float)>(&Self::ScreenPlacement)>("ScreenPlacement");
    c.Method<static_cast<void (*)(GameObject*, int32_t)>(&Self::ScreenPlacement)>("ScreenPlacement");
    c.Method<static_cast<void (*)(GameObject*, int32_t, Camera*)>(&Self::ScreenPlacement)>("ScreenPlacement");
    c.Method<static_cast<void (*)(GameObject*, int32_t, float, float)>(&Self::ScreenPlacement)>("ScreenPlacement");
    c.Method<static_cast<void (*)(GameObject*, int32_t, Camera*, float, float)>(&Self::ScreenPlacement)>("ScreenPlacement");
    VU2RID_METHOD(DoScreenPlacement);
}

namespace Game
{
    using namespace ZuvevEngine;

    void ScreenPlacement::Ctor()
    {
        onlyAtStart = true;
        Super::Ctor();
    }

    void ScreenPlacement::Start()
    {
        if (onlyAtStart)
            placementCalculation();
    }

    void ScreenPlacement::FixedUpdate()
    {
        if (!onlyAtStart)
            placementCalculation();
    }

    void ScreenPlacement::placementCalculation()
    {
        Transform* own = get_transform();
        ScreenPlacementExtension::DoScreenPlacement(own, anchor, Camera::get_main(), offsetX, offsetY);
        GameObject* measured = reference ? reference->get_gameObject() : get_gameObject();
        const Rect r = PreviewScreenUtil::getObjectBounds(measured);
        float w = offsetX;
        float v = offsetY;
        if (percent)
        {
            // Whole hundredths of the screen: 7 pixels a percent on a 750-pixel screen.
            w = offsetX * float(Screen::get_width() / 100);
            v = offsetY * float(Screen::get_height() / 100);
        }
        switch (anchor)
        {
        case 1:
        case 7:
            computedOffset.y = v + r.height / 2.0F;
            break;
        case 3:
        case 5:
            computedOffset.x = w + r.width / 2.0F;
            break;
        case 4:
            break;
        case 0:
        case 2:
        case 6:
        case 8:
            computedOffset.x = w + r.width / 2.0F;
            computedOffset.y = v + r.height / 2.0F;
            break;
        default:
            break;
        }
        ScreenPlacementExtension::DoScreenPlacement(own, anchor, Camera::get_main(), computedOffset.x, computedOffset.y);
    }

    void ScreenPlacementExtension::ScreenPlacement(Component* component, int32_t anchor) { ScreenPlacement(component, anchor, Camera::get_main(), 0.0F, 0.0F); }
    void ScreenPlacementExtension::ScreenPlacement(Component* component, int32_t anchor, Camera* camera) { ScreenPlacement(component, anchor, camera, 0.0F, 0.0F); }
    void ScreenPlacementExtension::ScreenPlacement(Component* component, int32_t anchor, float offsetX, float offsetY)
    {
        ScreenPlacement(component, anchor, Camera::get_main(), offsetX, offsetY);
    }
    void ScreenPlacementExtension::ScreenPlacement(Component* component, int32_t anchor, Camera* camera, float offsetX, float offsetY)
    {
        DoScreenPlacement(ObjectRef<Component>(component)->get_transform(), anchor, camera, offsetX, offsetY);
    }
    void ScreenPlacementExtension::ScreenPlacement(GameObject* gameObject, int32_t anchor) { ScreenPlacement(gameObject, anchor, Camera::get_main(), 0.0F, 0.0F); }
    void ScreenPlacementExtension::ScreenPlacement(GameObject* gameObject, int32_t anchor, Camera* camera) { ScreenPlacement(gameObject, anchor, camera, 0.0F, 0.0F); }
    void ScreenPlacementExtension::ScreenPlacement(GameObject* gameObject, int32_t anchor, float offsetX, float offsetY)
    {
        ScreenPlacement(gameObject, anchor, Camera::get_main(), offsetX, offsetY);
    }
    void ScreenPlacementExtension::ScreenPlacement(GameObject* gameObject, int32_t anchor, Camera* camera, float offsetX, float offsetY)
    {
        DoScreenPlacement(ObjectRef<GameObject>(gameObject)->get_transform(), anchor, camera, offsetX, offsetY);
    }

    void ScreenPlacementExtension::DoScreenPlacement(Transform* transform, int32_t anchor, Camera* camera, float u, float v)
    {
        ObjectRef<Transform> target = transform;
        ObjectRef<Camera> view = camera;
        const float depth = target->get_position().z - view->get_transform()->get_position().z;
        const int32_t width = Screen::get_width();
        const int32_t height = Screen::get_height();
        const float w = float(width);
        const float h = float(height);
        // The centre lines are the integer halves, rounded towards zero.
        const float halfW = float(width / 2);
        const float halfH = float(height / 2);
        float x = 0.0F;
        float y = 0.0F;
        switch (anchor)
        {
        case 0: x = u; y = h - v; break;
        case 1: x = halfW + u; y = h - v; break;
        case 2: x = w - u; y = h - v; break;
        case 3: x = u; y = halfH - v; break;
        case 4: x = halfW + u; y = halfH - v; break;
        case 5: x = w - u; y = halfH - v; break;
        case 6: x = u; y = v; break;
        case 7: x = halfW + u; y = v; break;
        case 8: x = w - u; y = v; break;
        default:
            target->set_position(Vector3(0.0F, 0.0F, 0.0F));
            return;
        }
        target->set_position(view->ScreenToWorldPoint(Vector3(x, y, depth)));
    }

    void RegisterScreenPlacementClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<ScreenPlacement>(image, nameSpace, "ScreenPlacement");
        Vu2Rid::RegisterClass<ScreenPlacementExtension>(image, nameSpace, "ScreenPlacementExtension");
    }
}
