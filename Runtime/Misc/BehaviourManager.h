#pragma once
// The four update lists the player loop runs each frame: behaviours grouped
// by execution order (ascending; within one order, in order of registration).
// A run calls one slot of every registered behaviour and tolerates the calls
// registering and removing behaviours, themselves included: a behaviour
// registered during a run is first called in the next one, and one removed
// before its turn is not called.
//
// Threads: main thread only; nothing locks. A run allocates nothing.

#include <map>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/stl_allocator.h"

class Behaviour;

typedef ListNode<Behaviour> BehaviourListNode;
typedef List<BehaviourListNode> BehaviourList;

// Takes every node out of a list into a private list of its own; Next links
// each node back at the end of the list it came from as it hands it out, so a
// node removed (or moved to another list) before its turn is never handed out.
class SafeIterator
{
public:
    explicit SafeIterator(BehaviourList& list) : m_SourceList(list) { m_Remaining.splice_back(list); }
    // Nodes not handed out go back to the list, in order, at its end.
    ~SafeIterator() { m_SourceList.splice_back(m_Remaining); }
    SafeIterator(const SafeIterator&) = delete;
    SafeIterator& operator=(const SafeIterator&) = delete;

    // The next node, already back in the list; null when none is left.
    BehaviourListNode* Next()
    {
        if (m_Remaining.empty())
            return nullptr;
        BehaviourListNode& node = m_Remaining.front();
        m_SourceList.push_back(node);
        return &node;
    }
    // The nodes Next hands out after this one, in order (they may still
    // leave before then); for looking ahead only.
    BehaviourList& Upcoming() { return m_Remaining; }

private:
    BehaviourList& m_SourceList;
    BehaviourList m_Remaining;
};

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    // Frees every list pair; nodes still linked are not touched.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    virtual void Update() = 0;

    // Appends the node to the pending list of its order, unlinking it from
    // wherever it was; it joins the active list at the start of the next run.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // Unlinks the node from whichever list holds it; nothing when unlinked.
    static void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    // Moves every pending list to the end of its active list, order kept.
    void IntegrateLists();

protected:
    // One run: integrate, then every order ascending, each node's slot once.
    template<void (Behaviour::*Slot)()>
    void CommonUpdate();

private:
    struct Lists
    {
        BehaviourList active;
        BehaviourList pending;
    };
    typedef std::map<int, Lists*, std::less<int>, stl_allocator<std::pair<const int, Lists*>, kMemBaseObject, 16> > ListsByOrder;
    ListsByOrder m_Lists;
};

// Update of scripts that have one.
class BehaviourManager : public BaseBehaviourManager { public: void Update() override; };
// FixedUpdate of scripts and the 2D physics update behaviours.
class FixedBehaviourManager : public BaseBehaviourManager { public: void Update() override; };
// LateUpdate of scripts.
class LateBehaviourManager : public BaseBehaviourManager { public: void Update() override; };
// Update of behaviours run after the queued native script messages.
class UpdateManager : public BaseBehaviourManager { public: void Update() override; };

// Created by Behaviour::InitializeClass, destroyed by Behaviour::CleanupClass.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

namespace BehaviourManagers
{
    void CreateManagers();
    void DestroyManagers();
}
