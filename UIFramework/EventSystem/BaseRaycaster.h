#pragma once
// ZuvevEngine.EventSystems.BaseRaycaster: finds what a pointer hits in one
// kind of content and appends the hits to the event system's result list.
// A raycaster is registered with RaycasterManager while it is enabled. The
// physics raycasters are PhysicsRaycaster.h.

#include <climits>
#include <cstdint>

#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/EventSystem/RaycastResult.h"
#include "UIFramework/EventSystem/UIBehaviour.h"

namespace ZuvevEngine
{
    class Camera;
}

namespace ZuvevEngine::EventSystems
{
    class BaseRaycaster : public UIBehaviour
    {
        VU2RID_CLASS(BaseRaycaster, UIBehaviour)
    public:
        virtual void Raycast(PointerEventData* eventData, System::Collections::Generic::List<RaycastResult>* resultAppendList) = 0;
        virtual Camera* get_eventCamera() = 0;
        virtual int32_t get_priority() { return 0; }
        // Consulted only between hits of different raycasters whose cameras
        // do not decide; the smallest integer ranks below every raycaster
        // that reports one.
        virtual int32_t get_sortOrderPriority() { return INT32_MIN; }
        virtual int32_t get_renderOrderPriority() { return INT32_MIN; }

        // Registers with RaycasterManager while enabled.
        void OnEnable() override;
        void OnDisable() override;
        // The labelled game object, event camera and both priorities.
        System::String* ToString() override;
    };

    // Registers the raycaster classes (this folder's raycasters and RaycasterManager).
    void RegisterRaycasterClasses(Vu2RidImage* image, const char* nameSpace);
}
