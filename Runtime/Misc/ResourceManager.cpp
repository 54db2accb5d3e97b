#include "Runtime/Misc/ResourceManager.h"

#include <algorithm>

#include "Runtime/Serialize/PersistentManager.h"

namespace
{
    // The class of a dependency: the loaded object's, else the one its file stores.
    int ClassIDOf(int instanceID)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            return object->GetClassID();
        PersistentManager* manager = GetPersistentManagerPtr();
        return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
    }
}

ResourceManager::ResourceManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

ResourceManager::~ResourceManager()
{
}

ResourceManager::range ResourceManager::GetPathRange(const ZuvevStr& path) const
{
    ZuvevStr lower(path);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    }
    return m_Container.equal_range(lower);
}

void ResourceManager::PreloadDependencies(int instanceID)
{
    std::set<int> visited;
    PreloadDependenciesOf(instanceID, true, visited);
    visited.clear();
    PreloadDependenciesOf(instanceID, false, visited);
}

void ResourceManager::PreloadDependenciesOf(int instanceID, bool scriptsOnly, std::set<int>& visited)
{
    // Depth first, each dependency loaded before its own list is visited; an
    // explicit stack, since the chains come from data and may be long.
    struct Frame
    {
        const Dependency* entry;
        size_t next;
    };
    std::vector<Frame> stack;
    auto enter = [&](int id) {
        if (visited.count(id) != 0)
            return;
        Dependency key;
        key.m_Object.SetInstanceID(id);
        std::vector<Dependency>::const_iterator found =
            std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), key, Dependency::Sorter());
        if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != id)
            return;
        visited.insert(id);
        stack.push_back(Frame{&*found, 0});
    };

    enter(instanceID);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.entry->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        const PPtr<Object> dependency = frame.entry->m_Dependencies[frame.next++];
        if (!scriptsOnly || ClassIDOf(dependency.GetInstanceID()) == kMonoScriptClassID)
            (void)static_cast<Object*>(dependency);
        enter(dependency.GetInstanceID());
    }
}

Object* ResourceManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<ResourceManager>(label, mode);
}

void ResourceManager::RegisterClass()
{
    RegisterManagerClass<ResourceManager, GlobalGameManager>("ResourceManager");
}

IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

ResourceManager& GetResourceManager()
{
    return GetManagerFromContextOfType<ResourceManager>(ManagerContext::kResourceManager);
}

void RegisterClass_ResourceManager()
{
    RegisterInitializeClassCallback(ResourceManager::GetClassIDStatic(), &ResourceManager::RegisterClass, nullptr, nullptr,
                                    nullptr);
}
