#include "Runtime/Misc/BehaviourManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/Behaviour.h"

namespace
{
    BehaviourManager* s_instanceBehaviourManager = nullptr;
    FixedBehaviourManager* s_instanceFixedBehaviourManager = nullptr;
    LateBehaviourManager* s_instanceLateBehaviourManager = nullptr;
    UpdateManager* s_instanceUpdateManager = nullptr;
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (ListsByOrder::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it)
        ZUVEV_DELETE(it->second, kMemBaseObject);
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    ListsByOrder::iterator it = m_Lists.find(executionOrder);
    if (it == m_Lists.end())
        it = m_Lists.insert(std::make_pair(executionOrder, ZUVEV_NEW(Lists, kMemBaseObject)())).first;
    it->second->pending.push_back(node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (ListsByOrder::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it)
        it->second->active.splice_back(it->second->pending);
}

namespace
{
    // The lists are long and their behaviours scattered in memory, so each
    // call would wait for its behaviour, game object and script object to
    // load. While one behaviour runs, the loads of the following ones start,
    // far enough ahead to arrive in time: the node five places on, the
    // behaviour three places on, and the game object and script object of the
    // next one. The nodes walked on the way were asked for earlier.
    inline void PrefetchUpcoming(BehaviourList& upcoming)
    {
        BehaviourList::iterator it = upcoming.begin();
        const BehaviourList::iterator end = upcoming.end();
        for (int place = 1; it != end; ++place, ++it)
        {
            if (place == 1)
            {
                Behaviour* next = it->GetData();
                if (next == nullptr)
                    return;
                if (const Zuvev::GameObject* gameObject = next->GetGameObjectPtr())
                    gameObject->PrefetchActiveState();
                __builtin_prefetch(next->GetCachedScriptingObject());
            }
            else if (place == 3)
                __builtin_prefetch(it->GetData());
            else if (place == 5)
            {
                __builtin_prefetch(&*it);
                return;
            }
        }
    }
}

template<void (Behaviour::*Slot)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegrateLists();
    // An order first used during the run enters the map, which leaves the
    // iterator of the order being run valid; its lists start pending.
    for (ListsByOrder::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it)
    {
        SafeIterator nodes(it->second->active);
        while (BehaviourListNode* node = nodes.Next())
        {
            PrefetchUpcoming(nodes.Upcoming());
            (node->GetData()->*Slot)();
        }
    }
}

void BehaviourManager::Update() { CommonUpdate<&Behaviour::Update>(); }
void FixedBehaviourManager::Update() { CommonUpdate<&Behaviour::FixedUpdate>(); }
void LateBehaviourManager::Update() { CommonUpdate<&Behaviour::LateUpdate>(); }
void UpdateManager::Update() { CommonUpdate<&Behaviour::Update>(); }

BehaviourManager& GetBehaviourManager() { return *s_instanceBehaviourManager; }
FixedBehaviourManager& GetFixedBehaviourManager() { return *s_instanceFixedBehaviourManager; }
LateBehaviourManager& GetLateBehaviourManager() { return *s_instanceLateBehaviourManager; }
UpdateManager& GetUpdateManager() { return *s_instanceUpdateManager; }

namespace BehaviourManagers
{
    void CreateManagers()
    {
        if (s_instanceBehaviourManager != nullptr)
            return;
        s_instanceBehaviourManager = ZUVEV_NEW(BehaviourManager, kMemBaseObject)();
        s_instanceFixedBehaviourManager = ZUVEV_NEW(FixedBehaviourManager, kMemBaseObject)();
        s_instanceLateBehaviourManager = ZUVEV_NEW(LateBehaviourManager, kMemBaseObject)();
        s_instanceUpdateManager = ZUVEV_NEW(UpdateManager, kMemBaseObject)();
    }

    void DestroyManagers()
    {
        ZUVEV_DELETE(s_instanceBehaviourManager, kMemBaseObject);
        ZUVEV_DELETE(s_instanceFixedBehaviourManager, kMemBaseObject);
        ZUVEV_DELETE(s_instanceLateBehaviourManager, kMemBaseObject);
        ZUVEV_DELETE(s_instanceUpdateManager, kMemBaseObject);
    }
}
