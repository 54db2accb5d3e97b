#pragma once
// PhysicsRaycaster: what a pointer hits among the 3D colliders seen through
// a camera (the one on its game object, else the main camera), nearest
// first. Physics2DRaycaster: the same for the 2D colliders, in the order the
// 2D query answers, each hit carrying the sorting layer and order of a sprite
// renderer on the hit object. Both need a Camera beside them; without any
// camera they append nothing.
//
// Threads: main thread.

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/LayerMask.h"
#include "UIFramework/EventSystem/BaseRaycaster.h"

namespace ZuvevEngine::EventSystems
{
    class PhysicsRaycaster : public BaseRaycaster
    {
        VU2RID_CLASS(PhysicsRaycaster, BaseRaycaster)
    public:
        static constexpr int32_t kNoCameraDepth = 0xFFFFFF;

        void Ctor();

        Camera* get_eventCamera() override;
        // The event camera's depth truncated toward zero (saturated, NaN 0);
        // 0xFFFFFF without a camera.
        int32_t get_depth();
        // The event camera's culling mask AND eventMask; -1 without a camera.
        int32_t get_finalEventMask();
        LayerMask get_eventMask() { return m_EventMask; }
        void set_eventMask(LayerMask value) { m_EventMask = value; }

        void Raycast(PointerEventData* eventData, System::Collections::Generic::List<RaycastResult>* resultAppendList) override;

    protected:
        ObjectRef<Camera> m_EventCamera;
        LayerMask m_EventMask;

        // The camera's ray through the pointer and the camera's clip range;
        // false without an event camera.
        bool ComputeRay(PointerEventData* eventData, Ray& ray, float& distance);
    };

    class Physics2DRaycaster : public PhysicsRaycaster
    {
        VU2RID_CLASS(Physics2DRaycaster, PhysicsRaycaster)
    public:
        void Raycast(PointerEventData* eventData, System::Collections::Generic::List<RaycastResult>* resultAppendList) override;
    };
}
