#pragma once
// Writes serialized files in the layout SerializedFile reads: header,
// metadata (types with their type trees, object table, script types,
// externals) and object data, for format versions 2 to 15 in either byte
// order. Objects are written with their own Transfer (StreamedBinaryWrite),
// their type trees come from ProxyTransfer. A tool and test library: the
// player itself never writes these files.
//
//   SerializedFileWriter writer;                       // version 15, little-endian, type trees
//   writer.AddExternal("library/shared.assets");       // file index 1
//   writer.AddObject(texture, 1);                      // local ID 1
//   writer.AddObject(material, 2);                     // its PPtr to texture is written as (0, 1)
//   writer.MapInstanceID(otherID, 1, 7);               // a PPtr to otherID is written as (1, 7)
//   std::vector<uint8_t> bytes;
//   if (!writer.WriteToMemory(bytes)) ... writer.GetError() ...
//
// References are written through the writer's own map from instance IDs to
// (file index, local ID): the objects added (file index 0) and the IDs mapped
// explicitly; any other instance ID is written as a null reference (0, 0).
//
// Threads: a writer belongs to one thread; several writers may write at once.
// While a write runs the writer answers the engine's instance-ID-to-file
// conversion for its own thread and forwards other threads to whatever
// conversion was installed before.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/PersistentIDConversion.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/Hash128.h"

// What an object's record says beyond its data. The defaults describe a
// built-in class: the object's own class ID, its type keyed by that ID.
struct SerializedObjectOptions
{
    int classID = -1;        // -1: the object's class ID
    int32_t typeID = 0;      // 0: the class ID, or, from version 13, -(script index + 1) for a script object
    // The script of a script component (class 114): stored in the script
    // types (versions 11 and later) and indexed from the object's record.
    // Unset: the component's own script, when the file stores or maps it.
    // Versions 10 and below store no index: the reader finds the script
    // in the object's own "m_Script" reference.
    std::optional<LocalSerializedObjectIdentifier> script;
    bool stripped = false;   // version 15's stripped flag
    // Stored with the object's type (version 13 and later) by the first
    // object of that type: the type's hash and, for a script type, its
    // script ID. Zero by default; files without type trees are checked
    // against them.
    Hash128 typeHash;
    Hash128 scriptID;
};

class SerializedFileWriter
{
public:
    typedef SerializedObjectOptions ObjectOptions;

    // version: 2 to 15. Type trees are written unless SetTypeTrees(false).
    explicit SerializedFileWriter(int version = kSerializedFileNewestVersion, bool bigEndian = false);

    void SetTypeTrees(bool enabled) { m_TypeTrees = enabled; }
    // Versions 7 and later store it; "5.3.2p4" by default.
    void SetEngineVersion(const std::string& version) { m_EngineVersion = version; }
    // Versions 8 and later store it; this player's build target by default.
    void SetTargetPlatform(int platform) { m_TargetPlatform = platform; }
    // Added to every transfer pass (kReadWriteFromSerializedFile always is).
    void SetTransferFlags(uint32_t flags) { m_TransferFlags = flags; }

    // Appends external n (1-based, in call order) and returns its file index n.
    int AddExternal(const FileIdentifier& file);
    int AddExternal(const std::string& pathName, const ZuvevGUID& guid = ZuvevGUID(), int type = 0);

    // Adds an object under a local ID (its path ID in the file). The object is
    // transferred when the file is written, so it must live until then. Its
    // instance ID maps to (0, localID). Objects are stored in local-ID order.
    void AddObject(Object& object, int64_t localID, const ObjectOptions& options = ObjectOptions());
    // Adds the data of a stored layout under a local ID as an object of the
    // class: a struct with the fields some (older) version of the class
    // stored, in its Transfer with that version. Its data and type tree (root
    // type className) come from that Transfer, so a reader meets the class's
    // old layout as a file of that version held it. The struct must live
    // until the file is written; it has no instance ID to refer to.
    template<class Stored>
    void AddStoredLayout(Stored& stored, const std::string& className, int classID, int64_t localID,
                         ObjectOptions options = ObjectOptions());
    // A reference to instanceID is written as (fileIndex, localID).
    void MapInstanceID(int instanceID, int32_t fileIndex, int64_t localID);

    // The whole file. False, with GetError() saying why, for a version out of
    // range, a local ID used twice, a version 3 tree of a class with aligned fields, a 16-bit class ID or an old-format local
    // ID (before version 14, 32 bits) that does not fit, or data over 4 GiB.
    bool WriteToMemory(std::vector<uint8_t>& bytes);
    // Writes the file through the file system (WriteBytesToFile).
    bool WriteToFile(const std::string& path);
    const std::string& GetError() const { return m_Error; }

    // Where the last write put its fields, as offsets into the file's bytes,
    // for tests that damage one field on purpose.
    struct Layout
    {
        size_t metadataStart = 0;     // the first metadata byte (after the endianness byte before version 9)
        size_t metadataEnd = 0;
        size_t typesStart = 0;        // the type-tree flag (13 and later) or the type count
        size_t objectCount = 0;
        std::vector<size_t> records;  // each object record's path ID, in table order
        size_t scriptTypeCount = 0;   // 0 before version 11
        size_t externalCount = 0;
        size_t dataOffset = 0;        // what object starts count from
    };
    const Layout& GetLayout() const { return m_Layout; }

    // Used by the instance-ID conversion while this writer writes.
    void InstanceIDToLocal(int instanceID, LocalSerializedObjectIdentifier& identifier) const;

private:
    struct Entry
    {
        Object* object;  // null for a stored layout
        int64_t localID;
        ObjectOptions options;
        // A stored layout's data and type tree.
        std::function<void(StreamedBinaryWrite<false>&)> write;
        std::function<void(TypeTree&, uint32_t)> describe;
    };

    bool Fail(const std::string& message);
    // The identifier of a script component's script, when the file stores
    // or maps it (the script layer's hooks say which script it is).
    std::optional<LocalSerializedObjectIdentifier> ScriptOfComponent(Object& object) const;
    static void Describe(const Entry& entry, TypeTree& tree, uint32_t flags);

    int m_Version;
    bool m_BigEndian;
    bool m_TypeTrees = true;
    std::string m_EngineVersion;
    int m_TargetPlatform;
    uint32_t m_TransferFlags = 0;
    std::vector<FileIdentifier> m_Externals;
    std::vector<Entry> m_Objects;
    std::map<int, LocalSerializedObjectIdentifier> m_References;
    std::string m_Error;
    Layout m_Layout;
};

template<class Stored>
void SerializedFileWriter::AddStoredLayout(Stored& stored, const std::string& className, int classID, int64_t localID,
                                           ObjectOptions options)
{
    options.classID = classID;
    Entry entry{nullptr, localID, options, nullptr, nullptr};
    entry.write = [&stored, className](StreamedBinaryWrite<false>& transfer) { TransferObjectRoot(stored, transfer, className.c_str()); };
    entry.describe = [&stored, className](TypeTree& tree, uint32_t flags) {
        tree.Reset();
        ProxyTransfer proxy(tree, flags, &stored, (int)sizeof(Stored));
        TransferObjectRoot(stored, proxy, className.c_str());
    };
    m_Objects.push_back(std::move(entry));
}

// Releases a SerializedFile (its destructor is private).
struct SerializedFileReleaser
{
    void operator()(SerializedFile* file) const { file->Release(); }
};
typedef std::unique_ptr<SerializedFile, SerializedFileReleaser> SerializedFilePtr;

// Opens bytes in memory as a serialized file (a copy is kept for the file's
// lifetime). Returns InitializeRead's result; file is the opened file, also
// after a failure (it then holds no tables).
int OpenSerializedFileInMemory(const std::vector<uint8_t>& bytes, SerializedFilePtr& file, uint32_t flags = 0,
                               const std::string& pathName = "memory");
