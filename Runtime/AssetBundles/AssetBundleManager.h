#pragma once
// The loaded asset bundles: which bundle has a name, which holds a scene, and
// the ordered list of objects to load before assets or a scene, following
// the bundles' dependencies. Load operations register the bundles they make;
// the player's bundle unload unregisters them.
//
// Threads: registering and unregistering on the main thread; the scene path
// and preload collection also on the loading thread. One mutex guards both
// maps, and is held while a collection reads the bundles it found in them.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/vector_map.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Mutex.h"

class AssetBundle;

class AssetBundleManager
{
public:
    // One object to preload.
    struct PreloadData
    {
        int instanceID;
        SerializedObjectIdentifier address;
        int sortKey;  // -1 for a script asset (class 115), else 0
    };

    // Sets the bundle's name entry (overwriting another bundle's) and adds its
    // scenes; a scene held by another bundle already stays with that one
    // (warning "Level '%s' is already registered with another AssetBundle").
    void RegisterAssetBundle(AssetBundle* bundle);
    // Removes the name and scene entries that point to this bundle.
    void UnloadAssetBundle(AssetBundle* bundle);

    // The registered bundle of that name; null when none.
    AssetBundle* FindAssetBundle(const char* name) const;
    // The path the scene's serialized file is mounted under
    // ("archive:/<prefix>BuildPlayer-<scene>"); empty when no loaded bundle holds it.
    std::string GetAssetBundleScenePath(const std::string& sceneName) const;
    // Replaces the IDs by the sorted IDs to load: scripts first, then by file
    // index and local ID. With bundle names, the preload slices of the IDs'
    // entries in those bundles and, recursively, in their dependencies are
    // added. scriptsOnly keeps the script assets alone. An empty list stays.
    void CollectPreloadData(const std::vector<ConstantString>& bundleNames, dynamic_array<int>& instanceIDs, bool scriptsOnly);

    static void SortPreloadDataArray(dynamic_array<PreloadData>& records);

private:
    struct NameLess
    {
        bool operator()(const ConstantString& a, const ConstantString& b) const;
    };

    void CollectPreloadDataRecursively(const std::vector<ConstantString>& bundleNames, const dynamic_array<int>& instanceIDs,
                                       std::set<int>& visited) const;
    AssetBundle* FindAssetBundleLocked(const char* name) const;
    static void AddPreloadData(int instanceID, dynamic_array<PreloadData>& records, bool scriptsOnly);

    mutable Mutex m_Mutex;
    vector_map<ConstantString, AssetBundle*, NameLess> m_NameMap;
    std::map<std::string, AssetBundle*> m_SceneMap;
};

AssetBundleManager& GetAssetBundleManager();
