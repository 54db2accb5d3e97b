#pragma once
// Creates contacts from new broad-phase pairs, filters them, updates them in the
// two narrow-phase passes of a step and destroys them. Owned by the world.

#include "External/Box2D/Collision/b2BroadPhase.h"

class b2Contact;
class b2ContactFilter;
class b2ContactListener;
class b2BlockAllocator;

class b2ContactManager
{
public:
    b2ContactManager();

    // Receives each new unique proxy pair from the broad phase.
    void AddPair(void* proxyUserDataA, void* proxyUserDataB);
    void FindNewContacts();
    // Sends EndContact for a touching contact, unlinks and frees it.
    void Destroy(b2Contact* c);
    // firstPass: only contacts created since the last pass or flagged for filtering.
    void Collide(bool firstPass);

    b2BroadPhase m_broadPhase;
    b2Contact* m_contactList;
    int32 m_contactCount;
    b2ContactFilter* m_contactFilter;
    b2ContactListener* m_contactListener;
    b2BlockAllocator* m_allocator;
};

extern b2ContactFilter b2_defaultFilter;
extern b2ContactListener b2_defaultListener;
