#pragma once
// The one place that knows which serialized file every persistent object comes
// from: a table of file paths (each path gets a file index), the serialized
// file of each path opened on first use, the mapping of every object address
// (file index, local ID) to an instance ID and back, and the reads that turn
// file entries into live objects.
//
// A read has two halves: producing the object and reading its data (the main
// thread for an on-demand read, the loading thread for background loads), and
// integrating it (registering its instance ID, then AwakeFromLoad), which
// always happens on the main thread. Between the halves the object waits in
// the activation queue, invisible to ordinary lookups.
//
// Threads and locks: m_Mutex (main lock) guards the path table, the streams,
// the name-space maps and the remapper; m_IntegrationMutex guards the
// activation queue. Lock order: m_Mutex, then m_IntegrationMutex, then the
// object-creation lock. Operations named ...Internal expect the caller to
// hold m_Mutex. The loading thread may hold m_Mutex for a whole batch (Lock).
// While a thread reads an object's data it is marked as holding m_Mutex, so
// the shells that read asks for take only the integration and creation locks.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sparsehash/dense_hash_map>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PersistentManagerSeam.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Containers/vector_map.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Mutex.h"

class AwakeFromLoadQueue;

// A global object address: the file's index in the path table and the object's local ID.
struct SerializedObjectIdentifier
{
    SerializedObjectIdentifier() = default;
    SerializedObjectIdentifier(int32_t fileIndex, int64_t localID) : serializedFileIndex(fileIndex), localIdentifierInFile(localID) {}

    int32_t serializedFileIndex = -1;
    int64_t localIdentifierInFile = 0;

    friend bool operator<(const SerializedObjectIdentifier& a, const SerializedObjectIdentifier& b)
    {
        if (a.serializedFileIndex != b.serializedFileIndex)
            return a.serializedFileIndex < b.serializedFileIndex;
        return a.localIdentifierInFile < b.localIdentifierInFile;
    }
    friend bool operator==(const SerializedObjectIdentifier& a, const SerializedObjectIdentifier& b)
    {
        return a.serializedFileIndex == b.serializedFileIndex && a.localIdentifierInFile == b.localIdentifierInFile;
    }
};

// One record per file index. A new record is all zero.
struct StreamNameSpace
{
    SerializedFile* stream = nullptr;                   // one reference owned; null while closed
    int64_t highestID = 0;                              // highest local ID seen in the file
    dynamic_array<int64_t>* destroyedObjects = nullptr; // local IDs destroyed from the file; null when none
    int loadError = 0;                                  // last InitializeRead result: 0, 1 too new, -1 failure
};

// Hashes of the manager's own maps. A file's objects get consecutive local
// IDs and consecutive instance IDs, and a load walks them in that order: the
// low six bits of a key stay as they are, so neighbours share cache lines,
// and every higher bit is mixed, so other numberings spread as well.
inline size_t HashKeepingNeighbours(uint64_t key, uint64_t salt)
{
    uint64_t h = (key >> 6) ^ (salt * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return (size_t)((h << 6) | (key & 63));
}

struct LoadedInstanceIDHash
{
    size_t operator()(int instanceID) const { return HashKeepingNeighbours((uint64_t)(uint32_t)instanceID, 0); }
};

// The two maps between addresses and instance IDs, and one contiguous range
// of IDs reserved for a file read as a scene: while the range is active, the
// IDs of that file are computed from local IDs and never stored.
class Remapper
{
public:
    // Instance IDs handed out here are positive and even: the first is 2.
    // The highest persistent ID; a scene range or a new address past it is refused.
    enum { kMaxPersistentInstanceID = 0x7FFFFFFE };

    Remapper();

    // False, with (-1, 0), when the ID has no address.
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& out) const;
    // 0 for file index -1, for an address of the scene range's file outside
    // the range, and when the ID space is used up.
    inline int GetOrGenerateMemoryID(const SerializedObjectIdentifier& address);
    // Appends the file's IDs in address order and forgets them.
    void RemoveCompletePathID(int fileIndex, std::vector<int>& removedIDs);
    void Remove(int instanceID);
    // Inserts the IDs of the file's mapped objects that are alive in the instance-ID map.
    void GetAllLoadedObjectsAtPath(int fileIndex, std::set<int>* out) const;

    // Reserves base = highest + 2 .. base + 2 * highestLocalID for the file.
    // False (nothing changes) when the range would pass kMaxPersistentInstanceID.
    bool SetPreallocatedRange(int fileIndex, int64_t highestLocalID);
    void ClearPreallocatedRange();
    int GetPreallocatedIDBase() const { return m_ActivePreallocatedIDBase; }

    int m_HighestMemoryID = 0;

private:
    struct AddressHash
    {
        size_t operator()(const SerializedObjectIdentifier& address) const
        {
            return HashKeepingNeighbours((uint64_t)address.localIdentifierInFile, (uint32_t)address.serializedFileIndex);
        }
    };
    // Hash maps: every reference read looks an address up, and the unloading
    // of a whole file, which needs them by file, is rare.
    typedef google::dense_hash_map<SerializedObjectIdentifier, int, AddressHash, std::equal_to<SerializedObjectIdentifier>,
                                   stl_allocator<std::pair<const SerializedObjectIdentifier, int>, kMemSerialization> > AddressToID;
    typedef google::dense_hash_map<int, SerializedObjectIdentifier, LoadedInstanceIDHash, std::equal_to<int>,
                                   stl_allocator<std::pair<const int, SerializedObjectIdentifier>, kMemSerialization> > IDToAddress;

    // The hash maps hold every address. Most files number their objects
    // 1, 2, 3..., so each file also keeps its IDs in an array indexed by
    // local ID, a cache in front of the address map: 0 there means "ask the
    // map". It covers local IDs up to about twice the file's mapped count,
    // so files with sparse or hashed local IDs use the map alone.
    struct FileIDs
    {
        dynamic_array<int> byLocalID{ kMemSerialization };
        size_t mappedCount = 0;
    };
    int GetOrGenerateMemoryIDUncached(const SerializedObjectIdentifier& address);
    void CacheID(int fileIndex, int64_t localID, int instanceID);
    static bool IsCacheableFileIndex(int fileIndex) { return fileIndex >= 0; }

    AddressToID m_SerializedObjectToInstanceID;
    IDToAddress m_InstanceIDToSerializedObject;
    std::vector<FileIDs> m_FileIDs;  // by file index
    // The last address answered and its ID: a reference read asks for the
    // ID, and an immediate reference then asks for the address back.
    int m_LastID = 0;
    SerializedObjectIdentifier m_LastAddress;
    int m_ActivePreallocatedIDBase = 0;
    int m_ActivePreallocatedIDEnd = 0;
    int m_ActivePreallocatedFileIndex = -1;
};

// Every reference read asks this: the cached IDs of a densely numbered file
// answer inline; the scene range's file never reads the cache.
inline int Remapper::GetOrGenerateMemoryID(const SerializedObjectIdentifier& address)
{
    const int fileIndex = address.serializedFileIndex;
    if (IsCacheableFileIndex(fileIndex) && fileIndex != m_ActivePreallocatedFileIndex && (size_t)fileIndex < m_FileIDs.size())
    {
        const dynamic_array<int>& cached = m_FileIDs[(size_t)fileIndex].byLocalID;
        const uint64_t localID = (uint64_t)address.localIdentifierInFile;
        if (localID < (uint64_t)cached.size() && cached[(size_t)localID] != 0)
        {
            m_LastID = cached[(size_t)localID];
            m_LastAddress = address;
            return m_LastID;
        }
    }
    return GetOrGenerateMemoryIDUncached(address);
}

// Progress of a threaded load, as the load operations report it.
struct LoadProgress
{
    typedef void Callback(Object& object, void* userData);
    struct CallbackData
    {
        Callback* function;
        void* userData;
    };

    explicit LoadProgress(float* inProgress = nullptr, float inMaxProgress = 1.0F);
    // processedItems + 1, at most totalItems; writes the fraction when progress is set.
    void ItemProcessed();
    void InvokeCallbacks(Object& object) const;

    float* progress;
    float maxProgress;
    float totalItems;
    float processedItems;
    dynamic_array<CallbackData> callbacks;
};

// An entry of the activation queue, keyed by instance ID.
struct ThreadedAwakeData
{
    int instanceID = 0;
    const TypeTree* oldType = nullptr;  // the stored tree, when the stored data had one
    Object* object = nullptr;           // owned by the object system
    bool didTypeTreeChange = false;
    bool completed = false;             // read, and AwakeFromLoadThreaded called
    bool loadStarted = false;           // false for a shell that was only preallocated
};

enum UnpersistMode
{
    kDontDestroyFromFile = 0,
    kDestroyFromFile = 1,
};

class PersistentManager : public PersistentManagerInterface
{
public:
    // Becomes the global instance (GetPersistentManager), the object model's
    // persistent manager and the file-reference conversion of every transfer.
    // options is stored and not used; cacheCount blocks per opened file.
    PersistentManager(int options, unsigned cacheCount);
    ~PersistentManager() override;

    // The path table, left to a subclass.
    virtual int InsertFileIdentifierInternal(const FileIdentifier& identifier, bool create) = 0;
    // -1 when the path is new and create is false.
    virtual int InsertPathNameInternal(const std::string& path, bool create) = 0;
    virtual std::string PathIDToPathNameInternal(int fileIndex) = 0;
    virtual FileIdentifier PathIDToFileIdentifierInternal(int fileIndex) = 0;

    // File table and ID mapping (take m_Mutex).
    int GetInstanceIDFromPathAndFileID(const std::string& path, int64_t localID);
    // -1 when the object is not available.
    int GetClassIDFromPathAndFileID(const std::string& path, int64_t localID);
    int GetSerializedClassID(int instanceID);
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& out);
    bool IsObjectAvailable(int instanceID) override;
    // In the file's order, without destroyed IDs; nothing when the file cannot be opened.
    void GetAllFileIDs(const std::string& path, dynamic_array<int64_t>& out);
    void GetAllFileIDsAndClassIDsFromPath(const std::string& path, dynamic_array<int64_t>& ids, dynamic_array<int>& classIDs);
    // Empty unless the last open failed (too new, or any other error).
    std::string GetLoadErrorMessageFromPath(const std::string& path);
    void GetLoadedInstanceIDsAtPath(const std::string& path, std::set<int>* out);
    // False for a path not in the table; else forgets every mapping of the file.
    bool RemoveObjectsFromPath(const std::string& path);
    // mode: UnpersistMode.
    void MakeObjectUnpersistent(int instanceID, int mode) override;
    bool IsStreamLoaded(const std::string& path);
    // A file served from memory, an archive or a cache: filePath is opened for path.
    bool LoadFileStream(const std::string& path, const std::string& filePath, uint32_t flags, uint32_t baseOffset, int64_t fileSize);
    void UnloadStream(const std::string& path, bool cleanupDestroyedObjects);
    // Closes every open file that is neither memory-backed nor has destroyed objects.
    void UnloadNonDirtyStreams();
    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }
    // The open (or now opened) serialized file of a path; null when it cannot
    // be opened. The caller holds Lock while it reads the file.
    SerializedFile* GetSerializedFileInternal(const std::string& path);

    // Takes only the paths' own lock.
    bool HasMemoryOrCachedSerializedFile(const std::string& path);

    // Start-up and main thread, no lock.
    // An empty target removes the remap; an existing remap (any case) keeps its first target.
    void SetPathRemap(const std::string& path, const std::string& target);
    std::string RemapToAbsolutePath(const std::string& path);
    // Raises the ID counter to 10000 when below, then Object::DoneLoadingManagers.
    void DoneLoadingManagers();

    // Reads on the main thread.
    Object* ReadObject(int instanceID, int awakeMode) override;
    bool ReloadFromDisk(Object& object);
    // 0 on success, 1 when the file cannot be opened (or, as a scene, cannot be given IDs).
    int LoadFileCompletely(const std::string& path);
    void IntegrateAllThreadedObjects();
    void LoadAndIntegrateAllPreallocatedObjects();
    // Never waits: time-sliced integration gives up its slice when the loading thread holds the lock.
    bool TryLockIntegrationMutex() { return m_IntegrationMutex.TryLock(); }
    // Called with m_IntegrationMutex held; releases it in every case.
    Object* IntegrateObjectAndUnlockIntegrationMutexInternal(int instanceID);

    // Reads on any thread.
    Object* ReadObjectThreaded(int instanceID);
    Object* PreallocateObjectThreaded(int instanceID) override;
    void LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress& progress);
    // count -1 reads every object of the file, and fileIDs and instanceIDs are
    // ignored; otherwise the listed local IDs are read and, when instanceIDs is
    // not null, it receives their instance IDs. loadScene gives the objects IDs
    // from one range reserved for the file, without file addresses.
    int LoadFileCompletelyThreaded(const std::string& path, int64_t* fileIDs, int* instanceIDs, int count, bool loadScene,
                                   LoadProgress& progress);
    // Sets to 0 every ID already queued or alive.
    void CheckInstanceIDsLoaded(int* instanceIDs, int count);
    void ExtractAwakeFromLoadQueue(AwakeFromLoadQueue& queue);
    void ExtractAwakeFromLoadQueue(const int* instanceIDs, size_t count, AwakeFromLoadQueue& queue);
    // Appends the instance ID of every activation-queue entry, in the order
    // the entries were made; the entries stay queued.
    void GetActivationQueueInstanceIDs(dynamic_array<int>& out);
    Object* GetFromActivationQueue(int instanceID);
    Object* GetPartiallyLoadedObject(int instanceID) override;
    size_t GetActivationQueueSize();

    // The base of the active scene range (0 when none) and the last ID handed
    // out; read them under Lock when a loading thread may be running.
    int GetPreallocatedIDBase() const { return m_Remapper->GetPreallocatedIDBase(); }
    int GetHighestMemoryID() const { return m_Remapper->m_HighestMemoryID; }

    // The read-side and write-side conversions of file references (caller holds m_Mutex).
    void LocalSerializedObjectIdentifierToInstanceIDInternal(const LocalSerializedObjectIdentifier& local, int& out);
    void LocalSerializedObjectIdentifierToInstanceIDInternal(int fileIndex, const LocalSerializedObjectIdentifier& local, int& out);
    void InstanceIDToLocalSerializedObjectIdentifierInternal(int instanceID, LocalSerializedObjectIdentifier& out);

protected:
    void AddStream();

private:
    // The activation queue: its entries in the order they were made, found
    // by ID through an index. A batch comes out in that order (a file's IDs
    // mostly ascending), and a walk touches the entries alone. An erased
    // entry stays as a gap (ID 0) until the queue empties or the gaps
    // outnumber the entries.
    class ActivationQueue
    {
    public:
        static constexpr size_t kNone = SIZE_MAX;

        ActivationQueue();
        size_t Size() const { return m_Index.Size(); }
        // kNone when the ID has no entry.
        size_t FindPosition(int instanceID) const
        {
            const uint32_t* found = m_Index.Find(instanceID);
            return found != nullptr ? *found : kNone;
        }
        // As FindPosition, trying first the position the entry had.
        size_t FindPosition(int instanceID, size_t hint) const
        {
            if (hint < m_Entries.size() && m_Entries[hint].instanceID == instanceID)
                return hint;
            return FindPosition(instanceID);
        }
        // Valid until the next Insert, Erase or Clear.
        ThreadedAwakeData* Find(int instanceID)
        {
            const size_t position = FindPosition(instanceID);
            return position != kNone ? &m_Entries[position] : nullptr;
        }
        ThreadedAwakeData& At(size_t position) { return m_Entries[position]; }
        // The position of a new entry for an ID (not 0) that has none.
        size_t Insert(int instanceID);
        void Erase(int instanceID);
        void Clear();
        // Room for count more entries.
        void Reserve(size_t count);
        // f(entry) for every entry, in the order they were made.
        template<class Function>
        void ForEach(Function function) const
        {
            for (const ThreadedAwakeData& entry : m_Entries)
                if (entry.instanceID != 0)
                    function(entry);
        }

    private:
        // Instance ID to position: open addressing with linear probing in a
        // power-of-two table at most half full. Multiplicative hashing
        // spreads a file's runs of consecutive IDs evenly. ID 0 marks a free slot.
        class PositionIndex
        {
        public:
            PositionIndex() : m_Slots(kMemSerialization) {}
            size_t Size() const { return m_Count; }
            const uint32_t* Find(int instanceID) const
            {
                const size_t slot = FindSlot(instanceID);
                return slot != kNone ? &m_Slots[slot].position : nullptr;
            }
            uint32_t* Find(int instanceID)
            {
                const size_t slot = FindSlot(instanceID);
                return slot != kNone ? &m_Slots[slot].position : nullptr;
            }
            // For an ID (not 0) the index does not hold.
            void Insert(int instanceID, uint32_t position);
            void Erase(int instanceID);
            // Room for count entries in all.
            void Reserve(size_t count);
            void Clear();

        private:
            struct Slot
            {
                int instanceID;
                uint32_t position;
            };
            size_t Home(int instanceID) const { return (size_t)(((uint32_t)instanceID * 2654435769u) >> m_Shift) & m_Mask; }
            size_t FindSlot(int instanceID) const
            {
                if (m_Count == 0 || instanceID == 0)
                    return kNone;
                for (size_t slot = Home(instanceID);; slot = (slot + 1) & m_Mask)
                {
                    if (m_Slots[slot].instanceID == instanceID)
                        return slot;
                    if (m_Slots[slot].instanceID == 0)
                        return kNone;
                }
            }
            void Rehash(size_t capacity);

            dynamic_array<Slot> m_Slots;
            size_t m_Count = 0;
            size_t m_Mask = 0;
            unsigned m_Shift = 31;  // 32 less the table's bits
        };

        PositionIndex m_Index;
        dynamic_array<ThreadedAwakeData> m_Entries;
        size_t m_Gaps = 0;
    };

    StreamNameSpace& GetStreamNameSpaceInternal(int fileIndex);
    SerializedFile* GetSerializedFileInternalIfObjectAvailable(int fileIndex, int64_t localID);
    int GlobalToLocalSerializedFileIndexInternal(const SerializedObjectIdentifier& address);
    void DestroyFromFileInternal(int instanceID);
    void PostLoadStreamNameSpace(StreamNameSpace& record, int fileIndex);
    void CleanupStream(StreamNameSpace& record, bool cleanupDestroyedObjects);
    void ClearNameSpaces(int fileIndex);
    static bool IsDestroyed(const StreamNameSpace& record, int64_t localID);

    // A read of a batch whose entry is still to be marked complete: the batch
    // marks it under the same hold of the integration lock that makes the
    // next entry, then runs its progress callbacks.
    struct PendingCompletion
    {
        Object* object = nullptr;  // null: nothing pending
        size_t position = ActivationQueue::kNone;  // where its entry was
        const TypeTree* oldType = nullptr;
        bool didTypeTreeChange = false;
        bool marked = false;
    };

    // The entry's object (produced now when the ID has no entry); null when
    // it cannot be produced. A pending read is marked complete first.
    // position receives where the entry is.
    Object* CreateThreadActivationQueueEntry(SerializedFile& file, const SerializedObjectIdentifier& address, int instanceID, bool loadStarted,
                                             size_t& position, PendingCompletion* pending = nullptr);
    // The same for an ID the queue does not hold; the caller holds the integration lock.
    Object* InsertActivationQueueEntryInternal(SerializedFile& file, const SerializedObjectIdentifier& address, int instanceID,
                                               bool loadStarted, size_t* position = nullptr);
    Object* ProduceObjectInternal(SerializedFile& file, const SerializedObjectIdentifier& address, int instanceID, ObjectCreationMode mode);
    // Whether the file's object is a script asset (class 115 or derived).
    static bool IsScriptAssetInFile(const SerializedFile& file, int64_t localID);
    // Reorders a file's batch (local IDs and their instance IDs alike) so
    // that its script assets are read first; the rest keep their order.
    static void ReadScriptAssetsFirst(const SerializedFile& file, dynamic_array<int64_t>& localIDs, dynamic_array<int>& ids);
    // Marks the entry complete at once, or leaves that to the batch when pending is given.
    // position: where the entry was made (a hint; the entry is found again
    // when it moved). The file is retained for the read unless the caller
    // holds a reference for its whole batch.
    void ReadIntoEntry(SerializedFile& file, const SerializedObjectIdentifier& address, Object& object, bool isPersistent, size_t position,
                       PendingCompletion* pending = nullptr, bool callerHoldsFile = false);
    // The caller holds the integration lock.
    void PostReadActivationQueueInternal(int instanceID, size_t position, const TypeTree* oldType, bool didTypeTreeChange);
    void MarkPendingInternal(PendingCompletion& pending);
    // Runs the callbacks of a pending read once it is marked and forgets it.
    static void RunPendingCallbacks(PendingCompletion& pending, const LoadProgress& progress);
    // Marks and runs what is still pending at the end of a batch.
    void CompletePending(PendingCompletion& pending, const LoadProgress& progress);
    void LoadRemainingPreallocatedObjectsInternal();

    dynamic_array<StreamNameSpace> m_Streams;
    std::vector<vector_map<int, int> > m_GlobalToLocalNameSpace;
    std::vector<vector_map<int, int> > m_LocalToGlobalNameSpace;
    Remapper* m_Remapper;
    std::vector<std::pair<std::string, std::string> > m_PathRemap;  // sorted without regard to case
    unsigned m_CacheCount;
    int m_Options;
    int m_ActiveReadNameSpace;
    int m_ActiveWriteNameSpace;
    std::set<std::string> m_MemoryOrCachedPaths;
    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_MemoryOrCachedPathsMutex;
    ActivationQueue m_ThreadedObjectActivationQueue;
};

// How the script layer gives a freshly produced behaviour (class 114 or
// derived) its script before the behaviour's fields are read: the script's
// instance ID, and its object when it is loaded or queued and is a script
// asset (class 115), else null. Until the layer installs one, behaviours are
// read without their script.
typedef void BehaviourScriptBindingFunction(Object& behaviour, int scriptInstanceID, Object* script);
void SetBehaviourScriptBindingFunction(BehaviourScriptBindingFunction* function);
// The installed function, or null.
BehaviourScriptBindingFunction* GetBehaviourScriptBindingFunction();

// The global instance, or null.
// Whether a path read from a data file stays confined: relative to the data
// folder or one a mounted handler (an archive) claims, never an absolute path
// of the disk or one that climbs out with "..". The empty path is confined.
bool IsExternalPathConfined(const std::string& path);

PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
