#pragma once
// One serialized file opened for reading: its header and metadata (types with
// their stored type trees, the object table, script types, external files)
// parsed at open, and objects read one at a time into objects that the caller
// has already produced with the right class.
//
// Format versions 2 to 15, either byte order. The player only reads these
// files; Tools/DataWriter writes them for tests and content builds.
//
// Threads: open and read on one thread at a time (main or loading thread);
// the persistent manager serialises access to a file. Release may be called
// from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/vector_map.h"
#include "Runtime/Serialize/PersistentIDConversion.h"
#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/ZuvevGUID.h"

class CacheReaderBase;

enum
{
    kSerializedFileNewestVersion = 15,
    kSerializedFileHeaderSize = 20,
    kMonoBehaviourClassID = 114,
    kMonoScriptClassID = 115,
};

// The engine version this player writes into and expects from files without type trees.
extern const char* const kSerializedFileEngineVersion;  // "5.3.2p4"
// The asset-bundle version that may follow a newline in the engine version.
extern const char* const kAssetBundleVersionNumber;     // "2"
// The build target stored in files made for this player.
enum { kSerializedFileBuildTarget = 9 };

// A file a serialized file refers to: external n of the file is file index n.
struct FileIdentifier
{
    std::string pathName;
    int32_t type = 0;
    ZuvevGUID guid;
};

// Script types and built-in types alike are keyed by type ID; scripts have negative IDs.
inline bool IsTypeIDScript(int32_t typeID) { return typeID < 0; }

// A sequence stored as blocks of a fixed capacity, so that elements never move
// while more are appended (external entries are handed out by address).
template<class T>
class dynamic_block_vector
{
public:
    explicit dynamic_block_vector(size_t blockSize, MemLabelIdentifier label = kMemSerialization)
        : m_BlockSize(blockSize), m_Label(label), m_Size(0) {}
    dynamic_block_vector(const dynamic_block_vector&) = delete;
    dynamic_block_vector& operator=(const dynamic_block_vector&) = delete;

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T& operator[](size_t i) { return m_Blocks[i / m_BlockSize][i % m_BlockSize]; }
    const T& operator[](size_t i) const { return m_Blocks[i / m_BlockSize][i % m_BlockSize]; }
    T& back() { return (*this)[m_Size - 1]; }

    void push_back(const T& value)
    {
        if (m_Size == m_Blocks.size() * m_BlockSize)
            m_Blocks.emplace_back(new T[m_BlockSize]);
        (*this)[m_Size++] = value;
    }
    void pop_back()
    {
        (*this)[--m_Size] = T();
        // Keep the block the next element would go into.
        if (m_Blocks.size() > 1 && m_Size <= (m_Blocks.size() - 1) * m_BlockSize - 1)
            m_Blocks.pop_back();
    }
    void resize(size_t count)
    {
        while (m_Size < count)
            push_back(T());
        while (m_Size > count)
            pop_back();
    }
    void clear() { resize(0); }

private:
    size_t m_BlockSize;
    MemLabelIdentifier m_Label;
    size_t m_Size;
    std::vector<std::unique_ptr<T[]> > m_Blocks;
};

class SerializedFile
{
public:
    struct Type
    {
        Type() = default;
        Type(const Type&) = delete;
        Type& operator=(const Type&) = delete;
        Type(Type&&) = default;
        Type& operator=(Type&&) = default;

        // State against the class's runtime tree: 0 stream-compatible, 1 not
        // (or nothing to compare).
        void CompareAgainstNewType(const TypeTree* runtimeTree);

        uint32_t m_ScriptID[4] = {0, 0, 0, 0};   // script ID hash; zero when not stored
        uint32_t m_OldTypeHash[4] = {0, 0, 0, 0};
        std::unique_ptr<TypeTree> m_OldType;      // the stored tree; null when the file has none
        int32_t m_EqualState = -1;                // -1 not compared yet
    };

    struct ObjectInfo
    {
        uint32_t byteStart = 0;   // from the file's base, data offset included
        uint32_t byteSize = 0;
        int32_t typeID = 0;
        int16_t classID = 0;
        int16_t scriptTypeIndex = -1;  // -1: no script
        uint8_t stripped = 0;
    };

    typedef vector_map<int64_t, ObjectInfo> ObjectMap;

    SerializedFile();

    // Opens the file at path through the file system. flags are the opener's
    // TransferInstructionFlags; baseOffset locates the file inside a larger
    // one; fileSize -1 takes the size from the file. The file takes ownership
    // of the group's images (allocated with new), also on failure.
    // Returns 0 on success, 1 when the format is newer than this player reads,
    // -1 on any other failure (logged where a message is defined); after a
    // failure the file holds no types, objects, script types or externals.
    int InitializeRead(const std::string& path, ResourceImageGroup& resourceImages, int blockSize, int blockCount,
                       uint32_t flags, uint32_t baseOffset = 0, int64_t fileSize = -1);
    // The same over a read back end the file takes ownership of (a file in
    // memory). pathName is used in messages.
    int InitializeRead(const std::string& pathName, CacheReaderBase* ownedCacher, ResourceImageGroup& resourceImages,
                       uint32_t flags, uint32_t baseOffset = 0, int64_t fileSize = -1);

    // Fills the object with the stored data of the path ID; does nothing when
    // the ID is absent. storedTypeTree receives the stored tree (or null);
    // didTypeTreeChange is true exactly when the safe reader was used.
    void ReadObject(int64_t pathID, ObjectCreationMode mode, bool isPersistent, const TypeTree** storedTypeTree,
                    bool* didTypeTreeChange, Object& object);

    // While this thread reads an object of a file, a script component of that
    // file that is not read yet (produced without its script) gets the script
    // its stored data names, through the persistent manager's script binding:
    // a reference read before the component then finds its script object.
    // False when no read is under way, the component is none of that file's
    // script components, or its stored data names no script.
    static bool BindStoredScriptOfUnreadComponent(Object& component);

    bool IsAvailable(int64_t pathID) const { return FindObject(pathID) != nullptr; }
    // The table entry of the path ID; null when absent. Files mostly number
    // their objects 1, 2, 3...: the entry at the ID's distance from the first
    // is tried before the binary search.
    const ObjectInfo* FindObject(int64_t pathID) const
    {
        const size_t count = m_Objects.c.size();
        if (count == 0)
            return nullptr;
        const uint64_t rank = (uint64_t)pathID - (uint64_t)m_Objects.c[0].first;
        if (rank < count && m_Objects.c[(size_t)rank].first == pathID)
            return &m_Objects.c[(size_t)rank].second;
        ObjectMap::const_iterator found = m_Objects.find(pathID);
        return found != m_Objects.end() ? &found->second : nullptr;
    }
    // The (patched) class ID; -1 for a path ID that is not in the table.
    int GetClassID(int64_t pathID) const;
    // The stored tree of the object's type; null when absent or not stored.
    const TypeTree* GetTypeTree(int64_t pathID);
    // Appends, in table order, the path IDs of objects whose class this player can produce.
    void GetAllFileIDs(dynamic_array<int64_t>& fileIDs) const;
    int64_t GetHighestID() const { return m_Objects.empty() ? 0 : m_Objects.c.back().first; }
    // False when absent. The script reference is (-1, 0) for objects without
    // a script, and also when the stored script type index is out of range.
    bool GetProduceData(int64_t pathID, int& classID, LocalSerializedObjectIdentifier& scriptReference,
                        MemLabelIdentifier& label) const;

    void AddExternalRef(const FileIdentifier& identifier) { m_Externals.push_back(identifier); }
    // External n of the file has file index n (1-based); index 0 is this file.
    const dynamic_block_vector<FileIdentifier>& GetExternalRefs() const { return m_Externals; }
    // The external a reference's file index names (1 to the external count); null for
    // 0 (this file) and for any index outside the table, which callers treat as a null reference.
    const FileIdentifier* GetExternal(int32_t fileIndex) const
    {
        return fileIndex >= 1 && (size_t)fileIndex <= m_Externals.size() ? &m_Externals[(size_t)fileIndex - 1] : nullptr;
    }
    dynamic_block_vector<FileIdentifier>& GetExternalRefs() { return m_Externals; }
    const dynamic_array<LocalSerializedObjectIdentifier>& GetScriptTypes() const { return m_ScriptTypes; }
    const ObjectMap& GetObjects() const { return m_Objects; }
    const std::map<int32_t, Type>& GetTypes() const { return m_Types; }

    int GetFormatVersion() const { return m_Version; }
    bool IsBigEndian() const { return m_IsBigEndian; }
    bool HasTypeTrees() const { return m_HasTypeTrees; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    uint32_t GetBaseOffset() const { return m_BaseOffset; }
    uint32_t GetFlags() const { return m_ReadFlags; }
    const std::string& GetPathName() const { return m_PathName; }
    const std::string& GetEngineVersion() const { return m_EngineVersion; }
    // Set by the persistent manager for files that live in memory or in a cache.
    void SetIsMemoryOrCacheBacked(bool value) { m_IsMemoryOrCacheBacked = value; }
    bool IsMemoryOrCacheBacked() const { return m_IsMemoryOrCacheBacked; }
    void SetObjectMemoryLabel(MemLabelIdentifier label) { m_ObjectLabel = label; }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the file when the last reference goes.
    void Release();

private:
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    int Open(const std::string& pathName, CacheReaderBase* cacher, ResourceImageGroup& resourceImages, uint32_t flags,
             uint32_t baseOffset, int64_t fileSize);
    int ReadHeader();
    bool ReadMetadata(const uint8_t* begin, const uint8_t* end, uint32_t dataOffset, uint64_t objectsEnd, bool swap);
    bool ExtractLegacyScriptReferences();
    void PatchDeprecatedClassIDs();
    void ClearTables();
    void LogSizeMismatch(const ObjectInfo& info, const Object& object, size_t bytesRead) const;
    // A script component's reader is chosen against the tree of a component
    // with the script its stored data names (resolved through the ID
    // conversion), remembered per type and script (one class-114 type may
    // hold several scripts' components). A stored script that cannot be
    // resolved, or that has no class, gets the checked reader.
    int ScriptComponentEqualState(const ObjectInfo& info, const Type& type, uint32_t flags, Object& object);
    // The instance ID of the stored "m_Script"; 0 when there is none.
    int StoredScriptInstanceID(const ObjectInfo& info, const Type& type, uint32_t flags) const;

    std::map<int32_t, Type> m_Types;
    std::map<std::pair<int32_t, int>, int32_t> m_ScriptEqualStates;
    uint32_t m_BaseOffset;
    uint32_t m_ActualFileSize;
    ObjectMap m_Objects;
    bool m_IsBigEndian;
    bool m_IsMemoryOrCacheBacked;
    uint32_t m_ReadFlags;
    bool m_HasTypeTrees;
    int m_TargetPlatform;
    MemLabelIdentifier m_ObjectLabel;
    dynamic_array<LocalSerializedObjectIdentifier> m_ScriptTypes;
    dynamic_block_vector<FileIdentifier> m_Externals;
    std::unique_ptr<CacheReaderBase> m_ReadFile;
    ResourceImageGroup m_ResourceImageGroup;
    std::atomic<int> m_RefCount;

    int m_Version;
    std::string m_PathName;
    std::string m_EngineVersion;
};
