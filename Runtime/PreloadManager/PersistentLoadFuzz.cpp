// libFuzzer targets of loading as the player does it: the fuzzed bytes are
// placed in a fresh data folder, every object of the data file is read
// through the persistent manager on the loading thread (the path table, the
// externals it names, the activation queue and, for inputs whose byte
// count is odd, a scene's ID range), integrated on the main thread and unloaded,
// with the player's classes registered (stand-ins included; a class the
// player registers that the target's link dropped stops it at start). The files it names are
// loaded the same way.
//
// PersistentLoadFuzz: the bytes are the data file. PersistentArchiveLoadFuzz:
// the bytes are an archive mounted over the data folder, and each entry it
// lists is a data file.
//
// A crash, a sanitizer report, a hang (libFuzzer's time-out), a leak
// (LeakSanitizer), an object left in the activation queue after integration,
// or any path opened outside the data folder is a fault.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/PreloadManager/LoadOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/HandlerChain.h"

namespace
{
// Files a load may open: at most this many per input.
const int kMaxFilesPerInput = 8;

std::string gDataFolder;
// The objects alive between inputs (those the runtime made at start).
std::set<int> gBaseline;

bool IsInsideDataFolder(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    if (text.compare(0, gDataFolder.size() + 1, gDataFolder + "/") != 0)
        return false;
    return text.find("/../") == std::string::npos && text.compare(text.size() < 3 ? 0 : text.size() - 3, 3, "/..") != 0;
}

// Answers for every path ahead of the file system's own handlers, and stops
// the process when anything is opened, or even looked for, outside the data folder.
class DataFolderGuard : public HandlerChain
{
public:
    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override
    {
        Check(entry.Path());
        return HandlerChain::Open(entry, permission, behavior);
    }
    bool Exists(FileEntryData& entry) override
    {
        Check(entry.Path());
        return HandlerChain::Exists(entry);
    }

private:
    static void Check(const char* path)
    {
        if (IsInsideDataFolder(path))
            return;
        fprintf(stderr, "PersistentLoadFuzz: '%s' was opened outside the data folder '%s'\n", path, gDataFolder.c_str());
        abort();
    }
};

// Rejected inputs log why; a run of many inputs keeps the console quiet.
bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

// Reads every object of one file on the loading thread, then queues them
// all for waking; a scene load gives them IDs from the file's own range.
class LoadFileOperation : public LoadOperation
{
public:
    LoadFileOperation(const std::string& path, bool loadScene) : m_Path(path), m_LoadScene(loadScene) {}
    void Perform() override
    {
        LoadProgress progress(&m_Progress, 0.9F);
        PersistentManager& manager = GetPersistentManager();
        manager.Lock();
        manager.LoadFileCompletelyThreaded(m_Path, nullptr, nullptr, -1, m_LoadScene, progress);
        ExtractTimeSliceAwakeFromLoadQueue(m_TimeSliceAwakeQueue);
        manager.Unlock();
        m_Progress = 1.0F;
    }

private:
    std::string m_Path;
    bool m_LoadScene;
};

void LoadThroughTheLoadingThread(const std::string& path, bool loadScene)
{
    LoadFileOperation* operation = new LoadFileOperation(path, loadScene);
    GetPreloadManager().AddToQueue(operation);
    // Frames of the player loop, integration once a frame; a load that never
    // ends is libFuzzer's time-out.
    while (!operation->IsDone())
    {
        GetPreloadManager().UpdatePreloading();
        if (!operation->IsDone())
            Thread::Sleep(0.0002);
    }
    operation->Release();
    if (GetPersistentManager().GetActivationQueueSize() != 0)
    {
        fprintf(stderr, "PersistentLoadFuzz: %d objects of '%s' stayed in the activation queue after integration\n",
                (int)GetPersistentManager().GetActivationQueueSize(), path.c_str());
        abort();
    }
}

// The files the path table holds besides those loaded already: the externals
// the loaded files named and the manager let in.
std::vector<std::string> KnownPaths()
{
    std::vector<std::string> paths;
    PersistentManager& manager = GetPersistentManager();
    manager.Lock();
    for (int index = 0; index < 4 * kMaxFilesPerInput; ++index)
    {
        const std::string path = manager.PathIDToPathNameInternal(index);
        if (!path.empty())
            paths.push_back(path);
    }
    manager.Unlock();
    return paths;
}

void LiveObjects(std::set<int>& ids)
{
    dynamic_array<int> alive(kMemTempAlloc);
    Object::FindInstanceIDsOfType(Object::GetClassIDStatic(), alive);
    ids.insert(alive.begin(), alive.end());
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), (std::streamsize)size);
}

// The classes the player registers with their own code whose registration
// this program's link dropped: their seeds would load as unknown classes.
std::string DroppedPlayerClasses()
{
    std::string dropped;
    for (size_t i = 0; i < GetClassTableSize(); ++i)
    {
        const ClassTableRecord& row = GetClassTable()[i];
        if (row.isNative && !IsClassRegistrationLinked(row.classID))
            dropped += " " + std::to_string(row.classID) + " " + row.name;
    }
    return dropped;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    // The player's classes, stand-ins included, so that every seed's class loads.
    RegisterPlayerStandIns();
    InitializeSceneClasses();
    const std::string dropped = DroppedPlayerClasses();
    if (!dropped.empty())
    {
        fprintf(stderr, "PersistentLoadFuzz: the player's classes%s are not linked into the target\n", dropped.c_str());
        abort();
    }
    FileSystem::Start();
    char folder[] = "/tmp/persistent-load-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        abort();
    char* resolved = realpath(folder, nullptr);
    gDataFolder = resolved;
    free(resolved);
    GetFileSystem()->SetCurrentDirectory(gDataFolder.c_str());
    atexit([] { std::filesystem::remove_all(gDataFolder); });
    LiveObjects(gBaseline);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bytes past a file's stated size are not read: an odd size costs the fuzzer one byte.
    const bool loadScene = (size & 1) != 0;

    DataFolderGuard guard;
    guard.PushHandler(GetFileSystem()->RootHandler());
#ifdef PERSISTENT_LOAD_FUZZ_ARCHIVE
    const std::string archivePath = gDataFolder + "/" + kPlayerDataBundleFilename;
    WriteFile(archivePath, data, size);
    ArchiveFileSystem archive(gDataFolder.c_str());
    std::vector<std::string> dataFiles;
    if (archive.MountArchive(archivePath.c_str(), ""))
    {
        guard.PushHandler(&archive);
        // Each entry once; an entry the archive lists twice is found once.
        std::set<std::string> seen;
        FileEntryInfoArray entries(kMemTempAlloc);
        void* context = nullptr;
        archive.Enumerate(gDataFolder.c_str(), entries, true, &context, 0);
        for (const FileEntryInfo& entry : entries)
            // An entry named "../x" is the archive's to serve, not a file of the disk: only
            // the paths the loading itself makes are checked against the folder.
            if (!entry.isFolder && IsInsideDataFolder(entry.path) && seen.insert(entry.path).second && dataFiles.size() < kMaxFilesPerInput)
                dataFiles.push_back(entry.path);
    }
#else
    const std::string dataFile = gDataFolder + "/level0";
    WriteFile(dataFile, data, size);
    const std::vector<std::string> dataFiles = { dataFile };
#endif
    GetFileSystem()->MountHandler(&guard);

    InitializeAsyncReadManager();
    InitPathNamePersistentManager();
    std::set<std::string> loaded;
    for (const std::string& path : dataFiles)
    {
        LoadThroughTheLoadingThread(path, loadScene);
        loaded.insert(path);
    }
    // Then what they name, as far as the table lets them in.
    for (int round = 0; round < kMaxFilesPerInput && (int)loaded.size() < kMaxFilesPerInput; ++round)
    {
        bool more = false;
        for (const std::string& path : KnownPaths())
            if ((int)loaded.size() < kMaxFilesPerInput && loaded.insert(path).second)
            {
                LoadThroughTheLoadingThread(path, false);
                more = true;
            }
        if (!more)
            break;
    }

    // Unload as the player does: the managers in the context, every object
    // the input made, the persistent manager. The loading thread, idle by
    // now, stays for the next input: stopping it costs a poll of 10 ms.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        if (Object* manager = GetManagerPtrFromContext(slot))
            DestroySingleObject(manager);
        SetManagerPtrInContext(slot, nullptr);
    }
    std::set<int> after;
    LiveObjects(after);
    for (int id : after)
        if (gBaseline.count(id) == 0)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
    CleanupPersistentManager();
    GetFileSystem()->UnmountHandler(&guard);
    return 0;
}
