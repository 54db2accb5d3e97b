#include "Game/Layout/ScreenScaler.h"

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Screen.h"
#include "Game/Layout/PreviewScreenUtil.h"

VU2RID_DESCRIBE(Game::ScreenScaler)
{
    VU2RID_FIELD(onlyAtStart);
    VU2RID_FIELD(percentOfScreenHeight);
    VU2RID_PRIVATE_FIELD(scale);
    VU2RID_PRIVATE_FIELD(aspect);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(placementCalculation);
}

VU2RID_DESCRIBE(Game::XScaleModifayer)
{
    VU2RID_FIELD(percentOfScreenWidth);
    VU2RID_FIELD(shrinkOnly);
    VU2RID_FIELD(onlyAtStart);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(FixedUpdate);
    VU2RID_METHOD(Calculate);
}

namespace Game
{
    using namespace ZuvevEngine;

    namespace
    {
        // No renderer: nothing to measure, and no step could change that.
        bool IsEmpty(const Rect& r) { return r.width == 0.0F && r.height == 0.0F; }
    }

    void ScreenScaler::Ctor()
    {
        onlyAtStart = true;
        percentOfScreenHeight = 100.0F;
        scale = 1.0F;
        Super::Ctor();
    }

    void ScreenScaler::Awake()
    {
        const Vector3 local = get_transform()->get_localScale();
        scale = local.y;
        aspect = local.x / local.y;
        if (onlyAtStart)
            placementCalculation();
    }

    void ScreenScaler::Update()
    {
        if (!onlyAtStart)
            placementCalculation();
    }

    void ScreenScaler::placementCalculation()
    {
        const float target = percentOfScreenHeight * float(Screen::get_height()) / 100.0F;
        Transform* transform = get_transform();
        GameObject* measured = get_gameObject();
        Rect r = PreviewScreenUtil::getObjectBounds(measured);
        if (IsEmpty(r))
            return;
        // Each measurement is taken before the step it decides on, so the
        // last step goes one past the target. A step that leaves the height
        // where it was, or moves it away from the target, would repeat for
        // ever: it ends the loop instead.
        if (r.height < target)
        {
            float lastHeight = r.height;
            float lastY = transform->get_localScale().y;
            int32_t steps = 0;
            do
            {
                r = PreviewScreenUtil::getObjectBounds(measured);
                const float y = transform->get_localScale().y;
                // The first step only sets the aspect (and z); from the second
                // on, each one grows the y scale, or it could not (too large
                // for 0.1 to count).
                if (steps > 0 && (y > lastY ? !(r.height > lastHeight) : steps > 1))
                    break;
                lastHeight = r.height;
                lastY = y;
                transform->set_localScale(Vector3(scale * aspect, scale, 0.0F));
                scale += 0.1F;
                ++steps;
            } while (r.height < target);
        }
        else if (r.height > target)
        {
            float lastHeight = r.height;
            bool first = true;
            do
            {
                r = PreviewScreenUtil::getObjectBounds(measured);
                if (!first && !(r.height < lastHeight))
                    break;
                first = false;
                lastHeight = r.height;
                const Vector3 local = transform->get_localScale();
                transform->set_localScale(Vector3(local.x - 0.1F * local.x, local.y - 0.1F * local.y, local.z));
            } while (r.height > target);
        }
    }

    void XScaleModifayer::Ctor()
    {
        percentOfScreenWidth = 10.0F;
        Super::Ctor();
    }

    void XScaleModifayer::Awake() { Calculate(); }

    void XScaleModifayer::FixedUpdate()
    {
        if (!onlyAtStart)
            Calculate();
    }

    void XScaleModifayer::Calculate()
    {
        const Rect r = PreviewScreenUtil::getObjectBounds(get_gameObject());
        const float target = percentOfScreenWidth * float(Screen::get_width()) / 100.0F;
        // Nothing measured (no renderer): a ratio to zero width would make the scale infinite.
        if (r.width == 0.0F)
            return;
        if (r.width < target && shrinkOnly)
            return;
        Transform* transform = get_transform();
        transform->set_localScale(transform->get_localScale() * (target / r.width));
    }

    void RegisterScreenScalerClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<ScreenScaler>(image, nameSpace, "ScreenScaler");
        Vu2Rid::RegisterClass<XScaleModifayer>(image, nameSpace, "XScaleModifayer");
    }
}
