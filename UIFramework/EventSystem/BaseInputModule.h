#pragma once
// ZuvevEngine.EventSystems.BaseInputModule: what an input module offers its
// event system. The event system ticks every module each frame, activates
// one and lets it process the frame (EventSystem.h).

#include <cstdint>

#include "UIFramework/EventSystem/AxisEventData.h"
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
        virtual bool IsPointerOverGameObject(int32_t pointerId) { return false; }
        virtual bool ShouldActivateModule() { return get_isActiveAndEnabled(); }
        virtual void DeactivateModule() {}
        virtual void ActivateModule() {}
        virtual void UpdateModule() {}
        virtual bool IsModuleSupported() { return true; }
    };

    // Registers the input module classes (this folder's modules).
    void RegisterInputModuleClasses(Vu2RidImage* image, const char* nameSpace);
}
