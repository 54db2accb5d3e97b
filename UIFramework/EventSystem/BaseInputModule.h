#pragma once
// ZuvevEngine.EventSystems.BaseInputModule: what an input module offers its
// event system. The event system ticks every module each frame, activates
// one and lets it process the frame (EventSystem.h). The base also keeps the
// module's reused event data and result list, classifies move vectors and
// runs the pointer-enter and pointer-exit protocol. A module needs an
// EventSystem on its game object.

#include <cstdint>

#include "UIFramework/EventSystem/AxisEventData.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/EventSystem/RaycastResult.h"
#include "UIFramework/EventSystem/UIBehaviour.h"

namespace ZuvevEngine::EventSystems
{
    class EventSystem;

    class BaseInputModule : public UIBehaviour
    {
        VU2RID_CLASS(BaseInputModule, UIBehaviour)
    public:
        System::Collections::Generic::List<RaycastResult>* m_RaycastResults;
        AxisEventData* m_AxisData;
        ObjectRef<EventSystem> m_EventSystem;
        BaseEventData* m_BaseData;

        void Ctor();
        EventSystem* get_eventSystem() { return m_EventSystem.Get(); }

        // Finds the event system of its game object and has it refresh its modules.
        void OnEnable() override;
        void OnDisable() override;

        virtual void Process() = 0;
        virtual AxisEventData* GetAxisEventData(float x, float y, float moveDeadZone);
        virtual BaseEventData* GetBaseEventData();
        virtual bool IsPointerOverGameObject(int32_t) { return false; }
        virtual bool ShouldActivateModule() { return get_isActiveAndEnabled(); }
        virtual void DeactivateModule() {}
        virtual void ActivateModule() {}
        virtual void UpdateModule() {}
        virtual bool IsModuleSupported() { return true; }

        // The first result with a game object, else a zeroed record.
        static RaycastResult FindFirstRaycast(System::Collections::Generic::List<RaycastResult>* candidates);
        // The three-argument form with dead zone 0.6.
        static MoveDirection DetermineMoveDirection(float x, float y);
        // None inside the dead zone; else the larger component's direction,
        // the vertical one when both are equal.
        static MoveDirection DetermineMoveDirection(float x, float y, float deadZone);
        // The nearest common ancestor-or-self, or null.
        static GameObject* FindCommonRoot(GameObject* g1, GameObject* g2);

    protected:
        // Pointer-exit to the objects the pointer left and pointer-enter to
        // those it reached, below their common root (each a plain Execute);
        // a null target exits everything entered.
        void HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget);
    };

    // Registers the input module classes (this folder's modules).
    void RegisterInputModuleClasses(Vu2RidImage* image, const char* nameSpace);
}
