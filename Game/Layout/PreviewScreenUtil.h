#pragma once
// PreviewScreenUtil: screen rectangles of renderers through the main camera,
// and a notification when the screen's size changes. One instance, made on
// demand (instance) on a game object of its own that survives scene loads.
// Screen rectangles are pixels from the top-left corner, y downwards; the
// camera's screen points are from the bottom-left. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace Game
{
    class PreviewScreenUtil : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(PreviewScreenUtil, ZuvevEngine::MonoBehaviour)
    public:
        static constexpr const char* kObjectName = "PreviewScreenUtil";

        int32_t lastScreenWidth;
        int32_t lastScreenHeight;
        // Holds the shared no-op from construction, so raising it never finds it empty.
        System::Action<>* ActionScreenResized;

        void Ctor();
        void Awake();
        // Raises ActionScreenResized once the screen's size differs from the recorded one.
        void FixedUpdate();
        void add_ActionScreenResized(System::Action<>* handler);
        void remove_ActionScreenResized(System::Action<>* handler);

        static PreviewScreenUtil* get_instance();
        // Whether rect holds (point x, screen height - point y): a camera
        // screen point tested against a top-left rectangle.
        static bool isInScreenRect(ZuvevEngine::Rect rect, ZuvevEngine::Vector2 point);
        // The screen rectangle of the object's renderer; (0, 0, 0, 0) without one.
        static ZuvevEngine::Rect getObjectBounds(ZuvevEngine::GameObject* gameObject);
        // The rectangle between the screen points of the bounds' top-left and
        // bottom-right corners, both taken at z = 0.
        static ZuvevEngine::Rect getRendererBounds(ZuvevEngine::Renderer* renderer);

    private:
        static void DoNothing() {}

        static ZuvevEngine::ObjectRef<PreviewScreenUtil> s_Instance;
        static System::Action<>* s_NoOp;
    };

    void RegisterPreviewScreenUtil(Vu2RidImage* image, const char* nameSpace);
}
