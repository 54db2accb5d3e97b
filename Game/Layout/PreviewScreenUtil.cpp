#include "Game/Layout/PreviewScreenUtil.h"

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/Bounds.h"
#include "EngineScriptingAPI/Screen.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"

VU2RID_DESCRIBE(Game::PreviewScreenUtil)
{
    VU2RID_PRIVATE_FIELD(lastScreenWidth);
    VU2RID_PRIVATE_FIELD(lastScreenHeight);
    VU2RID_PRIVATE_FIELD(ActionScreenResized);
    VU2RID_STATIC_FIELD(s_Instance);
    VU2RID_STATIC_FIELD(s_NoOp);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(FixedUpdate);
    VU2RID_METHOD(add_ActionScreenResized);
    VU2RID_METHOD(remove_ActionScreenResized);
    VU2RID_METHOD(get_instance);
    VU2RID_METHOD(isInScreenRect);
    VU2RID_METHOD(getObjectBounds);
    VU2RID_METHOD(getRendererBounds);
    VU2RID_PRIVATE_METHOD(DoNothing);
}

namespace Game
{
    using namespace ZuvevEngine;

    ObjectRef<PreviewScreenUtil> PreviewScreenUtil::s_Instance;
    System::Action<>* PreviewScreenUtil::s_NoOp;

    void PreviewScreenUtil::Ctor()
    {
        if (s_NoOp == nullptr)
            s_NoOp = Vu2Rid::NewDelegate<System::Action<>, &PreviewScreenUtil::DoNothing>();
        ActionScreenResized = s_NoOp;
        Super::Ctor();
    }

    void PreviewScreenUtil::Awake()
    {
        lastScreenWidth = Screen::get_width();
        lastScreenHeight = Screen::get_height();
    }

    void PreviewScreenUtil::FixedUpdate()
    {
        const int32_t width = Screen::get_width();
        const int32_t height = Screen::get_height();
        if (width == lastScreenWidth && height == lastScreenHeight)
            return;
        lastScreenWidth = width;
        lastScreenHeight = height;
        // Its own no-op may have been removed by a caller that held it.
        if (ActionScreenResized != nullptr)
            ActionScreenResized->Invoke();
    }

    void PreviewScreenUtil::add_ActionScreenResized(System::Action<>* handler) { ActionScreenResized = Vu2Rid::Combine(ActionScreenResized, handler); }
    void PreviewScreenUtil::remove_ActionScreenResized(System::Action<>* handler) { ActionScreenResized = Vu2Rid::Remove(ActionScreenResized, handler); }

    PreviewScreenUtil* PreviewScreenUtil::get_instance()
    {
        if (!s_Instance)
        {
            GameObject* holder = Vu2Rid::New<GameObject>(Vu2Rid::NewString(kObjectName));
            s_Instance = holder->AddComponent<PreviewScreenUtil>();
            Object::DontDestroyOnLoad(holder);
        }
        return s_Instance.Get();
    }

    bool PreviewScreenUtil::isInScreenRect(Rect rect, Vector2 point)
    {
        return rect.Contains(Vector2(point.x, float(Screen::get_height()) - point.y));
    }

    Rect PreviewScreenUtil::getObjectBounds(GameObject* gameObject)
    {
        ObjectRef<Renderer> renderer = ObjectRef<GameObject>(gameObject)->GetComponent<Renderer>();
        return renderer ? getRendererBounds(renderer.Get()) : Rect(0.0F, 0.0F, 0.0F, 0.0F);
    }

    Rect PreviewScreenUtil::getRendererBounds(Renderer* renderer)
    {
        const Bounds bounds = ObjectRef<Renderer>(renderer)->get_bounds();
        const Vector3 min = bounds.get_min();
        const Vector3 max = bounds.get_max();
        ObjectRef<Camera> camera = Camera::get_main();
        const Vector3 p1 = camera->WorldToScreenPoint(Vector3(min.x, max.y, 0.0F));
        const Vector3 p2 = camera->WorldToScreenPoint(Vector3(max.x, min.y, 0.0F));
        return Rect(p1.x, float(Screen::get_height()) - p1.y, p2.x - p1.x, p1.y - p2.y);
    }

    void RegisterPreviewScreenUtil(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<PreviewScreenUtil>(image, nameSpace, "PreviewScreenUtil");
    }
}
