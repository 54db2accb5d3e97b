#pragma once
// The project's assets that scripts may load by path (global manager 147,
// manager-context slot 12): a table from lower-case path to object, and for
// each asset the objects it depends on, so that they load first. Read once
// from the global managers file; never changed at run time.
//
// Threads: main thread.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/GameManagers/GameManager.h"

class ResourceManager : public GlobalGameManager
{
public:
    struct Dependency
    {
        PPtr<Object> m_Object;
        std::vector<PPtr<Object> > m_Dependencies;

        static const char* GetTypeString() { return "ResourceManager_Dependency"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_Object, "m_Object");
            transfer.Transfer(m_Dependencies, "m_Dependencies");
        }

        // By the object's instance ID, ascending and signed.
        struct Sorter
        {
            bool operator()(const Dependency& a, const Dependency& b) const
            {
                return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
            }
        };
    };

    // Keys are paths with '/' separators in lower case; one path may name several objects.
    typedef std::multimap<ZuvevStr, PPtr<Object> > Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> range;

    ResourceManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ResourceManager() override;

    // The entries stored under the path lowered in ASCII case (other bytes
    // stay), in container order; empty when none.
    range GetPathRange(const ZuvevStr& path) const;
    // Loads everything the asset depends on: first every script asset (class
    // 115) its dependency graph reaches, then everything. Nothing for an
    // asset without an entry; cycles end.
    void PreloadDependencies(int instanceID);

    // The table keeps no asset alive in the unused-asset collection.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    const Container& GetContainer() const { return m_Container; }
    const std::vector<Dependency>& GetDependentAssets() const { return m_DependentAssets; }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 147; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

private:
    void PreloadDependenciesOf(int instanceID, bool scriptsOnly, std::set<int>& visited);

    std::vector<Dependency> m_DependentAssets;
    Container m_Container;
};

template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    if (transfer.IsReading())
        std::sort(m_DependentAssets.begin(), m_DependentAssets.end(), Dependency::Sorter());
}

// The manager in slot 12.
ResourceManager& GetResourceManager();

void RegisterClass_ResourceManager();
