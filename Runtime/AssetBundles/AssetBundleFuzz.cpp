// libFuzzer target of the bundle loading's outside input: an input whose
// first byte is even is a bundle stream, fed in chunks (their size from the
// second byte) through the stream load operation into "mem:/", finished,
// completed and unloaded; an odd first byte makes the rest an item info file
// and a cache info file, read by the disk cache (its index included).
//
// A crash, a sanitizer report, a hang (libFuzzer's time-out) or a leak
// (LeakSanitizer) is a fault, and so is any folder the load leaves in "mem:/".

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/UnloadAssetBundle.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
std::string gRoot;

bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(data), (std::streamsize)size);
}

void LoadStream(const uint8_t* data, size_t size, size_t chunk)
{
    AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation("fuzz");
    for (size_t done = 0; done < size; done += chunk)
        if (!operation->FeedStream(data + done, std::min(chunk, size - done)))
            break;
    operation->FinalizeStream();
    operation->IntegrateMainThread();
    AssetBundle* bundle = dynamic_instanceID_cast_object<AssetBundle>(Object::IDToPointer(operation->GetAssetBundleInstanceID()));
    operation->Release();
    operation->Release();
    if (bundle != nullptr)
        UnloadAssetBundle(bundle, true);
    std::set<std::string> left;
    GetFolderContentsAtPath(kMemoryFileSystemMountPoint, 0, left);
    if (!left.empty())
    {
        fprintf(stderr, "AssetBundleFuzz: '%s' was left in memory\n", left.begin()->c_str());
        abort();
    }
}

void ReadInfoFiles(const uint8_t* data, size_t size)
{
    const std::string shared = gRoot + "/Library/ZuvevCache/Shared";
    const std::string item = shared + "/item@3";
    std::filesystem::create_directories(item);
    WriteFile(item + "/__info", data, size);
    WriteFile(shared + "/__info", data, size);
    int64_t time = 0;
    std::vector<std::string> names;
    CachingManager::ReadInfoFile(item, &time, &names);
    CachingManager::ReadInfoFile(item, &time, nullptr);
    Cache cache;
    cache.ReadCacheIndex("Shared", false);
    cache.AddToCache(item, 1);
    cache.SetMaximumBytes(0);
    cache.FreeSpace(1);
    std::filesystem::remove_all(shared);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    RegisterAllClasses();
    Object::InitializeAllClasses();
    FileSystem::Start();
    GetFileSystem()->MountMemoryFileSystem();
    char folder[] = "/tmp/asset-bundle-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        abort();
    gRoot = folder;
    SetPlatformFoldersRoot(gRoot.c_str());
    atexit([] { std::filesystem::remove_all(gRoot); });
    InitializeAsyncReadManager();
    InitPathNamePersistentManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    if ((data[0] & 1) == 0)
        LoadStream(data + 2, size - 2, (size_t)data[1] * 256 + 1);
    else
        ReadInfoFiles(data + 1, size - 1);
    return 0;
}
