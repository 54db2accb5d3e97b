#include "Tools/DataWriter/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The instance-ID conversion while writers write: the first writer installs
// it, the last puts back what was there before.
std::mutex gConversionMutex;
int gConversionUsers = 0;
LocalToInstanceIDFunction* gPreviousToInstanceID = nullptr;
InstanceIDToLocalFunction* gPreviousToLocal = nullptr;
thread_local const SerializedFileWriter* tActiveWriter = nullptr;

void WriterToLocal(int instanceID, LocalSerializedObjectIdentifier& identifier)
{
    if (tActiveWriter != nullptr)
        tActiveWriter->InstanceIDToLocal(instanceID, identifier);
    else if (gPreviousToLocal != nullptr)
        gPreviousToLocal(instanceID, identifier);
    else
        identifier = LocalSerializedObjectIdentifier();
}

void WriterToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID)
{
    if (gPreviousToInstanceID != nullptr)
        gPreviousToInstanceID(identifier, instanceID);
    else
        instanceID = 0;
}

class ScopedWriterConversion
{
public:
    explicit ScopedWriterConversion(const SerializedFileWriter& writer)
    {
        {
            std::lock_guard<std::mutex> lock(gConversionMutex);
            if (gConversionUsers++ == 0)
            {
                GetSerializedFileIDConversion(gPreviousToInstanceID, gPreviousToLocal);
                SetSerializedFileIDConversion(WriterToInstanceID, WriterToLocal);
            }
        }
        tActiveWriter = &writer;
    }
    ~ScopedWriterConversion()
    {
        tActiveWriter = nullptr;
        std::lock_guard<std::mutex> lock(gConversionMutex);
        if (--gConversionUsers == 0)
            SetSerializedFileIDConversion(gPreviousToInstanceID, gPreviousToLocal);
    }
    ScopedWriterConversion(const ScopedWriterConversion&) = delete;
    ScopedWriterConversion& operator=(const ScopedWriterConversion&) = delete;
};

// Appends fields in the file's byte order.
class ByteSink
{
public:
    explicit ByteSink(bool swap) : m_Swap(swap) {}

    template<class T>
    void Put(T value)
    {
        if (m_Swap && sizeof(T) > 1)
            SwapEndianBytes(value);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
    }
    void PutWords(const uint32_t (&words)[4])
    {
        for (uint32_t word : words)
            Put(word);
    }
    void PutString(const std::string& text)
    {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
    }
    void PutBytes(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
    }
    // Zero padding up to a multiple of the alignment from the start.
    void Align(size_t alignment)
    {
        while (m_Bytes.size() % alignment != 0)
            m_Bytes.push_back(0);
    }

    std::vector<uint8_t>& Bytes() { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
    bool m_Swap;
};

void PutBigEndianWord(uint8_t* at, uint32_t value)
{
    at[0] = (uint8_t)(value >> 24);
    at[1] = (uint8_t)(value >> 16);
    at[2] = (uint8_t)(value >> 8);
    at[3] = (uint8_t)value;
}

// The blob form: node count, string-buffer size, the 24-byte nodes, the strings.
void WriteBlobTypeTree(const TypeTree& tree, ByteSink& out)
{
    const dynamic_array<TypeTreeNode>& nodes = tree.GetNodes();
    const dynamic_array<char>& strings = tree.GetStringBuffer();
    out.Put((uint32_t)nodes.size());
    out.Put((uint32_t)strings.size());
    for (const TypeTreeNode& node : nodes)
    {
        out.Put(node.m_Version);
        out.Put(node.m_Level);
        out.Put(node.m_IsArray);
        out.Put(node.m_TypeStrOffset);
        out.Put(node.m_NameStrOffset);
        out.Put(node.m_ByteSize);
        out.Put(node.m_Index);
        out.Put(node.m_MetaFlag);
    }
    if (!strings.empty())
        out.PutBytes(strings.data(), strings.size());
}

// The recursive form of the older versions: names, the version's fields, the children.
void WriteRecursiveTypeTree(const TypeTreeIterator& node, int version, ByteSink& out)
{
    const TypeTreeNode* n = node.GetNode();
    const char* type = node.Type().c_str();
    const char* name = node.Name().c_str();
    out.PutString(type != nullptr ? type : "");
    out.PutString(name != nullptr ? name : "");
    out.Put((int32_t)n->m_ByteSize);
    if (version == 2)
    {
        out.Put((int32_t)0);
        out.Put((int32_t)n->m_Index);
        out.Put((int32_t)n->m_IsArray);
        out.Put((int32_t)n->m_Version);
        out.Put((int32_t)n->m_MetaFlag);
    }
    else if (version == 3)
    {
        out.Put((int32_t)n->m_IsArray);
        out.Put((int32_t)n->m_Version);
    }
    else
    {
        out.Put((int32_t)n->m_Index);
        out.Put((int32_t)n->m_IsArray);
        out.Put((int32_t)n->m_Version);
        out.Put((int32_t)n->m_MetaFlag);
    }
    int32_t childCount = 0;
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
        ++childCount;
    out.Put(childCount);
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
        WriteRecursiveTypeTree(child, version, out);
}

void WriteTypeTree(const TypeTree& tree, int version, ByteSink& out)
{
    if (version == 10 || version >= 12)
        WriteBlobTypeTree(tree, out);
    else
        WriteRecursiveTypeTree(tree.Root(), version, out);
}

// Rewrites a little-endian stream described by the tree into big-endian, in
// place. A colour's "rgba" word keeps its byte order, as the reader expects.
// False when the data ends before the tree does.
bool SwapStreamByTypeTree(const TypeTreeIterator& node, uint8_t* bytes, size_t size, size_t& position)
{
    const TypeTreeNode* n = node.GetNode();
    const TypeTreeIterator children = node.Children();
    if (n->m_IsArray)
    {
        if (position > size || size - position < 4)
            return false;
        int32_t count;
        std::memcpy(&count, bytes + position, 4);
        std::reverse(bytes + position, bytes + position + 4);
        position += 4;
        const TypeTreeIterator element = children.IsNull() ? TypeTreeIterator() : children.Next();
        if (count < 0 || (count > 0 && element.IsNull()))
            return false;
        const TypeTreeNode* e = count > 0 ? element.GetNode() : nullptr;
        if (e != nullptr && e->m_ByteSize == 1 && element.Children().IsNull())
        {
            if ((size_t)count > size - position)
                return false;
            position += (size_t)count;
        }
        else
        {
            for (int32_t i = 0; i < count; ++i)
                if (!SwapStreamByTypeTree(element, bytes, size, position))
                    return false;
        }
    }
    else if (children.IsNull())
    {
        if (position > size || n->m_ByteSize < 0 || (size_t)n->m_ByteSize > size - position)
            return false;
        const TypeTreeIterator father = node.Father();
        const bool colourWord = node.Name() == "rgba" && !father.IsNull() && father.Type() == "ColorRGBA";
        if (n->m_ByteSize > 1 && !colourWord)
            std::reverse(bytes + position, bytes + position + n->m_ByteSize);
        position += (size_t)n->m_ByteSize;
    }
    else
    {
        for (TypeTreeIterator child = children; !child.IsNull(); child = child.Next())
            if (!SwapStreamByTypeTree(child, bytes, size, position))
                return false;
    }
    if (n->m_MetaFlag & kAlignBytesFlag)
        position = std::min(size, (position + 3) & ~size_t(3));
    return true;
}

// Version 3 trees store no meta flags, so they cannot say where data is aligned.
bool HasAlignedField(const TypeTree& tree)
{
    for (const TypeTreeNode& node : tree.GetNodes())
        if (node.m_MetaFlag & (kAlignBytesFlag | kAnyChildUsesAlignBytesFlag))
            return true;
    return false;
}

std::vector<uint8_t> TransferToBytes(Object* object, const std::function<void(StreamedBinaryWrite<false>&)>& write, uint32_t flags)
{
    BlockMemoryCacheWriter back(kMemDefault);
    StreamedBinaryWrite<false> writer;
    writer.Init(flags, BuildTargetSelection()).InitWrite(back);
    if (object != nullptr)
        object->VirtualRedirectTransfer(writer);
    else
        write(writer);
    writer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes(back.GetFileLength());
    MemoryCacherReadBlocks reader(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

struct WrittenType
{
    int32_t typeID;
    Hash128 typeHash;
    Hash128 scriptID;
    TypeTree tree{kMemTypeTree};
};

// Owns the bytes that the block reader lends; the holder base is built first.
struct OwnedBytes
{
    explicit OwnedBytes(const std::vector<uint8_t>& source) : bytes(source)
    {
        if (bytes.empty())
            bytes.push_back(0);
        for (size_t i = 0; i < bytes.size(); i += kBlockSize)
            blocks.push_back(bytes.data() + i);
    }
    enum { kBlockSize = 4096 };
    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> blocks;
};

class OwnedMemoryCacher : private OwnedBytes, public MemoryCacherReadBlocks
{
public:
    OwnedMemoryCacher(const std::vector<uint8_t>& source, const std::string& pathName)
        : OwnedBytes(source), MemoryCacherReadBlocks(blocks.data(), source.size(), kBlockSize), m_PathName(pathName)
    {
    }
    const char* GetPathName() const override { return m_PathName.c_str(); }

private:
    std::string m_PathName;
};
}

SerializedFileWriter::SerializedFileWriter(int version, bool bigEndian)
    : m_Version(version), m_BigEndian(bigEndian), m_EngineVersion(kSerializedFileEngineVersion),
      m_TargetPlatform(kSerializedFileBuildTarget)
{
}

int SerializedFileWriter::AddExternal(const FileIdentifier& file)
{
    m_Externals.push_back(file);
    return (int)m_Externals.size();
}

int SerializedFileWriter::AddExternal(const std::string& pathName, const ZuvevGUID& guid, int type)
{
    FileIdentifier file;
    file.pathName = pathName;
    file.guid = guid;
    file.type = type;
    return AddExternal(file);
}

void SerializedFileWriter::AddObject(Object& object, int64_t localID, const ObjectOptions& options)
{
    m_Objects.push_back(Entry{&object, localID, options, nullptr, nullptr});
    MapInstanceID(object.GetInstanceID(), 0, localID);
}

void SerializedFileWriter::MapInstanceID(int instanceID, int32_t fileIndex, int64_t localID)
{
    if (instanceID == 0)
        return;
    LocalSerializedObjectIdentifier identifier;
    identifier.localSerializedFileIndex = fileIndex;
    identifier.localIdentifierInFile = localID;
    m_References[instanceID] = identifier;
}

// Weak: the writer does not link the object life cycle; a program that has
// script components has the hooks, and the script layer installs them.
ScriptComponentHooks* GetScriptComponentHooks() __attribute__((weak));

// The class-ID test above the cast proves the type; the sanitizer's own check
// of the cast would need the component's type information, which lives in a
// library the writer does not link.
__attribute__((no_sanitize("vptr")))
std::optional<LocalSerializedObjectIdentifier> SerializedFileWriter::ScriptOfComponent(Object& object) const
{
    ScriptComponentHooks* hooks = &GetScriptComponentHooks != nullptr ? GetScriptComponentHooks() : nullptr;
    if (hooks == nullptr || !Object::IsDerivedFromClassID(object.GetClassID(), kMonoBehaviourClassID))
        return std::nullopt;
    // Only a script this file stores or refers to has an identifier.
    const Zuvev::Component& component = static_cast<const Zuvev::Component&>(object);
    std::map<int, LocalSerializedObjectIdentifier>::const_iterator found = m_References.find(hooks->GetScript(component).GetInstanceID());
    if (found == m_References.end())
        return std::nullopt;
    return found->second;
}

void SerializedFileWriter::InstanceIDToLocal(int instanceID, LocalSerializedObjectIdentifier& identifier) const
{
    std::map<int, LocalSerializedObjectIdentifier>::const_iterator found = m_References.find(instanceID);
    identifier = found != m_References.end() ? found->second : LocalSerializedObjectIdentifier();
}

void SerializedFileWriter::Describe(const Entry& entry, TypeTree& tree, uint32_t flags)
{
    if (entry.object != nullptr)
        GenerateTypeTree(*entry.object, tree, flags);
    else
        entry.describe(tree, flags);
}

bool SerializedFileWriter::Fail(const std::string& message)
{
    m_Error = message;
    return false;
}

bool SerializedFileWriter::WriteToMemory(std::vector<uint8_t>& bytes)
{
    bytes.clear();
    m_Error.clear();
    const int v = m_Version;
    if (v < 2 || v > kSerializedFileNewestVersion)
        return Fail(Format("version %d cannot be written (2 to %d)", v, (int)kSerializedFileNewestVersion));

    std::vector<Entry> objects = m_Objects;
    std::stable_sort(objects.begin(), objects.end(), [](const Entry& a, const Entry& b) { return a.localID < b.localID; });
    for (size_t i = 1; i < objects.size(); ++i)
        if (objects[i].localID == objects[i - 1].localID)
            return Fail(Format("local ID %lld is used twice", (long long)objects[i].localID));

    const uint32_t flags = m_TransferFlags | kReadWriteFromSerializedFile | kSerializedFilePass;

    // A script component is keyed by its own script when the caller names none.
    for (Entry& entry : objects)
        if (entry.object != nullptr && !entry.options.script.has_value())
            entry.options.script = ScriptOfComponent(*entry.object);

    // Script types (versions 11 and later) in first-use order.
    std::vector<LocalSerializedObjectIdentifier> scripts;
    std::vector<int16_t> scriptIndex(objects.size(), -1);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (!objects[i].options.script.has_value() || v < 11)
            continue;
        const LocalSerializedObjectIdentifier& script = *objects[i].options.script;
        size_t index = 0;
        while (index < scripts.size() && !(scripts[index].localSerializedFileIndex == script.localSerializedFileIndex &&
                                           scripts[index].localIdentifierInFile == script.localIdentifierInFile))
            ++index;
        if (index == scripts.size())
            scripts.push_back(script);
        scriptIndex[i] = (int16_t)index;
    }

    // Object data, each object 8-byte aligned, and the types in first-use order.
    std::vector<WrittenType> types;
    std::vector<uint32_t> starts(objects.size()), sizes(objects.size());
    std::vector<int32_t> typeIDs(objects.size());
    std::vector<uint8_t> data;
    {
        ScopedWriterConversion conversion(*this);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const Entry& entry = objects[i];
            const int classID = entry.options.classID >= 0 ? entry.options.classID : entry.object->GetClassID();
            if (classID > 0xFFFF)
                return Fail(Format("class ID %d does not fit in a record", classID));
            if (v < 14 && (entry.localID < INT32_MIN || entry.localID > INT32_MAX))
                return Fail(Format("local ID %lld does not fit in a version %d file", (long long)entry.localID, v));
            int32_t typeID = entry.options.typeID;
            if (typeID == 0)
                typeID = v >= 13 && scriptIndex[i] >= 0 ? -(scriptIndex[i] + 1) : classID;
            typeIDs[i] = typeID;

            size_t typeIndex = 0;
            while (typeIndex < types.size() && types[typeIndex].typeID != typeID)
                ++typeIndex;
            if (typeIndex == types.size())
            {
                types.emplace_back();
                types.back().typeID = typeID;
                types.back().typeHash = entry.options.typeHash;
                types.back().scriptID = entry.options.scriptID;
                Describe(entry, types.back().tree, flags);
                if (v == 3 && m_TypeTrees && HasAlignedField(types.back().tree))
                    return Fail(Format("version 3 type trees cannot describe the aligned fields of class %d", classID));
            }

            std::vector<uint8_t> objectBytes = TransferToBytes(entry.object, entry.write, flags);
            if (m_BigEndian)
            {
                // This object's own layout: objects of one type may differ (script components).
                TypeTree tree(kMemTypeTree);
                Describe(entry, tree, flags);
                size_t position = 0;
                if (!SwapStreamByTypeTree(tree.Root(), objectBytes.data(), objectBytes.size(), position))
                    return Fail(Format("the data of local ID %lld does not follow its type tree", (long long)entry.localID));
            }
            while (data.size() % 8 != 0)
                data.push_back(0);
            if (data.size() + objectBytes.size() > 0xF0000000u)
                return Fail("the object data does not fit in a serialized file");
            starts[i] = (uint32_t)data.size();
            sizes[i] = (uint32_t)objectBytes.size();
            data.insert(data.end(), objectBytes.begin(), objectBytes.end());
        }
    }

    Layout layout;
    ByteSink meta(m_BigEndian);
    if (v >= 7)
        meta.PutString(m_EngineVersion);
    if (v >= 8)
        meta.Put((int32_t)m_TargetPlatform);
    layout.typesStart = meta.Size();
    if (v >= 13)
    {
        meta.Put((uint8_t)(m_TypeTrees ? 1 : 0));
        meta.Put((int32_t)types.size());
        for (const WrittenType& type : types)
        {
            meta.Put(type.typeID);
            if (IsTypeIDScript(type.typeID))
                meta.PutWords(type.scriptID.hashData.u32);
            meta.PutWords(type.typeHash.hashData.u32);
            if (m_TypeTrees)
                WriteTypeTree(type.tree, v, meta);
        }
    }
    else
    {
        meta.Put((int32_t)(m_TypeTrees ? types.size() : 0));
        if (m_TypeTrees)
            for (const WrittenType& type : types)
            {
                meta.Put(type.typeID);
                WriteTypeTree(type.tree, v, meta);
            }
    }
    if (v >= 7 && v <= 13)
        meta.Put((int32_t)0);

    // The data offset of versions 9 and later is not known before the metadata
    // is complete; records store starts relative to it, so only the legacy
    // layout (absolute starts, data after the header) adds anything.
    const uint32_t legacyDataStart = 32;
    layout.objectCount = meta.Size();
    meta.Put((int32_t)objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const Entry& entry = objects[i];
        if (v >= 14)
        {
            meta.Align(4);
            layout.records.push_back(meta.Size());
            meta.Put(entry.localID);
        }
        else
        {
            layout.records.push_back(meta.Size());
            meta.Put((int32_t)entry.localID);
        }
        meta.Put(v >= 9 ? starts[i] : starts[i] + legacyDataStart);
        meta.Put(sizes[i]);
        meta.Put(typeIDs[i]);
        const int classID = entry.options.classID >= 0 ? entry.options.classID : entry.object->GetClassID();
        meta.Put((uint16_t)classID);
        if (v <= 10)
            meta.Put((uint16_t)0);
        else
            meta.Put(scriptIndex[i]);
        if (v >= 15)
            meta.Put((uint8_t)(entry.options.stripped ? 1 : 0));
    }
    if (v >= 11)
    {
        layout.scriptTypeCount = meta.Size();
        meta.Put((int32_t)scripts.size());
        for (const LocalSerializedObjectIdentifier& script : scripts)
        {
            meta.Put(script.localSerializedFileIndex);
            if (v >= 14)
            {
                meta.Align(4);
                meta.Put(script.localIdentifierInFile);
            }
            else
                meta.Put((int32_t)script.localIdentifierInFile);
        }
    }
    layout.externalCount = meta.Size();
    meta.Put((int32_t)m_Externals.size());
    for (const FileIdentifier& file : m_Externals)
    {
        if (v >= 6)
            meta.PutString("");
        if (v >= 5)
        {
            meta.PutWords(file.guid.data);
            meta.Put(file.type);
        }
        meta.PutString(file.pathName);
    }
    if (v >= 5)
        meta.PutString("");

    uint8_t header[kSerializedFileHeaderSize] = {};
    PutBigEndianWord(header + 8, (uint32_t)v);
    if (v >= 9)
    {
        const uint64_t dataOffset = ((uint64_t)kSerializedFileHeaderSize + meta.Size() + 15) & ~uint64_t(15);
        const uint64_t fileSize = dataOffset + data.size();
        if (fileSize > 0xFFFFFFFFu)
            return Fail("the file is larger than 4 GiB");
        PutBigEndianWord(header, (uint32_t)meta.Size());
        PutBigEndianWord(header + 4, (uint32_t)fileSize);
        PutBigEndianWord(header + 12, (uint32_t)dataOffset);
        header[16] = m_BigEndian ? 1 : 0;
        bytes.assign(header, header + sizeof(header));
        bytes.insert(bytes.end(), meta.Bytes().begin(), meta.Bytes().end());
        bytes.resize((size_t)dataOffset, 0);
        bytes.insert(bytes.end(), data.begin(), data.end());
        layout.metadataStart = kSerializedFileHeaderSize;
        layout.dataOffset = (size_t)dataOffset;
    }
    else
    {
        // Header, data, then the endianness byte and the metadata at the end.
        const uint64_t metadataSize = 1 + meta.Size();
        const uint64_t fileSize = legacyDataStart + data.size() + metadataSize;
        if (fileSize > 0xFFFFFFFFu)
            return Fail("the file is larger than 4 GiB");
        PutBigEndianWord(header, (uint32_t)metadataSize);
        PutBigEndianWord(header + 4, (uint32_t)fileSize);
        bytes.assign(header, header + sizeof(header));
        bytes.resize(legacyDataStart, 0);
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.push_back(m_BigEndian ? 1 : 0);
        layout.metadataStart = bytes.size();
        bytes.insert(bytes.end(), meta.Bytes().begin(), meta.Bytes().end());
    }
    // Metadata offsets so far count from the metadata start.
    layout.metadataEnd = layout.metadataStart + meta.Size();
    layout.typesStart += layout.metadataStart;
    layout.objectCount += layout.metadataStart;
    for (size_t& record : layout.records)
        record += layout.metadataStart;
    if (v >= 11)
        layout.scriptTypeCount += layout.metadataStart;
    layout.externalCount += layout.metadataStart;
    m_Layout = layout;
    return true;
}

bool SerializedFileWriter::WriteToFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!WriteToMemory(bytes))
        return false;
    if (!WriteBytesToFile(bytes.data(), bytes.size(), path))
        return Fail(Format("could not write '%s'", path.c_str()));
    return true;
}

int OpenSerializedFileInMemory(const std::vector<uint8_t>& bytes, SerializedFilePtr& file, uint32_t flags, const std::string& pathName)
{
    file.reset(new SerializedFile());
    ResourceImageGroup images;
    return file->InitializeRead(pathName, new OwnedMemoryCacher(bytes, pathName), images, flags);
}
