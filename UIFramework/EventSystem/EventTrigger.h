#pragma once
// ZuvevEngine.EventSystems.EventTrigger: receives every UI event (it
// implements all seventeen handler interfaces) and invokes the callbacks of
// its entries whose type is that event's, in list order; stored entries name
// their calls in the scene. The list is made on first use. A listener's
// exception leaves the later entries uncalled for that event and reaches the
// dispatch, which logs it. A listener may remove entries: the walk ends at
// the list's current end. Main thread.

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "UIFramework/EventSystem/AxisEventData.h"
#include "UIFramework/EventSystem/PointerEventData.h"

namespace ZuvevEngine::EventSystems
{
    // The event an entry answers, one per handler interface.
    enum class EventTriggerType : int32_t
    {
        PointerEnter = 0,
        PointerExit = 1,
        PointerDown = 2,
        PointerUp = 3,
        PointerClick = 4,
        Drag = 5,
        Drop = 6,
        Scroll = 7,
        UpdateSelected = 8,
        Select = 9,
        Deselect = 10,
        Move = 11,
        InitializePotentialDrag = 12,
        BeginDrag = 13,
        EndDrag = 14,
        Submit = 15,
        Cancel = 16,
    };

    class EventTrigger : public MonoBehaviour
    {
        VU2RID_CLASS(EventTrigger, MonoBehaviour)
    public:
        // The callbacks of an entry: they take the event's data.
        class TriggerEvent : public Events::ZuvevEvent<BaseEventData*>
        {
            VU2RID_CLASS(TriggerEvent, Events::ZuvevEvent<BaseEventData*>)
        };

        class Entry : public System::Object
        {
            VU2RID_CLASS(Entry, System::Object)
        public:
            EventTriggerType eventType;
            TriggerEvent* callback;

            // A pointer click with no callbacks.
            void Ctor();
        };

        typedef System::Collections::Generic::List<Entry*> EntryList;

        EntryList* m_Delegates;

        // Made empty on first read.
        EntryList* get_triggers();
        void set_triggers(EntryList* value) { m_Delegates = value; }
        // The obsolete name of triggers.
        EntryList* get_delegates() { return get_triggers(); }
        void set_delegates(EntryList* value) { set_triggers(value); }

        virtual void OnPointerEnter(PointerEventData* eventData) { Execute(EventTriggerType::PointerEnter, eventData); }
        virtual void OnPointerExit(PointerEventData* eventData) { Execute(EventTriggerType::PointerExit, eventData); }
        virtual void OnDrag(PointerEventData* eventData) { Execute(EventTriggerType::Drag, eventData); }
        virtual void OnDrop(PointerEventData* eventData) { Execute(EventTriggerType::Drop, eventData); }
        virtual void OnPointerDown(PointerEventData* eventData) { Execute(EventTriggerType::PointerDown, eventData); }
        virtual void OnPointerUp(PointerEventData* eventData) { Execute(EventTriggerType::PointerUp, eventData); }
        virtual void OnPointerClick(PointerEventData* eventData) { Execute(EventTriggerType::PointerClick, eventData); }
        virtual void OnSelect(BaseEventData* eventData) { Execute(EventTriggerType::Select, eventData); }
        virtual void OnDeselect(BaseEventData* eventData) { Execute(EventTriggerType::Deselect, eventData); }
        virtual void OnScroll(PointerEventData* eventData) { Execute(EventTriggerType::Scroll, eventData); }
        virtual void OnMove(AxisEventData* eventData) { Execute(EventTriggerType::Move, eventData); }
        virtual void OnUpdateSelected(BaseEventData* eventData) { Execute(EventTriggerType::UpdateSelected, eventData); }
        virtual void OnInitializePotentialDrag(PointerEventData* eventData) { Execute(EventTriggerType::InitializePotentialDrag, eventData); }
        virtual void OnBeginDrag(PointerEventData* eventData) { Execute(EventTriggerType::BeginDrag, eventData); }
        virtual void OnEndDrag(PointerEventData* eventData) { Execute(EventTriggerType::EndDrag, eventData); }
        virtual void OnSubmit(BaseEventData* eventData) { Execute(EventTriggerType::Submit, eventData); }
        virtual void OnCancel(BaseEventData* eventData) { Execute(EventTriggerType::Cancel, eventData); }

    private:
        void Execute(EventTriggerType id, BaseEventData* eventData);
    };

    void RegisterEventTrigger(Vu2RidImage* image, const char* nameSpace);
}
