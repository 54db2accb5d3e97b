#pragma once
// Test-only (header only): the resource manager's stored layout with its
// references held as instance IDs, and the in-memory pass that reads it into
// a manager, so that tests fill the table without a file.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"

struct ResourceManagerData
{
    ResourceManager::Container container;
    std::vector<ResourceManager::Dependency> dependentAssets;
    static const char* GetTypeString() { return "ResourceManager"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(container, "m_Container");
        transfer.Transfer(dependentAssets, "m_DependentAssets");
    }
};

// True when the manager read exactly what was written.
inline bool ReadResourceManagerData(ResourceManager& manager, ResourceManagerData& data) { return ReadStoredLayoutInto(manager, data); }
