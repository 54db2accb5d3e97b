#include "Runtime/AssetBundles/UnloadAssetBundle.h"

#include <set>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    // True when path lies strictly below base (one more component at least).
    bool IsStrictlyInside(const std::string& path, std::string base)
    {
        if (base.empty())
            return false;
        if (base.back() != '/')
            base += '/';
        return path.size() > base.size() && path.compare(0, base.size(), base) == 0;
    }
}

bool IsDeletableAssetBundleFolder(const std::string& folder)
{
    for (const std::string& component : FindSeparatedPathComponents(folder.c_str(), folder.size(), '/'))
        if (component == "..")
            return false;
    if (IsStrictlyInside(folder, kMemoryFileSystemMountPoint))
        return true;
    return IsStrictlyInside(folder, GetCachingManagerPath("Temp", false));
}

void UnloadAssetBundle(AssetBundle* bundle, bool unloadAllObjects)
{
    if (bundle == nullptr)
        return;
    GetAssetBundleManager().UnloadAssetBundle(bundle);
    ArchiveStorageReader* reader = bundle->GetArchiveReader();
    if (reader == nullptr)
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    const std::string folder = bundle->GetFolderPath();
    const bool cached = bundle->IsFolderCached();
    PersistentManager& persistent = GetPersistentManager();
    const std::string prefix = reader->GetMountPoint();
    std::vector<std::string> paths;
    for (const ArchiveStorageHeader::Node& node : reader->GetDirectoryInfo().nodes)
    {
        if ((node.flags & ArchiveStorageHeader::kNodeSerializedFile) == 0)
            continue;
        const std::string path = AppendPathName("archive:/" + prefix, node.path);
        paths.push_back(path);
        if (unloadAllObjects)
        {
            std::set<int> loaded;
            persistent.GetLoadedInstanceIDsAtPath(path, &loaded);
            LockObjectCreation();
            for (int instanceID : loaded)
                if (instanceID != bundle->GetInstanceID())
                    UnloadObject(Object::IDToPointer(instanceID));
            UnlockObjectCreation();
        }
        persistent.RemoveObjectsFromPath(path);
    }
    bundle->SetArchiveReader(nullptr);
    UnloadObject(bundle);
    UnloadAssetBundleFileStreams(paths);
    GetAssetBundleFileSystem().RemoveArchive(reader);
    reader->Release(kMemFile);
    if (folder.empty())
        return;
    if (cached)
        GetCachingManager().DidUnloadAssetBundle(folder);
    else if (IsDeletableAssetBundleFolder(folder))
        DeleteFileOrDirectory(folder);
}
