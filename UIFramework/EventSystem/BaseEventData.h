#pragma once
// ZuvevEngine.EventSystems.AbstractEventData and BaseEventData: the root of
// the event data classes. A handler that consumes an event calls Use; the
// module calls Reset before each reuse, which clears only the used flag.

#include "EngineScriptingAPI/Objects/GameObject.h"

namespace ZuvevEngine::EventSystems
{
    class BaseInputModule;
    class EventSystem;

    class AbstractEventData : public System::Object
    {
        VU2RID_CLASS(AbstractEventData, System::Object)
    public:
        bool m_Used;

        virtual void Reset() { m_Used = false; }
        virtual void Use() { m_Used = true; }
        virtual bool get_used() { return m_Used; }
    };

    class BaseEventData : public AbstractEventData
    {
        VU2RID_CLASS(BaseEventData, AbstractEventData)
    public:
        ObjectRef<EventSystem> m_OwnerSystem;

        void Ctor(EventSystem* eventSystem);
        // The owner's; raise NullReferenceException when it is gone.
        BaseInputModule* get_currentInputModule();
        GameObject* get_selectedObject();
        // The owner's SetSelectedGameObject with this data.
        void set_selectedObject(GameObject* value);
    };
}
