#pragma once
// Pins world objects to the screen: ScreenPlacement places its object by one
// of nine anchors (edges, corners, centre) with its renderer's edge at the
// screen's edge plus an offset; ScreenPlacementExtension offers the bare
// placement as free functions. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"

namespace Game
{
    // Anchors: 0 top left, 1 top centre, 2 top right, 3 middle left, 4 centre,
    // 5 middle right, 6 bottom left, 7 bottom centre, 8 bottom right.
    class ScreenPlacement : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ScreenPlacement, ZuvevEngine::MonoBehaviour)
    public:
        int32_t anchor;
        float offsetX;
        float offsetY;
        // The offsets are percentages of the screen's size (in whole hundredths).
        bool percent;
        bool onlyAtStart;
        // Whose renderer is measured; the object itself when none.
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> reference;
        // The offsets of the last placement, the renderer's half size included.
        ZuvevEngine::Vector2 computedOffset;

        void Ctor();
        void Start();
        void FixedUpdate();
        void placementCalculation();
    };

    class ScreenPlacementExtension : public System::Object
    {
        VU2RID_CLASS(ScreenPlacementExtension, System::Object)
    public:
        // The camera defaults to the main one, the offsets to 0.
        static void ScreenPlacement(ZuvevEngine::Component* component, int32_t anchor);
        static void ScreenPlacement(ZuvevEngine::Component* component, int32_t anchor, ZuvevEngine::Camera* camera);
        static void ScreenPlacement(ZuvevEngine::Component* component, int32_t anchor, float offsetX, float offsetY);
        static void ScreenPlacement(ZuvevEngine::Component* component, int32_t anchor, ZuvevEngine::Camera* camera, float offsetX, float offsetY);
        static void ScreenPlacement(ZuvevEngine::GameObject* gameObject, int32_t anchor);
        static void ScreenPlacement(ZuvevEngine::GameObject* gameObject, int32_t anchor, ZuvevEngine::Camera* camera);
        static void ScreenPlacement(ZuvevEngine::GameObject* gameObject, int32_t anchor, float offsetX, float offsetY);
        static void ScreenPlacement(ZuvevEngine::GameObject* gameObject, int32_t anchor, ZuvevEngine::Camera* camera, float offsetX,
                                    float offsetY);
        // Moves the object to the camera's world point of the anchor's screen
        // point (u, v inwards from the anchor's edges; centre lines at the
        // screen's integer half), at the object's depth in front of the camera.
        // Any other anchor puts it at the world origin.
        static void DoScreenPlacement(ZuvevEngine::Transform* transform, int32_t anchor, ZuvevEngine::Camera* camera, float u, float v);
    };

    void RegisterScreenPlacementClasses(Vu2RidImage* image, const char* nameSpace);
}
