#include "UIFramework/EventSystem/EventTrigger.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Events/EventRegistration.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/EventSystem/EventInterfaces.h"

namespace ZuvevEngine::EventSystems
{
    void EventTrigger::Entry::Ctor()
    {
        eventType = EventTriggerType::PointerClick;
        callback = Vu2Rid::New<TriggerEvent>();
    }

    EventTrigger::EntryList* EventTrigger::get_triggers()
    {
        if (m_Delegates == nullptr)
            m_Delegates = Vu2Rid::New<EntryList>();
        return m_Delegates;
    }

    void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData)
    {
        EntryList* triggers = get_triggers();
        // The count is read at every step: a listener may remove entries.
        for (int32_t i = 0; i < triggers->get_Count(); ++i)
        {
            Entry* entry = triggers->get_Item(i);
            if (entry == nullptr)
                Vu2Rid::RaiseNullReference();
            if (entry->eventType == id && entry->callback != nullptr)
                entry->callback->Invoke(eventData);
        }
    }

    void RegisterEventTrigger(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<EventTriggerType>(image, nameSpace, "EventTriggerType",
                                               {{"PointerEnter", EventTriggerType::PointerEnter},
                                                {"PointerExit", EventTriggerType::PointerExit},
                                                {"PointerDown", EventTriggerType::PointerDown},
                                                {"PointerUp", EventTriggerType::PointerUp},
                                                {"PointerClick", EventTriggerType::PointerClick},
                                                {"Drag", EventTriggerType::Drag},
                                                {"Drop", EventTriggerType::Drop},
                                                {"Scroll", EventTriggerType::Scroll},
                                                {"UpdateSelected", EventTriggerType::UpdateSelected},
                                                {"Select", EventTriggerType::Select},
                                                {"Deselect", EventTriggerType::Deselect},
                                                {"Move", EventTriggerType::Move},
                                                {"InitializePotentialDrag", EventTriggerType::InitializePotentialDrag},
                                                {"BeginDrag", EventTriggerType::BeginDrag},
                                                {"EndDrag", EventTriggerType::EndDrag},
                                                {"Submit", EventTriggerType::Submit},
                                                {"Cancel", EventTriggerType::Cancel}});
        Events::RegisterTypedEvent<BaseEventData*>();
        Vu2Rid::RegisterClass<EventTrigger::TriggerEvent>(image, nameSpace, "TriggerEvent");
        Vu2Rid::RegisterClass<EventTrigger::Entry>(image, nameSpace, "Entry");
        Vu2Rid::RegisterListOnce<EventTrigger::Entry*>();
        Vu2Rid::RegisterClass<EventTrigger>(image, nameSpace, "EventTrigger");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::EventTrigger::TriggerEvent)
{
    c.NestedIn<ZuvevEngine::EventSystems::EventTrigger>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::EventSystems::EventTrigger::Entry)
{
    VU2RID_FIELD(eventType);
    VU2RID_FIELD(callback);
    VU2RID_CONSTRUCTOR(Ctor);
    c.NestedIn<ZuvevEngine::EventSystems::EventTrigger>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::EventSystems::EventTrigger)
{
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_Delegates), "delegates");
    VU2RID_METHOD(get_triggers);
    VU2RID_METHOD(set_triggers);
    VU2RID_METHOD(get_delegates);
    VU2RID_METHOD(set_delegates);
    VU2RID_VIRTUAL(OnPointerEnter);
    VU2RID_VIRTUAL(OnPointerExit);
    VU2RID_VIRTUAL(OnDrag);
    VU2RID_VIRTUAL(OnDrop);
    VU2RID_VIRTUAL(OnPointerDown);
    VU2RID_VIRTUAL(OnPointerUp);
    VU2RID_VIRTUAL(OnPointerClick);
    VU2RID_VIRTUAL(OnSelect);
    VU2RID_VIRTUAL(OnDeselect);
    VU2RID_VIRTUAL(OnScroll);
    VU2RID_VIRTUAL(OnMove);
    VU2RID_VIRTUAL(OnUpdateSelected);
    VU2RID_VIRTUAL(OnInitializePotentialDrag);
    VU2RID_VIRTUAL(OnBeginDrag);
    VU2RID_VIRTUAL(OnEndDrag);
    VU2RID_VIRTUAL(OnSubmit);
    VU2RID_VIRTUAL(OnCancel);
    VU2RID_PRIVATE_METHOD(Execute);
    ZuvevEngine::EventSystems::ForEachHandlerInterface([&c]<class I>() { c.template Implements<I>(); });
    c.Attribute<ZuvevEngine::AddComponentMenu>("Event/Event Trigger");
}
