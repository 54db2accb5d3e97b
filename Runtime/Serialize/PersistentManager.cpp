#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>

#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
PersistentManager* gPersistentManager = nullptr;
BehaviourScriptBindingFunction* gBehaviourScriptBinding = nullptr;

enum
{
    kBehaviourClassID = 114,
    kScriptAssetClassID = 115,
};

const int kFileBlockSize = 7168;

// The manager whose main lock this thread holds while it reads an object's
// data; the shells that read asks for need not take that lock again.
thread_local const PersistentManager* t_ReadingUnderMainLock = nullptr;
const char* const kResourceImageExtensions[3] = { "resG", "res", "resS" };

void LocalToInstanceID(const LocalSerializedObjectIdentifier& local, int& instanceID)
{
    gPersistentManager->LocalSerializedObjectIdentifierToInstanceIDInternal(local, instanceID);
}

void InstanceIDToLocal(int instanceID, LocalSerializedObjectIdentifier& local)
{
    GetPersistentManager().InstanceIDToLocalSerializedObjectIdentifierInternal(instanceID, local);
}

bool IsBuiltinResourcesPath(const std::string& path)
{
    return StrICmp(path.c_str(), "library/zuvev default resources") == 0 || StrICmp(path.c_str(), "library/zuvev editor resources") == 0;
}

bool CompareInsensitive(const std::pair<std::string, std::string>& entry, const std::string& key)
{
    return StrICmp(entry.first.c_str(), key.c_str()) < 0;
}
}

// Paths a serialized file names as its externals come from outside: they may
// name a file relative to the data folder or one inside a mounted archive,
// never an absolute path of the disk or one that climbs out with "..".
bool IsExternalPathConfined(const std::string& path)
{
    if (path.empty())
        return true;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    if (path[0] == '/')
        return false;
    // What remains is relative to the current (data) folder, or a path a
    // mounted handler such as an archive claims as its own.
    return true;
}

// ---------------------------------------------------------------- Remapper

Remapper::Remapper()
{
    // File index INT32_MIN never names a file; -1 and -2 are never persistent IDs.
    m_SerializedObjectToInstanceID.set_empty_key(SerializedObjectIdentifier(INT32_MIN, 0));
    m_SerializedObjectToInstanceID.set_deleted_key(SerializedObjectIdentifier(INT32_MIN, 1));
    m_InstanceIDToSerializedObject.set_empty_key(kInstanceIDMapEmptyKey);
    m_InstanceIDToSerializedObject.set_deleted_key(kInstanceIDMapDeletedKey);
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& out) const
{
    if (m_ActivePreallocatedFileIndex != -1 && instanceID >= m_ActivePreallocatedIDBase && instanceID <= m_ActivePreallocatedIDEnd)
    {
        out = SerializedObjectIdentifier(m_ActivePreallocatedFileIndex, ((int64_t)instanceID - m_ActivePreallocatedIDBase) / 2);
        return true;
    }
    if (instanceID == m_LastID && instanceID != 0)
    {
        out = m_LastAddress;
        return true;
    }
    IDToAddress::const_iterator found = m_InstanceIDToSerializedObject.find(instanceID);
    if (found == m_InstanceIDToSerializedObject.end())
    {
        out = SerializedObjectIdentifier(-1, 0);
        return false;
    }
    out = found->second;
    return true;
}

int Remapper::GetOrGenerateMemoryIDUncached(const SerializedObjectIdentifier& address)
{
    if (address.serializedFileIndex == -1)
        return 0;
    if (m_ActivePreallocatedFileIndex != -1 && address.serializedFileIndex == m_ActivePreallocatedFileIndex)
    {
        // A reference outside the file's own range would name an ID that
        // belongs to another object (or to no persistent object at all).
        const int64_t highestLocalID = ((int64_t)m_ActivePreallocatedIDEnd - m_ActivePreallocatedIDBase) / 2;
        if (address.localIdentifierInFile < 1 || address.localIdentifierInFile > highestLocalID)
            return 0;
        return (int)(m_ActivePreallocatedIDBase + 2 * address.localIdentifierInFile);
    }
    const int fileIndex = address.serializedFileIndex;
    const int64_t localID = address.localIdentifierInFile;
    AddressToID::const_iterator found = m_SerializedObjectToInstanceID.find(address);
    if (found != m_SerializedObjectToInstanceID.end())
    {
        CacheID(fileIndex, localID, found->second);
        m_LastID = found->second;
        m_LastAddress = address;
        return found->second;
    }
    if (m_HighestMemoryID > kMaxPersistentInstanceID - 2)
    {
        ErrorString("The persistent manager has no instance IDs left; the reference reads as null.");
        return 0;
    }
    m_HighestMemoryID += 2;
    m_SerializedObjectToInstanceID.insert(std::make_pair(address, m_HighestMemoryID));
    m_InstanceIDToSerializedObject.insert(std::make_pair(m_HighestMemoryID, address));
    if (IsCacheableFileIndex(fileIndex))
    {
        if ((size_t)fileIndex >= m_FileIDs.size())
            m_FileIDs.resize((size_t)fileIndex + 1);
        ++m_FileIDs[(size_t)fileIndex].mappedCount;
        CacheID(fileIndex, localID, m_HighestMemoryID);
    }
    m_LastID = m_HighestMemoryID;
    m_LastAddress = address;
    return m_HighestMemoryID;
}

void Remapper::CacheID(int fileIndex, int64_t localID, int instanceID)
{
    if (!IsCacheableFileIndex(fileIndex) || (size_t)fileIndex >= m_FileIDs.size() || localID < 1)
        return;
    FileIDs& ids = m_FileIDs[(size_t)fileIndex];
    dynamic_array<int>& cached = ids.byLocalID;
    if ((uint64_t)localID >= (uint64_t)cached.size())
    {
        // Grow only while the file is numbered densely enough to be worth it.
        const uint64_t limit = 2 * (uint64_t)ids.mappedCount + 64;
        if ((uint64_t)localID > limit)
            return;
        const size_t size = std::max<size_t>((size_t)localID + 1, std::min<size_t>(cached.size() * 2, (size_t)limit + 1));
        cached.resize_initialized(size, 0);
    }
    cached[(size_t)localID] = instanceID;
}

void Remapper::RemoveCompletePathID(int fileIndex, std::vector<int>& removedIDs)
{
    std::vector<std::pair<SerializedObjectIdentifier, int> > removed;
    for (AddressToID::const_iterator it = m_SerializedObjectToInstanceID.begin(); it != m_SerializedObjectToInstanceID.end(); ++it)
        if (it->first.serializedFileIndex == fileIndex)
            removed.push_back(*it);
    std::sort(removed.begin(), removed.end());
    m_LastID = 0;
    if (IsCacheableFileIndex(fileIndex) && (size_t)fileIndex < m_FileIDs.size())
        m_FileIDs[(size_t)fileIndex] = FileIDs();
    for (const std::pair<SerializedObjectIdentifier, int>& entry : removed)
    {
        m_SerializedObjectToInstanceID.erase(entry.first);
        m_InstanceIDToSerializedObject.erase(entry.second);
        removedIDs.push_back(entry.second);
    }
}

void Remapper::Remove(int instanceID)
{
    IDToAddress::iterator found = m_InstanceIDToSerializedObject.find(instanceID);
    if (found == m_InstanceIDToSerializedObject.end())
        return;
    if (instanceID == m_LastID)
        m_LastID = 0;
    const SerializedObjectIdentifier& address = found->second;
    if (IsCacheableFileIndex(address.serializedFileIndex) && (size_t)address.serializedFileIndex < m_FileIDs.size())
    {
        FileIDs& ids = m_FileIDs[(size_t)address.serializedFileIndex];
        if (address.localIdentifierInFile >= 0 && (uint64_t)address.localIdentifierInFile < (uint64_t)ids.byLocalID.size())
            ids.byLocalID[(size_t)address.localIdentifierInFile] = 0;
        if (ids.mappedCount != 0)
            --ids.mappedCount;
    }
    m_SerializedObjectToInstanceID.erase(found->second);
    m_InstanceIDToSerializedObject.erase(found);
}

void Remapper::GetAllLoadedObjectsAtPath(int fileIndex, std::set<int>* out) const
{
    for (AddressToID::const_iterator it = m_SerializedObjectToInstanceID.begin(); it != m_SerializedObjectToInstanceID.end(); ++it)
        if (it->first.serializedFileIndex == fileIndex && Object::IDToPointer(it->second) != nullptr)
            out->insert(it->second);
}

bool Remapper::SetPreallocatedRange(int fileIndex, int64_t highestLocalID)
{
    const int64_t count = std::max<int64_t>(highestLocalID, 0);
    const int64_t base = (int64_t)m_HighestMemoryID + 2;
    if (base > kMaxPersistentInstanceID || count > (kMaxPersistentInstanceID - base) / 2)
        return false;
    m_ActivePreallocatedIDBase = (int)base;
    m_ActivePreallocatedIDEnd = (int)(base + 2 * count);
    m_ActivePreallocatedFileIndex = fileIndex;
    m_HighestMemoryID = m_ActivePreallocatedIDEnd;
    return true;
}

void Remapper::ClearPreallocatedRange()
{
    m_ActivePreallocatedIDBase = 0;
    m_ActivePreallocatedIDEnd = 0;
    m_ActivePreallocatedFileIndex = -1;
}

// ---------------------------------------------------------------- ActivationQueue

void PersistentManager::ActivationQueue::PositionIndex::Insert(int instanceID, uint32_t position)
{
    if ((m_Count + 1) * 2 > m_Slots.size())
        Rehash(std::max<size_t>(16, m_Slots.size() * 2));
    size_t slot = Home(instanceID);
    while (m_Slots[slot].instanceID != 0)
        slot = (slot + 1) & m_Mask;
    m_Slots[slot] = Slot{ instanceID, position };
    ++m_Count;
}

void PersistentManager::ActivationQueue::PositionIndex::Erase(int instanceID)
{
    size_t hole = FindSlot(instanceID);
    if (hole == kNone)
        return;
    // Later slots of the probe run move back into the hole unless their home
    // lies cyclically between the hole and them.
    for (size_t next = (hole + 1) & m_Mask; m_Slots[next].instanceID != 0; next = (next + 1) & m_Mask)
    {
        const size_t home = Home(m_Slots[next].instanceID);
        const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (staysPut)
            continue;
        m_Slots[hole] = m_Slots[next];
        hole = next;
    }
    m_Slots[hole].instanceID = 0;
    --m_Count;
}

void PersistentManager::ActivationQueue::PositionIndex::Reserve(size_t count)
{
    size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    if (capacity > m_Slots.size())
        Rehash(capacity);
}

void PersistentManager::ActivationQueue::PositionIndex::Clear()
{
    m_Slots = dynamic_array<Slot>(kMemSerialization);
    m_Count = 0;
    m_Mask = 0;
    m_Shift = 31;
}

void PersistentManager::ActivationQueue::PositionIndex::Rehash(size_t capacity)
{
    dynamic_array<Slot> old(kMemSerialization);
    old.swap(m_Slots);
    m_Slots.resize_initialized(capacity, Slot{ 0, 0 });
    m_Mask = capacity - 1;
    m_Shift = 32;
    for (size_t size = capacity; size > 1; size >>= 1)
        --m_Shift;
    m_Count = 0;
    for (const Slot& slot : old)
        if (slot.instanceID != 0)
            Insert(slot.instanceID, slot.position);
}

PersistentManager::ActivationQueue::ActivationQueue() : m_Entries(kMemSerialization)
{
}

size_t PersistentManager::ActivationQueue::Insert(int instanceID)
{
    const size_t position = m_Entries.size();
    m_Entries.push_back(ThreadedAwakeData());
    m_Entries[position].instanceID = instanceID;
    m_Index.Insert(instanceID, (uint32_t)position);
    return position;
}

void PersistentManager::ActivationQueue::Erase(int instanceID)
{
    const uint32_t* found = m_Index.Find(instanceID);
    if (found == nullptr)
        return;
    m_Entries[*found] = ThreadedAwakeData();
    m_Index.Erase(instanceID);
    ++m_Gaps;
    if (m_Index.Size() == 0)
    {
        m_Entries.clear();
        m_Gaps = 0;
        return;
    }
    if (m_Gaps < 64 || m_Gaps < m_Index.Size())
        return;
    // More gaps than entries: the entries close up, keeping their order.
    size_t kept = 0;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].instanceID == 0)
            continue;
        m_Entries[kept] = m_Entries[i];
        *m_Index.Find(m_Entries[kept].instanceID) = (uint32_t)kept;
        ++kept;
    }
    m_Entries.resize_uninitialized(kept);
    m_Gaps = 0;
}

void PersistentManager::ActivationQueue::Clear()
{
    m_Index.Clear();
    m_Entries = dynamic_array<ThreadedAwakeData>(kMemSerialization);  // a big batch's room goes back too
    m_Gaps = 0;
}

void PersistentManager::ActivationQueue::Reserve(size_t count)
{
    m_Index.Reserve(m_Index.Size() + count);
    m_Entries.reserve(m_Entries.size() + count);
}

// ---------------------------------------------------------------- LoadProgress

LoadProgress::LoadProgress(float* inProgress, float inMaxProgress)
    : progress(inProgress), maxProgress(inMaxProgress), totalItems(0), processedItems(0), callbacks(kMemSerialization)
{
}

void LoadProgress::ItemProcessed()
{
    processedItems = std::min(processedItems + 1.0F, totalItems);
    if (progress != nullptr)
        *progress = totalItems == 0 ? 1.0F : processedItems * maxProgress / totalItems;
}

void LoadProgress::InvokeCallbacks(Object& object) const
{
    for (const CallbackData& callback : callbacks)
        callback.function(object, callback.userData);
}

// ---------------------------------------------------------------- PersistentManager

PersistentManager& GetPersistentManager()
{
    return *gPersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return gPersistentManager;
}

PersistentManager::PersistentManager(int options, unsigned cacheCount)
    : m_Streams(kMemDynamicArray),
      m_Remapper(ZUVEV_NEW(Remapper, kMemSerialization)()),
      m_CacheCount(cacheCount),
      m_Options(options),
      m_ActiveReadNameSpace(-1),
      m_ActiveWriteNameSpace(-1)
{
    InitializeStdConverters();
    gPersistentManager = this;
    SetPersistentManagerInterface(this);
    SetSerializedFileIDConversion(&LocalToInstanceID, &InstanceIDToLocal);
}

PersistentManager::~PersistentManager()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        for (StreamNameSpace& record : m_Streams)
            CleanupStream(record, true);
        // Objects read and never integrated belong to nobody else.
        Mutex::AutoLock integration(m_IntegrationMutex);
        LockObjectCreation();
        m_ThreadedObjectActivationQueue.ForEach([](const ThreadedAwakeData& entry) { delete_object_internal(entry.object); });
        UnlockObjectCreation();
        m_ThreadedObjectActivationQueue.Clear();
    }
    ZUVEV_DELETE(m_Remapper, kMemSerialization);
    CleanupStdConverters();
    if (gPersistentManager == this)
    {
        gPersistentManager = nullptr;
        SetSerializedFileIDConversion(nullptr, nullptr);
    }
    if (GetPersistentManagerInterface() == this)
        SetPersistentManagerInterface(nullptr);
}

void PersistentManager::AddStream()
{
    m_Streams.push_back(StreamNameSpace());
    m_GlobalToLocalNameSpace.push_back(vector_map<int, int>());
    m_LocalToGlobalNameSpace.push_back(vector_map<int, int>());
}

// ---------------------------------------------------------------- streams

StreamNameSpace& PersistentManager::GetStreamNameSpaceInternal(int fileIndex)
{
    if (m_Streams[fileIndex].stream != nullptr)
        return m_Streams[fileIndex];
    const std::string path = PathIDToPathNameInternal(fileIndex);
    if (path.empty())
        return m_Streams[fileIndex];
    const std::string absolutePath = RemapToAbsolutePath(path);
    if (!IsFileCreated(absolutePath))
        return m_Streams[fileIndex];

    const uint32_t flags = IsBuiltinResourcesPath(path) ? (uint32_t)kIsBuiltinResourcesFile : 0u;
    SerializedFile* file = new SerializedFile();
    ResourceImageGroup group;
    for (int kind = 0; kind < 2; ++kind)
    {
        const std::string imagePath = AppendPathNameExtension(absolutePath, kResourceImageExtensions[kind]);
        if (IsFileCreated(imagePath))
            group.resourceImages[kind] = new ResourceImage(imagePath);
    }
    const int result = file->InitializeRead(absolutePath, group, kFileBlockSize, (int)m_CacheCount, flags, 0, -1);
    m_Streams[fileIndex].loadError = result;
    if (result != 0)
    {
        file->Release();
        return m_Streams[fileIndex];
    }
    m_Streams[fileIndex].stream = file;
    PostLoadStreamNameSpace(m_Streams[fileIndex], fileIndex);
    // Recording the externals may have grown the table: take the record again.
    return m_Streams[fileIndex];
}

void PersistentManager::PostLoadStreamNameSpace(StreamNameSpace& record, int fileIndex)
{
    SerializedFile* file = record.stream;
    record.highestID = std::max(record.highestID, file->GetHighestID());
    // The record may move from here on: AddStream grows m_Streams.
    const dynamic_block_vector<FileIdentifier>& externals = file->GetExternalRefs();
    for (size_t n = 1; n <= externals.size(); ++n)
    {
        const FileIdentifier& external = externals[n - 1];
        if (!IsExternalPathConfined(external.pathName))
        {
            ErrorString(Format("The serialized file '%s' refers to '%s', which is outside the data folder; references to it read as null.",
                               file->GetPathName().c_str(), external.pathName.c_str())
                            .c_str());
            continue;
        }
        const int globalIndex = InsertFileIdentifierInternal(external, true);
        m_GlobalToLocalNameSpace[fileIndex][globalIndex] = (int)n;
        m_LocalToGlobalNameSpace[fileIndex][(int)n] = globalIndex;
    }
    m_GlobalToLocalNameSpace[fileIndex][fileIndex] = 0;
    m_LocalToGlobalNameSpace[fileIndex][0] = fileIndex;
}

void PersistentManager::CleanupStream(StreamNameSpace& record, bool cleanupDestroyedObjects)
{
    if (cleanupDestroyedObjects && record.destroyedObjects != nullptr)
        ZUVEV_DELETE(record.destroyedObjects, kMemSerialization);
    if (record.stream != nullptr)
    {
        record.stream->Release();
        record.stream = nullptr;
    }
}

void PersistentManager::ClearNameSpaces(int fileIndex)
{
    m_GlobalToLocalNameSpace[fileIndex].clear();
    m_LocalToGlobalNameSpace[fileIndex].clear();
}

bool PersistentManager::IsDestroyed(const StreamNameSpace& record, int64_t localID)
{
    if (record.destroyedObjects == nullptr)
        return false;
    return std::find(record.destroyedObjects->begin(), record.destroyedObjects->end(), localID) != record.destroyedObjects->end();
}

SerializedFile* PersistentManager::GetSerializedFileInternal(const std::string& path)
{
    const int fileIndex = InsertPathNameInternal(path, true);
    return GetStreamNameSpaceInternal(fileIndex).stream;
}

SerializedFile* PersistentManager::GetSerializedFileInternalIfObjectAvailable(int fileIndex, int64_t localID)
{
    if (fileIndex < 0 || (size_t)fileIndex >= m_Streams.size())
        return nullptr;
    const StreamNameSpace& record = GetStreamNameSpaceInternal(fileIndex);
    if (record.stream == nullptr || !record.stream->IsAvailable(localID) || IsDestroyed(record, localID))
        return nullptr;
    return record.stream;
}

// ---------------------------------------------------------------- queries

int PersistentManager::GetInstanceIDFromPathAndFileID(const std::string& path, int64_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Remapper->GetOrGenerateMemoryID(SerializedObjectIdentifier(InsertPathNameInternal(path, true), localID));
}

int PersistentManager::GetClassIDFromPathAndFileID(const std::string& path, int64_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(InsertPathNameInternal(path, true), localID);
    return file != nullptr ? file->GetClassID(localID) : -1;
}

int PersistentManager::GetSerializedClassID(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier address;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, address))
        return -1;
    SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(address.serializedFileIndex, address.localIdentifierInFile);
    return file != nullptr ? file->GetClassID(address.localIdentifierInFile) : -1;
}

bool PersistentManager::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& out)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, out);
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier address;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, address))
        return false;
    SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(address.serializedFileIndex, address.localIdentifierInFile);
    if (file == nullptr)
        return false;
    const Object::RTTI* rtti = Object::ClassIDToRTTI(file->GetClassID(address.localIdentifierInFile));
    return rtti != nullptr && !rtti->isAbstract;
}

void PersistentManager::GetAllFileIDs(const std::string& path, dynamic_array<int64_t>& out)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathNameInternal(path, true);
    const StreamNameSpace& record = GetStreamNameSpaceInternal(fileIndex);
    if (record.stream == nullptr)
        return;
    const size_t first = out.size();
    record.stream->GetAllFileIDs(out);
    if (record.destroyedObjects == nullptr)
        return;
    int64_t* kept = std::remove_if(out.begin() + first, out.end(), [&record](int64_t id) { return IsDestroyed(record, id); });
    out.resize_uninitialized((size_t)(kept - out.begin()));
}

void PersistentManager::GetAllFileIDsAndClassIDsFromPath(const std::string& path, dynamic_array<int64_t>& ids, dynamic_array<int>& classIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    const size_t first = ids.size();
    GetAllFileIDs(path, ids);
    SerializedFile* file = GetSerializedFileInternal(path);
    for (size_t i = first; i < ids.size(); ++i)
        classIDs.push_back(file->GetClassID(ids[i]));
}

std::string PersistentManager::GetLoadErrorMessageFromPath(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    const StreamNameSpace& record = GetStreamNameSpaceInternal(InsertPathNameInternal(path, true));
    if (record.stream != nullptr)
        return std::string();
    if (record.loadError == 1)
        return Format("Failed to load '%s' because its serialized file version is higher than what this version of Zuvev supports.", path.c_str());
    if (record.loadError == -1)
        return Format("Unknown error occurred while loading '%s'.", path.c_str());
    return std::string();
}

void PersistentManager::GetLoadedInstanceIDsAtPath(const std::string& path, std::set<int>* out)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathNameInternal(path, false);
    if (fileIndex != -1)
        m_Remapper->GetAllLoadedObjectsAtPath(fileIndex, out);
}

bool PersistentManager::RemoveObjectsFromPath(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathNameInternal(path, false);
    if (fileIndex == -1)
        return false;
    std::vector<int> removed;
    m_Remapper->RemoveCompletePathID(fileIndex, removed);
    return true;
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex);
    if (mode == kDestroyFromFile)
        DestroyFromFileInternal(instanceID);
    m_Remapper->Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void PersistentManager::DestroyFromFileInternal(int instanceID)
{
    SerializedObjectIdentifier address;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, address) || address.serializedFileIndex == -1)
        return;
    StreamNameSpace& record = GetStreamNameSpaceInternal(address.serializedFileIndex);
    if (record.stream == nullptr)
        return;
    if (record.destroyedObjects == nullptr)
        record.destroyedObjects = ZUVEV_NEW(dynamic_array<int64_t>, kMemSerialization)(kMemDynamicArray);
    record.destroyedObjects->push_back(address.localIdentifierInFile);
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathNameInternal(path, false);
    return fileIndex != -1 && m_Streams[fileIndex].stream != nullptr;
}

bool PersistentManager::LoadFileStream(const std::string& path, const std::string& filePath, uint32_t flags, uint32_t baseOffset,
                                       int64_t fileSize)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathNameInternal(path, true);
    if (m_Streams[fileIndex].stream != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!IsFileCreated(filePath))
        return false;
    SerializedFile* file = new SerializedFile();
    ResourceImageGroup group;
    const int result = file->InitializeRead(filePath, group, kFileBlockSize, (int)m_CacheCount, flags, baseOffset, fileSize);
    m_Streams[fileIndex].loadError = result;
    if (result != 0)
    {
        file->Release();
        return false;
    }
    file->SetIsMemoryOrCacheBacked(true);
    m_Streams[fileIndex].stream = file;
    PostLoadStreamNameSpace(m_Streams[fileIndex], fileIndex);
    Mutex::AutoLock paths(m_MemoryOrCachedPathsMutex);
    m_MemoryOrCachedPaths.insert(path);
    return true;
}

void PersistentManager::UnloadStream(const std::string& path, bool cleanupDestroyedObjects)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathNameInternal(path, false);
    if (fileIndex == -1 || m_Streams[fileIndex].stream == nullptr)
        return;
    CleanupStream(m_Streams[fileIndex], cleanupDestroyedObjects);
    ClearNameSpaces(fileIndex);
    Mutex::AutoLock paths(m_MemoryOrCachedPathsMutex);
    m_MemoryOrCachedPaths.erase(path);
}

void PersistentManager::UnloadNonDirtyStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int closed = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        StreamNameSpace& record = m_Streams[i];
        if (record.stream == nullptr)
            continue;
        if (record.stream->IsMemoryOrCacheBacked() || (record.destroyedObjects != nullptr && !record.destroyedObjects->empty()))
        {
            ++kept;
            continue;
        }
        CleanupStream(record, true);
        ClearNameSpaces((int)i);
        ++closed;
    }
    printf_console("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", closed, kept);
}

bool PersistentManager::HasMemoryOrCachedSerializedFile(const std::string& path)
{
    Mutex::AutoLock paths(m_MemoryOrCachedPathsMutex);
    return m_MemoryOrCachedPaths.find(path) != m_MemoryOrCachedPaths.end();
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& target)
{
    std::vector<std::pair<std::string, std::string> >::iterator found =
        std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path, &CompareInsensitive);
    const bool exists = found != m_PathRemap.end() && StrICmp(found->first.c_str(), path.c_str()) == 0;
    if (target.empty())
    {
        if (exists)
            m_PathRemap.erase(found);
        return;
    }
    if (!exists)
        m_PathRemap.insert(found, std::make_pair(path, target));
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& path)
{
    std::vector<std::pair<std::string, std::string> >::const_iterator found =
        std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path, &CompareInsensitive);
    if (found != m_PathRemap.end() && StrICmp(found->first.c_str(), path.c_str()) == 0)
        return found->second;
    return PathToAbsolutePath(path);
}

void PersistentManager::DoneLoadingManagers()
{
    if (m_Remapper->m_HighestMemoryID < 10000)
        m_Remapper->m_HighestMemoryID = 10000;
    Object::DoneLoadingManagers();
}

// ---------------------------------------------------------------- reference conversion

void PersistentManager::LocalSerializedObjectIdentifierToInstanceIDInternal(const LocalSerializedObjectIdentifier& local, int& out)
{
    // Most references name an object of the file being read.
    if (local.localSerializedFileIndex == 0)
    {
        const SerializedObjectIdentifier address(m_ActiveReadNameSpace, local.localIdentifierInFile);
        out = local.localIdentifierInFile == 0 ? 0 : m_Remapper->GetOrGenerateMemoryID(address);
        return;
    }
    LocalSerializedObjectIdentifierToInstanceIDInternal(m_ActiveReadNameSpace, local, out);
}

void PersistentManager::LocalSerializedObjectIdentifierToInstanceIDInternal(int fileIndex, const LocalSerializedObjectIdentifier& local,
                                                                           int& out)
{
    out = 0;
    if (local.localIdentifierInFile == 0)
        return;
    int globalIndex = fileIndex;
    if (local.localSerializedFileIndex != 0)
    {
        // An index the file's externals table does not list (or one refused
        // when the file was opened) is a null reference.
        if (fileIndex < 0 || (size_t)fileIndex >= m_LocalToGlobalNameSpace.size())
            return;
        const vector_map<int, int>& localToGlobal = m_LocalToGlobalNameSpace[fileIndex];
        vector_map<int, int>::const_iterator found = localToGlobal.find(local.localSerializedFileIndex);
        if (found == localToGlobal.end())
            return;
        globalIndex = found->second;
    }
    out = m_Remapper->GetOrGenerateMemoryID(SerializedObjectIdentifier(globalIndex, local.localIdentifierInFile));
}

void PersistentManager::InstanceIDToLocalSerializedObjectIdentifierInternal(int instanceID, LocalSerializedObjectIdentifier& out)
{
    out = LocalSerializedObjectIdentifier();
    SerializedObjectIdentifier address;
    if (instanceID == 0 || !m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, address))
        return;
    // Only a file being written has an externals table to add to; the player writes none.
    if (m_ActiveWriteNameSpace < 0 || (size_t)m_ActiveWriteNameSpace >= m_Streams.size() || m_Streams[m_ActiveWriteNameSpace].stream == nullptr)
        return;
    out.localSerializedFileIndex = GlobalToLocalSerializedFileIndexInternal(address);
    out.localIdentifierInFile = address.localIdentifierInFile;
}

int PersistentManager::GlobalToLocalSerializedFileIndexInternal(const SerializedObjectIdentifier& address)
{
    vector_map<int, int>& globalToLocal = m_GlobalToLocalNameSpace[m_ActiveWriteNameSpace];
    vector_map<int, int>::iterator found = globalToLocal.find(address.serializedFileIndex);
    if (found != globalToLocal.end())
        return found->second;
    SerializedFile* written = m_Streams[m_ActiveWriteNameSpace].stream;
    written->AddExternalRef(PathIDToFileIdentifierInternal(address.serializedFileIndex));
    const int localIndex = (int)written->GetExternalRefs().size();
    globalToLocal[address.serializedFileIndex] = localIndex;
    m_LocalToGlobalNameSpace[m_ActiveWriteNameSpace][localIndex] = address.serializedFileIndex;
    return localIndex;
}

// ---------------------------------------------------------------- reads

Object* PersistentManager::ProduceObjectInternal(SerializedFile& file, const SerializedObjectIdentifier& address, int instanceID,
                                                 ObjectCreationMode mode)
{
    int classID = 0;
    LocalSerializedObjectIdentifier script;
    MemLabelIdentifier label = kMemBaseObject;
    if (!file.GetProduceData(address.localIdentifierInFile, classID, script, label))
        return nullptr;
    Object* object = Object::Produce(classID, instanceID, label, mode);
    if (object == nullptr)
    {
        ErrorString(Format("Could not produce class with ID %d.\nThis could be caused by a class being stripped from the build even though it "
                           "is needed. Try disabling 'Strip Engine Code' in Player Settings.",
                           classID)
                        .c_str());
        return nullptr;
    }
    if (script.localIdentifierInFile != 0 && gBehaviourScriptBinding != nullptr && Object::IsDerivedFromClassID(classID, kBehaviourClassID))
    {
        // The caller holds the integration lock: the queue may hold the script already.
        int scriptID = 0;
        LocalSerializedObjectIdentifierToInstanceIDInternal(address.serializedFileIndex, script, scriptID);
        Object* scriptObject = nullptr;
        if (const ThreadedAwakeData* queued = m_ThreadedObjectActivationQueue.Find(scriptID))
            scriptObject = queued->object;
        else if (scriptID != 0)
        {
            LockObjectCreation();
            scriptObject = Object::IDToPointer(scriptID);
            UnlockObjectCreation();
        }
        if (scriptObject != nullptr && !Object::IsDerivedFromClassID(scriptObject->GetClassID(), kScriptAssetClassID))
            scriptObject = nullptr;
        gBehaviourScriptBinding(*object, scriptID, scriptObject);
    }
    return object;
}

bool PersistentManager::IsScriptAssetInFile(const SerializedFile& file, int64_t localID)
{
    const SerializedFile::ObjectInfo* info = file.FindObject(localID);
    return info != nullptr && Object::IsDerivedFromClassID(info->classID, kScriptAssetClassID);
}

void PersistentManager::ReadScriptAssetsFirst(const SerializedFile& file, dynamic_array<int64_t>& localIDs, dynamic_array<int>& ids)
{
    // A script component is bound to its script when it is made, before its
    // fields are read: a script read later in the batch would leave it
    // without its script object. The batch's other objects keep their order.
    dynamic_array<size_t> order(kMemTempAlloc);
    order.reserve(localIDs.size());
    for (size_t i = 0; i < localIDs.size(); ++i)
        if (IsScriptAssetInFile(file, localIDs[i]))
            order.push_back(i);
    if (order.empty() || order.size() == localIDs.size())
        return;
    for (size_t i = 0; i < localIDs.size(); ++i)
        if (!IsScriptAssetInFile(file, localIDs[i]))
            order.push_back(i);
    dynamic_array<int64_t> orderedLocalIDs(kMemTempAlloc);
    dynamic_array<int> orderedIDs(kMemTempAlloc);
    orderedLocalIDs.reserve(order.size());
    orderedIDs.reserve(order.size());
    for (size_t i : order)
    {
        orderedLocalIDs.push_back(localIDs[i]);
        orderedIDs.push_back(ids[i]);
    }
    localIDs.swap(orderedLocalIDs);
    ids.swap(orderedIDs);
}

void SetBehaviourScriptBindingFunction(BehaviourScriptBindingFunction* function)
{
    gBehaviourScriptBinding = function;
}

BehaviourScriptBindingFunction* GetBehaviourScriptBindingFunction() { return gBehaviourScriptBinding; }

Object* PersistentManager::CreateThreadActivationQueueEntry(SerializedFile& file, const SerializedObjectIdentifier& address, int instanceID,
                                                            bool loadStarted, size_t& position, PendingCompletion* pending)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    if (pending != nullptr)
        MarkPendingInternal(*pending);
    position = m_ThreadedObjectActivationQueue.FindPosition(instanceID);
    if (position != ActivationQueue::kNone)
    {
        ThreadedAwakeData& entry = m_ThreadedObjectActivationQueue.At(position);
        if (loadStarted)
            entry.loadStarted = true;
        return entry.object;
    }
    return InsertActivationQueueEntryInternal(file, address, instanceID, loadStarted, &position);
}

Object* PersistentManager::InsertActivationQueueEntryInternal(SerializedFile& file, const SerializedObjectIdentifier& address, int instanceID,
                                                              bool loadStarted, size_t* position)
{
    Object* object = ProduceObjectInternal(file, address, instanceID, kCreateObjectFromNonMainThread);
    if (object == nullptr)
        return nullptr;
    const size_t made = m_ThreadedObjectActivationQueue.Insert(instanceID);
    ThreadedAwakeData& entry = m_ThreadedObjectActivationQueue.At(made);
    entry.object = object;
    entry.loadStarted = loadStarted;
    if (position != nullptr)
        *position = made;
    return object;
}

void PersistentManager::ReadIntoEntry(SerializedFile& file, const SerializedObjectIdentifier& address, Object& object, bool isPersistent,
                                      size_t position, PendingCompletion* pending, bool callerHoldsFile)
{
    const TypeTree* oldType = nullptr;
    bool didTypeTreeChange = false;
    const int previous = m_ActiveReadNameSpace;
    m_ActiveReadNameSpace = address.serializedFileIndex;
    if (!callerHoldsFile)
        file.Retain();  // a read may open other files, but nothing may close this one under it
    const PersistentManager* previousReader = t_ReadingUnderMainLock;
    t_ReadingUnderMainLock = this;
    file.ReadObject(address.localIdentifierInFile, kCreateObjectFromNonMainThread, isPersistent, &oldType, &didTypeTreeChange, object);
    t_ReadingUnderMainLock = previousReader;
    if (!callerHoldsFile)
        file.Release();
    m_ActiveReadNameSpace = previous;
    if (pending != nullptr)
    {
        pending->object = &object;
        pending->position = position;
        pending->oldType = oldType;
        pending->didTypeTreeChange = didTypeTreeChange;
        pending->marked = false;
        return;
    }
    Mutex::AutoLock integration(m_IntegrationMutex);
    PostReadActivationQueueInternal(object.GetInstanceID(), position, oldType, didTypeTreeChange);
}

void PersistentManager::MarkPendingInternal(PendingCompletion& pending)
{
    if (pending.object == nullptr || pending.marked)
        return;
    PostReadActivationQueueInternal(pending.object->GetInstanceID(), pending.position, pending.oldType, pending.didTypeTreeChange);
    pending.marked = true;
}

void PersistentManager::RunPendingCallbacks(PendingCompletion& pending, const LoadProgress& progress)
{
    if (pending.object == nullptr || !pending.marked)
        return;
    Object& object = *pending.object;
    pending = PendingCompletion();
    progress.InvokeCallbacks(object);
}

void PersistentManager::CompletePending(PendingCompletion& pending, const LoadProgress& progress)
{
    if (pending.object == nullptr)
        return;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        MarkPendingInternal(pending);
    }
    RunPendingCallbacks(pending, progress);
}

void PersistentManager::PostReadActivationQueueInternal(int instanceID, size_t position, const TypeTree* oldType, bool didTypeTreeChange)
{
    size_t at = m_ThreadedObjectActivationQueue.FindPosition(instanceID, position);
    if (at == ActivationQueue::kNone)
        return;
    ThreadedAwakeData& entry = m_ThreadedObjectActivationQueue.At(at);
    entry.oldType = oldType;
    entry.didTypeTreeChange = didTypeTreeChange;
    Object* object = entry.object;
    // The object's own code may add entries and move this one.
    object->AwakeFromLoadThreaded();
    at = m_ThreadedObjectActivationQueue.FindPosition(instanceID, at);
    if (at != ActivationQueue::kNone)
        m_ThreadedObjectActivationQueue.At(at).completed = true;
}

Object* PersistentManager::ReadObjectThreaded(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        const ThreadedAwakeData* found = m_ThreadedObjectActivationQueue.Find(instanceID);
        if (found != nullptr && found->loadStarted)
            return found->object;
    }
    SerializedObjectIdentifier address;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, address))
        return nullptr;
    SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(address.serializedFileIndex, address.localIdentifierInFile);
    if (file == nullptr)
        return nullptr;
    size_t position = ActivationQueue::kNone;
    Object* object = CreateThreadActivationQueueEntry(*file, address, instanceID, true, position);
    if (object == nullptr)
        return nullptr;
    ReadIntoEntry(*file, address, *object, true, position);
    return object;
}

Object* PersistentManager::PreallocateObjectThreaded(int instanceID)
{
    // Called from inside a read, whose thread holds the main lock already
    // (ReadIntoEntry marks it; other callers take it here): the locks are
    // taken in their one order, the integration lock once.
    const bool holdsMainLock = t_ReadingUnderMainLock == this;
    if (!holdsMainLock)
        m_Mutex.Lock();
    struct UnlockAtExit
    {
        Mutex* mutex;
        ~UnlockAtExit()
        {
            if (mutex != nullptr)
                mutex->Unlock();
        }
    } mainLock{ holdsMainLock ? nullptr : &m_Mutex };
    Mutex::AutoLock integration(m_IntegrationMutex);
    // A queued ID is never registered as well (integration takes the entry
    // out before it registers the object), and a read meets its own shells
    // most often: the queue is asked first, the object table only on a miss.
    if (const ThreadedAwakeData* found = m_ThreadedObjectActivationQueue.Find(instanceID))
        return found->object;
    LockObjectCreation();
    Object* live = Object::IDToPointer(instanceID);
    UnlockObjectCreation();
    if (live != nullptr)
        return live;
    SerializedObjectIdentifier address;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, address))
        return nullptr;
    SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(address.serializedFileIndex, address.localIdentifierInFile);
    if (file == nullptr)
        return nullptr;
    return InsertActivationQueueEntryInternal(*file, address, instanceID, false);
}

void PersistentManager::LoadRemainingPreallocatedObjectsInternal()
{
    dynamic_array<int> unstarted(kMemTempAlloc);
    unstarted.reserve(100);
    for (;;)
    {
        unstarted.clear();
        {
            Mutex::AutoLock integration(m_IntegrationMutex);
            m_ThreadedObjectActivationQueue.ForEach([&unstarted](const ThreadedAwakeData& entry) {
                if (!entry.loadStarted)
                    unstarted.push_back(entry.instanceID);
            });
        }
        if (unstarted.empty())
            return;
        for (int instanceID : unstarted)
        {
            if (ReadObjectThreaded(instanceID) != nullptr)
                continue;
            // The object left its file after its shell was made: the shell
            // stays empty, so the repetition ends.
            Mutex::AutoLock integration(m_IntegrationMutex);
            if (ThreadedAwakeData* found = m_ThreadedObjectActivationQueue.Find(instanceID))
                found->loadStarted = found->completed = true;
        }
    }
}

Object* PersistentManager::IntegrateObjectAndUnlockIntegrationMutexInternal(int instanceID)
{
    const ThreadedAwakeData* found = m_ThreadedObjectActivationQueue.Find(instanceID);
    if (found == nullptr || !found->completed)
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    Object* object = found->object;
    m_ThreadedObjectActivationQueue.Erase(instanceID);
    Object::RegisterInstanceID(object);
    m_IntegrationMutex.Unlock();
    AwakeFromLoadQueue::PersistentManagerAwakeSingleObject(*object, kDidLoadFromDisk);
    return object;
}

Object* PersistentManager::ReadObject(int instanceID, int)
{
    m_IntegrationMutex.Lock();
    if (Object* integrated = IntegrateObjectAndUnlockIntegrationMutexInternal(instanceID))
        return integrated;

    Mutex::AutoLock lock(m_Mutex);
    if (m_ActiveReadNameSpace != -1)
    {
        ErrorString("Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# classes may not "
                    "load objects either eg. EditorGUIUtility.TextContent should be moved to OnEnable. See stacktrace.)");
        return nullptr;
    }
    // While this thread waited for the main lock, an earlier integration may
    // have registered the object: reading it again would make a second one.
    LockObjectCreation();
    Object* live = Object::IDToPointer(instanceID);
    UnlockObjectCreation();
    if (live != nullptr)
        return live;
    Object* object = ReadObjectThreaded(instanceID);
    if (object != nullptr)
        LoadAndIntegrateAllPreallocatedObjects();
    return object;
}

void PersistentManager::LoadAndIntegrateAllPreallocatedObjects()
{
    // The main lock keeps the loading thread from adding entries meanwhile.
    Mutex::AutoLock lock(m_Mutex);
    while (GetActivationQueueSize() != 0)
    {
        LoadRemainingPreallocatedObjectsInternal();
        IntegrateAllThreadedObjects();
    }
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    ExtractAwakeFromLoadQueue(queue);
    queue.RegisterObjectInstanceIDs();
    queue.PersistentManagerAwakeFromLoad();
}

size_t PersistentManager::GetActivationQueueSize()
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_ThreadedObjectActivationQueue.Size();
}

void PersistentManager::ExtractAwakeFromLoadQueue(AwakeFromLoadQueue& queue)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    // In the order the entries were made; counted by class first, so each
    // class queue gets exactly the room it needs.
    AwakeFromLoadQueue::QueueCounts counts;
    m_ThreadedObjectActivationQueue.ForEach([&counts](const ThreadedAwakeData& entry) {
        if (entry.object != nullptr)
            counts.Count(entry.object->GetClassID());
    });
    queue.Reserve(counts);
    m_ThreadedObjectActivationQueue.ForEach([&queue](const ThreadedAwakeData& entry) {
        if (entry.object != nullptr)
            queue.Add(*entry.object, entry.oldType, entry.didTypeTreeChange, kDefaultAwakeFromLoadInvalid);
    });
    m_ThreadedObjectActivationQueue.Clear();
}

void PersistentManager::ExtractAwakeFromLoadQueue(const int* instanceIDs, size_t count, AwakeFromLoadQueue& queue)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    // Counted by class first (an ID listed twice only reserves room twice),
    // then each entry is added and erased before the next ID is looked up, so
    // an ID listed twice is taken once. Erasing may close the gaps and move
    // entries: each ID is found afresh.
    AwakeFromLoadQueue::QueueCounts counts;
    for (size_t i = 0; i < count; ++i)
        if (const ThreadedAwakeData* entry = m_ThreadedObjectActivationQueue.Find(instanceIDs[i]))
            if (entry->object != nullptr)
                counts.Count(entry->object->GetClassID());
    queue.Reserve(counts);
    for (size_t i = 0; i < count; ++i)
    {
        const ThreadedAwakeData* entry = m_ThreadedObjectActivationQueue.Find(instanceIDs[i]);
        if (entry == nullptr)
            continue;
        if (entry->object != nullptr)
            queue.Add(*entry->object, entry->oldType, entry->didTypeTreeChange, kDefaultAwakeFromLoadInvalid);
        m_ThreadedObjectActivationQueue.Erase(instanceIDs[i]);
    }
}

void PersistentManager::GetActivationQueueInstanceIDs(dynamic_array<int>& out)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    out.reserve(out.size() + m_ThreadedObjectActivationQueue.Size());
    m_ThreadedObjectActivationQueue.ForEach([&out](const ThreadedAwakeData& entry) { out.push_back(entry.instanceID); });
}

Object* PersistentManager::GetFromActivationQueue(int instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    const ThreadedAwakeData* found = m_ThreadedObjectActivationQueue.Find(instanceID);
    return found != nullptr ? found->object : nullptr;
}

Object* PersistentManager::GetPartiallyLoadedObject(int instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    const ThreadedAwakeData* found = m_ThreadedObjectActivationQueue.Find(instanceID);
    return found != nullptr && found->completed ? found->object : nullptr;
}

void PersistentManager::CheckInstanceIDsLoaded(int* instanceIDs, int count)
{
    dynamic_array<int> queued(kMemTempAlloc);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        queued.reserve(m_ThreadedObjectActivationQueue.Size());
        m_ThreadedObjectActivationQueue.ForEach([&queued](const ThreadedAwakeData& entry) { queued.push_back(entry.instanceID); });
    }
    std::sort(queued.begin(), queued.end());
    for (int i = 0; i < count; ++i)
        if (std::binary_search(queued.begin(), queued.end(), instanceIDs[i]))
            instanceIDs[i] = 0;
    LockObjectCreation();
    Object::CheckInstanceIDsLoaded(instanceIDs, count);
    UnlockObjectCreation();
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress& progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    dynamic_array<int> ids(kMemTempAlloc);
    ids.assign(instanceIDs, instanceIDs + count);
    CheckInstanceIDsLoaded(ids.data(), count);
    // Script assets first, as in a file's batch.
    std::stable_partition(ids.begin(), ids.end(), [this](int instanceID) {
        SerializedObjectIdentifier address;
        if (instanceID == 0 || !m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, address))
            return false;
        const SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(address.serializedFileIndex, address.localIdentifierInFile);
        return file != nullptr && IsScriptAssetInFile(*file, address.localIdentifierInFile);
    });
    PendingCompletion pending;
    for (int instanceID : ids)
    {
        progress.ItemProcessed();
        if (instanceID == 0)
            continue;
        SerializedObjectIdentifier address;
        if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, address))
            continue;
        SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(address.serializedFileIndex, address.localIdentifierInFile);
        if (file == nullptr)
            continue;
        size_t position = ActivationQueue::kNone;
        Object* object = CreateThreadActivationQueueEntry(*file, address, instanceID, true, position, &pending);
        RunPendingCallbacks(pending, progress);
        if (object == nullptr)
            continue;
        ReadIntoEntry(*file, address, *object, true, position, &pending);
    }
    CompletePending(pending, progress);
    LoadRemainingPreallocatedObjectsInternal();
}

int PersistentManager::LoadFileCompletelyThreaded(const std::string& path, int64_t* fileIDs, int* instanceIDs, int count, bool loadScene,
                                                  LoadProgress& progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathNameInternal(path, true);
    SerializedFile* file = GetStreamNameSpaceInternal(fileIndex).stream;
    if (file == nullptr)
        return 1;

    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    if (count == -1)
    {
        GetAllFileIDs(path, localIDs);
        progress.totalItems += (float)localIDs.size();
    }
    else if (count > 0)
        localIDs.assign(fileIDs, fileIDs + count);
    dynamic_array<int> ids(kMemTempAlloc);
    ids.resize_initialized(localIDs.size(), 0);

    if (loadScene)
    {
        int64_t highestLocalID = 0;
        for (int64_t localID : localIDs)
            highestLocalID = std::max(highestLocalID, localID);
        if (!m_Remapper->SetPreallocatedRange(fileIndex, highestLocalID))
        {
            ErrorString(Format("The scene file '%s' holds more objects than instance IDs are left for it; it is not loaded.", path.c_str()).c_str());
            return 1;
        }
    }
    for (size_t i = 0; i < localIDs.size(); ++i)
        ids[i] = m_Remapper->GetOrGenerateMemoryID(SerializedObjectIdentifier(fileIndex, localIDs[i]));
    if (instanceIDs != nullptr && count > 0)
        std::copy(ids.begin(), ids.end(), instanceIDs);
    if (!loadScene)
        CheckInstanceIDsLoaded(ids.data(), (int)ids.size());
    {
        // One growth of the queue for the whole file instead of one per doubling.
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_ThreadedObjectActivationQueue.Reserve(ids.size());
    }

    ReadScriptAssetsFirst(*file, localIDs, ids);

    // Each read is marked complete under the hold of the integration lock
    // that makes the next entry: one hold per object instead of two. The
    // batch holds the file once: an object's read may not close it under the
    // batch either.
    file->Retain();
    PendingCompletion pending;
    for (size_t i = 0; i < localIDs.size(); ++i)
    {
        progress.ItemProcessed();
        if (ids[i] == 0)
            continue;
        const SerializedObjectIdentifier address(fileIndex, localIDs[i]);
        // The file's own list holds only available objects; a caller's list is checked.
        if (count != -1 && GetSerializedFileInternalIfObjectAvailable(fileIndex, localIDs[i]) == nullptr)
            continue;
        size_t position = ActivationQueue::kNone;
        Object* object = CreateThreadActivationQueueEntry(*file, address, ids[i], true, position, &pending);
        RunPendingCallbacks(pending, progress);
        if (object == nullptr)
            continue;
        ReadIntoEntry(*file, address, *object, !loadScene, position, &pending, true);
    }
    file->Release();
    CompletePending(pending, progress);
    LoadRemainingPreallocatedObjectsInternal();
    if (loadScene)
        m_Remapper->ClearPreallocatedRange();
    return 0;
}

int PersistentManager::LoadFileCompletely(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    LoadProgress progress;
    const int result = LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, progress);
    IntegrateAllThreadedObjects();
    return result;
}

bool PersistentManager::ReloadFromDisk(Object& object)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier address;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(object.GetInstanceID(), address))
    {
        DebugStringToFile("Trying to reload asset from disk that is not stored on disk", 0, __FILE__, __LINE__, kError, object.GetInstanceID());
        return false;
    }
    SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(address.serializedFileIndex, address.localIdentifierInFile);
    if (file == nullptr)
    {
        DebugStringToFile("Trying to reload asset but can't find object on disk", 0, __FILE__, __LINE__, kError, object.GetInstanceID());
        return false;
    }
    const int previous = m_ActiveReadNameSpace;
    m_ActiveReadNameSpace = address.serializedFileIndex;
    file->ReadObject(address.localIdentifierInFile, kCreateObjectFromNonMainThread, true, nullptr, nullptr, object);
    object.AwakeFromLoadThreaded();
    m_ActiveReadNameSpace = previous;
    object.AwakeFromLoad(kDidLoadFromDisk);
    LoadAndIntegrateAllPreallocatedObjects();
    return true;
}
