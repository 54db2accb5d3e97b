#include "Runtime/BaseClasses/EventManager.h"

#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<EventManager> s_EventManagerInstance(kMemManager, 16);
}

EventManager& GetEventManager()
{
    return *s_EventManagerInstance;
}

EventManager::EventManager()
    : m_EventPool(false, "EventManager", (int)sizeof(EventEntry), 4096, kMemPoolAlloc, 16)
{
}

EventEntry* EventManager::AddEvent(EventCallback callback, void* userData, EventEntry* head)
{
    EventEntry* entry = static_cast<EventEntry*>(m_EventPool.Allocate());
    if (entry == nullptr)
        return head;  // the pool has logged; the list stays as it was
    entry->userData = userData;
    entry->next = head;
    entry->callback = callback;
    return entry;
}

EventEntry* EventManager::RemoveEvent(EventEntry* head, EventCallback callback, void* userData)
{
    EventEntry* previous = nullptr;
    for (EventEntry* entry = head; entry != nullptr; previous = entry, entry = entry->next)
    {
        if (entry->callback != callback || entry->userData != userData)
            continue;
        EventEntry* next = entry->next;
        m_EventPool.Deallocate(entry);
        if (previous == nullptr)
            return next;
        previous->next = next;
        return head;
    }
    return head;
}

void EventManager::RemoveEvent(EventEntry* head)
{
    while (head != nullptr)
    {
        EventEntry* next = head->next;
        m_EventPool.Deallocate(head);
        head = next;
    }
}

bool EventManager::HasEvent(const EventEntry* head, EventCallback callback, void* userData) const
{
    for (const EventEntry* entry = head; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void EventManager::InvokeEvent(EventEntry* head, void* sender, int eventCode)
{
    EventEntry* entry = head;
    while (entry != nullptr)
    {
        EventEntry* next = entry->next;
        entry->callback(entry->userData, sender, eventCode);
        entry = next;
    }
}
