#pragma once
// Object event lists: singly linked (callback, user data) entries that other
// systems attach to an object to hear when it becomes visible (code 0) or
// invisible (1), is destroyed (2, the list is freed right after) or loses its
// animation binding (3). Every entry comes from one global pool.
//
// Threads: main thread only; nothing locks. Deletion on another thread runs
// under the object-creation lock.

#include "Runtime/Utilities/MemoryPool.h"

typedef void (*EventCallback)(void* userData, void* sender, int eventCode);

struct EventEntry
{
    void* userData;
    EventEntry* next;
    EventCallback callback;
};

enum ObjectEventCode
{
    kBecameVisible = 0,
    kBecameInvisible = 1,
    kWillDestroyEvent = 2,
    kAnimatorClearEvent = 3,
};

class EventManager
{
public:
    EventManager();

    // Prepends an entry and returns the new head; the same pair may be added twice.
    EventEntry* AddEvent(EventCallback callback, void* userData, EventEntry* head);
    // Frees the first entry from the head matching both; returns the new head
    // (unchanged when nothing matches).
    EventEntry* RemoveEvent(EventEntry* head, EventCallback callback, void* userData);
    // Frees every entry of the list.
    void RemoveEvent(EventEntry* head);
    bool HasEvent(const EventEntry* head, EventCallback callback, void* userData) const;
    // Calls every entry in list order (most recently added first). The next
    // entry is read before each call, so a callback may remove its own entry.
    void InvokeEvent(EventEntry* head, void* sender, int eventCode);

private:
    MemoryPool m_EventPool;
};

// The global pool; exists between runtime start-up and shutdown.
EventManager& GetEventManager();
