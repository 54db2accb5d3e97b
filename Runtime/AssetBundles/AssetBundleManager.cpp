#include "Runtime/AssetBundles/AssetBundleManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleUtility.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"

namespace
{
    RuntimeStatic<AssetBundleManager> s_AssetBundleManager(kMemManager, 16, kRuntimeStaticInitializeWithRegistry, "AssetBundle",
                                                           "AssetBundleManager", 1);
}

bool AssetBundleManager::NameLess::operator()(const ConstantString& a, const ConstantString& b) const
{
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

void AssetBundleManager::RegisterAssetBundle(AssetBundle* bundle)
{
    std::vector<std::string> scenes;
    GetAllSceneNamesFromAssetBundle(*bundle, scenes);
    Mutex::AutoLock lock(m_Mutex);
    if (bundle->m_AssetBundleName.c_str()[0] != '\0')
        m_NameMap[bundle->m_AssetBundleName] = bundle;
    for (const std::string& scene : scenes)
    {
        if (!m_SceneMap.emplace(scene, bundle).second)
            WarningString(Format("Level '%s' is already registered with another AssetBundle", scene.c_str()).c_str());
    }
}

void AssetBundleManager::UnloadAssetBundle(AssetBundle* bundle)
{
    std::vector<std::string> scenes;
    GetAllSceneNamesFromAssetBundle(*bundle, scenes);
    Mutex::AutoLock lock(m_Mutex);
    // A newer bundle of the same name may own the entry now: it stays findable.
    auto named = m_NameMap.find(bundle->m_AssetBundleName);
    if (named != m_NameMap.end() && named->second == bundle)
        m_NameMap.erase(named);
    for (const std::string& scene : scenes)
    {
        auto found = m_SceneMap.find(scene);
        if (found != m_SceneMap.end() && found->second == bundle)
            m_SceneMap.erase(found);
    }
}

AssetBundle* AssetBundleManager::FindAssetBundleLocked(const char* name) const
{
    ConstantString key(name, kMemTempAlloc);
    auto found = m_NameMap.find(key);
    return found != m_NameMap.end() ? found->second : nullptr;
}

AssetBundle* AssetBundleManager::FindAssetBundle(const char* name) const
{
    Mutex::AutoLock lock(m_Mutex);
    return FindAssetBundleLocked(name);
}

std::string AssetBundleManager::GetAssetBundleScenePath(const std::string& sceneName) const
{
    Mutex::AutoLock lock(m_Mutex);
    auto found = m_SceneMap.find(sceneName);
    if (found == m_SceneMap.end())
        return std::string();
    const ArchiveStorageReader* reader = found->second->GetArchiveReader();
    if (reader == nullptr || !reader->IsDirectoryKnown() || reader->GetDirectoryInfo().nodes.empty())
        return std::string();
    return AppendPathName(GetAbsoluteAssetBundlePrefix(reader->GetDirectoryInfo().nodes[0].path), "BuildPlayer-" + sceneName);
}

void AssetBundleManager::AddPreloadData(int instanceID, dynamic_array<PreloadData>& records, bool scriptsOnly)
{
    PersistentManager& persistent = GetPersistentManager();
    const bool script = persistent.GetSerializedClassID(instanceID) == kMonoScriptClassID;
    if (scriptsOnly && !script)
        return;
    PreloadData record{ instanceID, SerializedObjectIdentifier(), script ? -1 : 0 };
    persistent.InstanceIDToSerializedObjectIdentifier(instanceID, record.address);
    records.push_back(record);
}

void AssetBundleManager::SortPreloadDataArray(dynamic_array<PreloadData>& records)
{
    std::sort(records.begin(), records.end(), [](const PreloadData& a, const PreloadData& b) {
        if (a.sortKey != b.sortKey)
            return a.sortKey < b.sortKey;
        if (a.address.serializedFileIndex != b.address.serializedFileIndex)
            return a.address.serializedFileIndex < b.address.serializedFileIndex;
        return a.address.localIdentifierInFile < b.address.localIdentifierInFile;
    });
}

void AssetBundleManager::CollectPreloadDataRecursively(const std::vector<ConstantString>& bundleNames, const dynamic_array<int>& instanceIDs,
                                                       std::set<int>& visited) const
{
    // Depth first, as a recursion over the slices would go, but with the
    // pending slices on the heap: a bundle's entries can chain without end
    // (a bundle may list itself as a dependency), and the loading thread's
    // stack is small.
    struct Level
    {
        const std::vector<ConstantString>* names;
        size_t begin;  // its IDs in pending
        size_t next;
        size_t end;
    };
    dynamic_array<int> pending(kMemTempAlloc);
    pending.insert(pending.end(), instanceIDs.begin(), instanceIDs.end());
    std::vector<Level> levels{ Level{ &bundleNames, 0, 0, pending.size() } };
    dynamic_array<int> slice(kMemTempAlloc);
    while (!levels.empty())
    {
        Level& level = levels.back();
        if (level.next == level.end)
        {
            pending.resize_uninitialized(level.begin);
            levels.pop_back();
            continue;
        }
        const int instanceID = pending[level.next++];
        if (!visited.insert(instanceID).second)
            continue;
        for (const ConstantString& name : *level.names)
        {
            const AssetBundle* bundle = FindAssetBundleLocked(name.c_str());
            if (bundle == nullptr)
                continue;
            bundle->GetPreloadData(instanceID, slice);
            if (!slice.empty())
            {
                const size_t begin = pending.size();
                pending.insert(pending.end(), slice.begin(), slice.end());
                levels.push_back(Level{ &bundle->m_Dependencies, begin, begin, pending.size() });
                break;
            }
        }
        slice.clear();
    }
}

void AssetBundleManager::CollectPreloadData(const std::vector<ConstantString>& bundleNames, dynamic_array<int>& instanceIDs, bool scriptsOnly)
{
    if (instanceIDs.empty())
        return;
    dynamic_array<PreloadData> records(kMemTempAlloc);
    if (bundleNames.empty())
    {
        records.reserve(instanceIDs.size());
        for (int instanceID : instanceIDs)
            AddPreloadData(instanceID, records, scriptsOnly);
    }
    else
    {
        std::set<int> visited;
        {
            // The bundles found by name stay registered while their slices are read.
            Mutex::AutoLock lock(m_Mutex);
            CollectPreloadDataRecursively(bundleNames, instanceIDs, visited);
        }
        records.reserve(visited.size());
        for (int instanceID : visited)
            AddPreloadData(instanceID, records, scriptsOnly);
    }
    SortPreloadDataArray(records);
    instanceIDs.clear();
    for (const PreloadData& record : records)
        instanceIDs.push_back(record.instanceID);
}

AssetBundleManager& GetAssetBundleManager()
{
    return *s_AssetBundleManager;
}
