#pragma once
// The object (class 142) that describes what a loaded asset bundle offers:
// its assets by path and bare name, the objects to load before each of them
// (slices of one preload table), its scenes, its own name and the names of
// the bundles it depends on; and, not serialized, the archive and folder the
// bundle was loaded from. Registering, unloading and loading assets out of a
// bundle belong to the manager (AssetBundleManager.h).
//
// Threads: loaded like any asset; the lookups on the main thread, except
// GetPreloadData, which the loading thread also calls while the manager's
// lock keeps the bundle registered.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class ArchiveStorageReader;

class AssetBundle : public NamedObject
{
public:
    // One offered asset and its slice of the preload table.
    struct AssetInfo
    {
        int32_t preloadIndex = 0;
        int32_t preloadSize = 0;
        PPtr<Object> asset;

        DECLARE_SERIALIZE(AssetInfo)
    };
    typedef std::multimap<ZuvevStr, AssetInfo> AssetMap;
    typedef std::pair<AssetMap::const_iterator, AssetMap::const_iterator> range;

    AssetBundle(MemLabelIdentifier label, ObjectCreationMode mode);
    // Frees the fields only: the reader and the folder are the unload's to release.
    ~AssetBundle() override;

    // The entries of a path or name: a path with '/' must equal a whole key;
    // a name with an extension matches a key's last component; a bare name
    // goes through the name index. Case and '\' separators do not matter.
    range GetPathRange(const std::string& path) const;
    range GetAll() const { return range(m_Container.begin(), m_Container.end()); }
    // Appends the preload slice of every entry whose asset is the instance
    // ID; false (output untouched) when no entry is. Slices that lie outside
    // the table are skipped.
    bool GetPreloadData(int instanceID, dynamic_array<int>& output) const;
    // The entry's slice of the preload table as instance IDs; a slice outside
    // the table gives nothing.
    void GetPreloadSlice(const AssetInfo& info, dynamic_array<int>& output) const;
    void BuildNameContainerFromPathContainer();

    // Dependency tracking never treats a bundle as garbage.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    // Run-time links to where the bundle came from (not serialized). The
    // reader is owned from the load's hand-over until the unload releases it.
    ArchiveStorageReader* GetArchiveReader() const { return m_ArchiveReader; }
    void SetArchiveReader(ArchiveStorageReader* reader) { m_ArchiveReader = reader; }
    const std::string& GetFolderPath() const { return m_FolderPath; }
    bool IsFolderCached() const { return m_FolderIsCached; }
    void SetFolder(const std::string& path, bool cached)
    {
        m_FolderPath = path;
        m_FolderIsCached = cached;
    }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 142; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Serialized. Non-zero when the bundle was built for this runtime.
    uint32_t m_RuntimeCompatibility;
    AssetInfo m_MainAsset;
    dynamic_array<PPtr<Object> > m_PreloadTable{ kMemDynamicArray };
    // Lower-case '/'-separated asset path to asset; a path may repeat.
    AssetMap m_Container;
    ConstantString m_AssetBundleName;
    std::vector<ConstantString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle;

private:
    template<class TransferFunction>
    void TransferOldLayouts(TransferFunction& transfer);

    // Last path component without extension -> entry, rebuilt after every transfer.
    AssetMap m_NameContainer;
    ArchiveStorageReader* m_ArchiveReader;
    std::string m_FolderPath;
    bool m_FolderIsCached;
};

template<class TransferFunction>
void AssetBundle::AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

template<class TransferFunction>
void AssetBundle::TransferOldLayouts(TransferFunction& transfer)
{
    // Missing fields read as incompatible.
    m_RuntimeCompatibility = 0;
    if (transfer.IsOldVersion(1))
    {
        std::multimap<ZuvevStr, PPtr<Object> > container;
        transfer.Transfer(container, "m_Container");
        PPtr<Object> mainAsset;
        transfer.Transfer(mainAsset, "m_MainAsset");
        m_Container.clear();
        for (const auto& entry : container)
        {
            AssetInfo info;
            info.asset = entry.second;
            m_Container.insert(AssetMap::value_type(entry.first, info));
        }
        m_MainAsset = AssetInfo();
        m_MainAsset.asset = mainAsset;
        return;
    }
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    if (!transfer.IsOldVersion(2))
        transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    std::string name(m_AssetBundleName.c_str());
    transfer.Transfer(name, "m_AssetBundleName");
    m_AssetBundleName.assign(name.c_str(), GetMemoryLabel());
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
}

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(3);
    if (transfer.IsSafeBinaryRead())
        TransferOldLayouts(transfer);
    else if (transfer.IsRemapPPtrTransfer())
    {
        // Only these fields hold references.
        transfer.Transfer(m_PreloadTable, "m_PreloadTable");
        transfer.Transfer(m_Container, "m_Container");
        transfer.Transfer(m_MainAsset, "m_MainAsset");
    }
    else
    {
        transfer.Transfer(m_PreloadTable, "m_PreloadTable");
        transfer.Transfer(m_Container, "m_Container");
        transfer.Transfer(m_MainAsset, "m_MainAsset");
        transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
        transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
        transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
        transfer.Align();
    }
    BuildNameContainerFromPathContainer();
}

void RegisterClass_AssetBundle();
