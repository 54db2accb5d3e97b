#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/Word.h"

const char* const kSerializedFileEngineVersion = "5.3.2p4";
const char* const kAssetBundleVersionNumber = "2";

namespace
{
const uint32_t kHideAllFlags = 0x3F;
const int32_t kDefaultResourcesScriptLocalID = 12000;

// Fields of the metadata block, each checked against its end. A read past the
// end fails the reader for good and yields zeros.
class MetadataReader
{
public:
    MetadataReader(const uint8_t* begin, const uint8_t* end, bool swap) : m_Begin(begin), m_Cursor(begin), m_End(end), m_Swap(swap) {}

    bool Failed() const { return m_Failed; }
    const char* FailedField() const { return m_FailedField; }
    size_t Left() const { return (size_t)(m_End - m_Cursor); }
    const uint8_t*& Cursor() { return m_Cursor; }
    const uint8_t* End() const { return m_End; }
    void Fail(const char* field)
    {
        if (!m_Failed)
            m_FailedField = field;
        m_Failed = true;
    }

    template<class T>
    T Read(const char* field)
    {
        T value{};
        if (m_Failed || Left() < sizeof(T))
        {
            Fail(field);
            return T{};
        }
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_Swap && sizeof(T) > 1)
            SwapEndianBytes(value);
        return value;
    }

    // For a caller that checked Left() first: no bounds check.
    template<class T>
    T ReadUnchecked()
    {
        T value;
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_Swap && sizeof(T) > 1)
            SwapEndianBytes(value);
        return value;
    }
    void Align4Unchecked() { m_Cursor += ((size_t)(m_Begin - m_Cursor)) & 3; }

    void ReadWords(uint32_t (&words)[4], const char* field)
    {
        for (uint32_t& word : words)
            word = Read<uint32_t>(field);
    }

    // Ends at the zero byte or at the end of the metadata.
    std::string ReadString()
    {
        if (m_Failed || Left() == 0)
            return std::string();
        const void* zero = std::memchr(m_Cursor, 0, Left());
        const uint8_t* stop = zero != nullptr ? static_cast<const uint8_t*>(zero) : m_End;
        std::string text(reinterpret_cast<const char*>(m_Cursor), (size_t)(stop - m_Cursor));
        m_Cursor = zero != nullptr ? stop + 1 : m_End;
        return text;
    }

    // Zero padding up to a multiple of 4 counted from the metadata start.
    void Align4(const char* field)
    {
        const size_t offset = (size_t)(m_Cursor - m_Begin);
        const size_t padding = ((offset + 3) & ~size_t(3)) - offset;
        if (m_Failed || Left() < padding)
        {
            Fail(field);
            return;
        }
        m_Cursor += padding;
    }

    // A count of records of at least minSize bytes each that the bytes left can hold.
    int32_t ReadCount(size_t minSize, const char* field)
    {
        const int32_t count = Read<int32_t>(field);
        if (count < 0 || (uint64_t)count * minSize > Left())
        {
            Fail(field);
            return 0;
        }
        return count;
    }

private:
    const uint8_t* m_Begin;
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Swap;
    bool m_Failed = false;
    const char* m_FailedField = "";
};

uint32_t ReadBigEndianWord(const uint8_t* bytes)
{
    return ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8) | (uint32_t)bytes[3];
}

bool IsDefaultResources(const FileIdentifier& file)
{
    return StrICmp(file.pathName.c_str(), "library/zuvev default resources") == 0 || file.guid == ZuvevGUID(0, 0, 14, 0);
}

int16_t PatchedClassID(int16_t classID)
{
    switch (classID)
    {
        case 241: return 240;
        case 243: return 273;
        case 245: return 272;
        case 1012: return 1011;
        default: return classID;
    }
}
}

SerializedFile::SerializedFile()
    : m_BaseOffset(0),
      m_ActualFileSize(0),
      m_IsBigEndian(false),
      m_IsMemoryOrCacheBacked(false),
      m_ReadFlags(0),
      m_HasTypeTrees(false),
      m_TargetPlatform(kBuildNoTargetPlatform),
      m_ObjectLabel(kMemBaseObject),
      m_ScriptTypes(kMemSerialization),
      m_Externals(1024, kMemSerialization),
      m_RefCount(1),
      m_Version(0)
{
}

SerializedFile::~SerializedFile()
{
    m_ReadFile.reset();
    for (ResourceImage*& image : m_ResourceImageGroup.resourceImages)
    {
        delete image;
        image = nullptr;
    }
}

void SerializedFile::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int SerializedFile::InitializeRead(const std::string& path, ResourceImageGroup& resourceImages, int blockSize, int blockCount,
                                   uint32_t flags, uint32_t baseOffset, int64_t fileSize)
{
    return Open(path, new FileCacherRead(path, blockSize, blockCount), resourceImages, flags, baseOffset, fileSize);
}

int SerializedFile::InitializeRead(const std::string& pathName, CacheReaderBase* ownedCacher, ResourceImageGroup& resourceImages,
                                   uint32_t flags, uint32_t baseOffset, int64_t fileSize)
{
    return Open(pathName, ownedCacher, resourceImages, flags, baseOffset, fileSize);
}

int SerializedFile::Open(const std::string& pathName, CacheReaderBase* cacher, ResourceImageGroup& resourceImages, uint32_t flags,
                         uint32_t baseOffset, int64_t fileSize)
{
    m_PathName = pathName;
    m_ReadFile.reset(cacher);
    for (int i = 0; i < 3; ++i)
    {
        delete m_ResourceImageGroup.resourceImages[i];
        m_ResourceImageGroup.resourceImages[i] = resourceImages.resourceImages[i];
        resourceImages.resourceImages[i] = nullptr;
    }
    m_ReadFlags = flags | kSerializedFilePass;
    m_BaseOffset = baseOffset;
    const uint64_t length = m_ReadFile->GetFileLength();
    uint64_t size = fileSize < 0 ? length : (uint64_t)fileSize;
    // A size from the opener that the file cannot hold, or one the format cannot express, is refused.
    if (fileSize < 0)
        size = length > baseOffset ? length - baseOffset : 0;
    if ((uint64_t)baseOffset + size > length || size > 0xFFFFFFFFu)
    {
        ErrorString(Format("The serialized file '%s' is not as long as it was opened for.", pathName.c_str()).c_str());
        return -1;
    }
    m_ActualFileSize = (uint32_t)size;
    const int result = ReadHeader();
    if (result != 0)
        ClearTables();
    return result;
}

void SerializedFile::ClearTables()
{
    m_Types.clear();
    m_ScriptEqualStates.clear();
    m_Objects.clear();
    m_ScriptTypes.clear();
    m_Externals.clear();
    m_HasTypeTrees = false;
}

int SerializedFile::ReadHeader()
{
    if (m_ActualFileSize < kSerializedFileHeaderSize)
        return -1;
    uint8_t header[kSerializedFileHeaderSize];
    if (!m_ReadFile->DirectRead(header, m_BaseOffset, sizeof(header)))
        return -1;
    const uint32_t metadataSize = ReadBigEndianWord(header);
    const uint32_t headerFileSize = ReadBigEndianWord(header + 4);
    const uint32_t version = ReadBigEndianWord(header + 8);
    uint32_t dataOffset = ReadBigEndianWord(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version < 2)
        return -1;
    if (version > kSerializedFileNewestVersion)
        return 1;
    m_Version = (int)version;

    uint64_t metadataStart;
    uint64_t metadataLength;
    uint64_t objectsEnd;
    uint8_t endianness;
    if (version >= 9)
    {
        if (dataOffset > headerFileSize || (uint64_t)m_BaseOffset + headerFileSize > (uint64_t)m_BaseOffset + m_ActualFileSize)
            return -1;
        endianness = header[16];
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        objectsEnd = headerFileSize;
        if (metadataStart + metadataLength > headerFileSize)
        {
            ErrorString(Format("The serialized file '%s' is corrupted: its metadata does not fit inside the file.", m_PathName.c_str()).c_str());
            return -1;
        }
    }
    else
    {
        if (metadataSize == 0 || metadataSize > headerFileSize || headerFileSize > m_ActualFileSize)
            return -1;
        metadataStart = headerFileSize - metadataSize;
        if (!m_ReadFile->DirectRead(&endianness, m_BaseOffset + metadataStart, 1))
            return -1;
        metadataStart += 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        objectsEnd = headerFileSize - metadataSize;
    }
    if (endianness > 1)
        return -1;
    m_IsBigEndian = endianness == 1;

    dynamic_array<uint8_t> metadata(kMemSerialization);
    metadata.resize_uninitialized((size_t)metadataLength);
    if (metadataLength != 0 && !m_ReadFile->DirectRead(metadata.data(), m_BaseOffset + (size_t)metadataStart, (size_t)metadataLength))
        return -1;
    if (!ReadMetadata(metadata.data(), metadata.data() + metadata.size(), dataOffset, objectsEnd, m_IsBigEndian))
        return -1;
    if (version <= 10 && !ExtractLegacyScriptReferences())
        return -1;
    PatchDeprecatedClassIDs();
    return 0;
}

bool SerializedFile::ReadMetadata(const uint8_t* begin, const uint8_t* end, uint32_t dataOffset, uint64_t objectsEnd, bool swap)
{
    const int v = m_Version;
    MetadataReader in(begin, end, swap);
    const char* path = m_PathName.c_str();

    if (v >= 7)
        m_EngineVersion = in.ReadString();
    if (v >= 8)
    {
        m_TargetPlatform = in.Read<int32_t>("target platform");
        if (!in.Failed() && m_TargetPlatform != kSerializedFileBuildTarget)
        {
            ErrorString(Format("The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                               "Please make sure to build AssetBundles using the build target platform that it is used by.\n"
                               "File's Build target is: %d\n",
                               m_TargetPlatform)
                            .c_str());
            return false;
        }
    }

    // Types.
    if (v >= 13)
    {
        m_HasTypeTrees = in.Read<uint8_t>("type-tree flag") != 0;
        const int32_t count = in.ReadCount(4 + 16, "type count");
        for (int32_t i = 0; i < count && !in.Failed(); ++i)
        {
            const int32_t typeID = in.Read<int32_t>("type ID");
            Type type;
            if (IsTypeIDScript(typeID))
                in.ReadWords(type.m_ScriptID, "script ID hash");
            in.ReadWords(type.m_OldTypeHash, "type hash");
            if (in.Failed())
                break;
            if (m_HasTypeTrees)
            {
                type.m_OldType.reset(new TypeTree(kMemTypeTree));
                if (!ReadTypeTree(*type.m_OldType, in.Cursor(), in.End(), v, swap))
                    in.Fail("type tree");
            }
            if (!in.Failed() && !m_Types.emplace(typeID, std::move(type)).second)
                in.Fail("type table (a type is listed twice)");
        }
    }
    else
    {
        const int32_t count = in.ReadCount(4, "type count");
        m_HasTypeTrees = count > 0;
        for (int32_t i = 0; i < count && !in.Failed(); ++i)
        {
            const int32_t classID = in.Read<int32_t>("class ID");
            if (in.Failed())
                break;
            Type type;
            type.m_OldType.reset(new TypeTree(kMemTypeTree));
            if (!ReadTypeTree(*type.m_OldType, in.Cursor(), in.End(), v, swap))
                in.Fail("type tree");
            if (!in.Failed() && !m_Types.emplace(classID, std::move(type)).second)
                in.Fail("type table (a type is listed twice)");
        }
    }
    if (v >= 7 && v <= 13)
        in.Read<int32_t>("types");

    // Objects.
    const size_t recordSize = (v >= 14 ? 8 : 4) + 4 + 4 + 4 + 2 + 2 + (v >= 15 ? 1 : 0);
    const int32_t objectCount = in.ReadCount(recordSize, "object count");
    m_Objects.c.reserve((size_t)objectCount);
    bool sorted = true;
    for (int32_t i = 0; i < objectCount && !in.Failed(); ++i)
    {
        int64_t pathID;
        ObjectInfo info;
        uint64_t start;
        if (in.Left() >= recordSize + 3)
        {
            // The whole record fits, padding included: read without a check per field.
            if (v >= 14)
            {
                in.Align4Unchecked();
                pathID = in.ReadUnchecked<int64_t>();
            }
            else
                pathID = in.ReadUnchecked<int32_t>();
            start = (uint64_t)in.ReadUnchecked<uint32_t>() + dataOffset;
            info.byteSize = in.ReadUnchecked<uint32_t>();
            info.typeID = in.ReadUnchecked<int32_t>();
            info.classID = (int16_t)in.ReadUnchecked<uint16_t>();
            if (v <= 10)
                in.ReadUnchecked<uint16_t>();
            else
                info.scriptTypeIndex = in.ReadUnchecked<int16_t>();
            if (v >= 15)
                info.stripped = in.ReadUnchecked<uint8_t>();
        }
        else
        {
            if (v >= 14)
            {
                in.Align4("object table");
                pathID = in.Read<int64_t>("object path ID");
            }
            else
                pathID = in.Read<int32_t>("object path ID");
            start = (uint64_t)in.Read<uint32_t>("object byte start") + dataOffset;
            info.byteSize = in.Read<uint32_t>("object byte size");
            info.typeID = in.Read<int32_t>("object type ID");
            info.classID = (int16_t)in.Read<uint16_t>("object class ID");
            if (v <= 10)
                in.Read<uint16_t>("object record");
            else
                info.scriptTypeIndex = in.Read<int16_t>("object script type index");
            if (v >= 15)
                info.stripped = in.Read<uint8_t>("object stripped flag");
            if (in.Failed())
                break;
        }
        if (start + info.byteSize > 0xFFFFFFFFu || start + info.byteSize > objectsEnd)
        {
            ErrorString(Format("The serialized file '%s' is corrupted: the data of object %lld lies outside the file.", path, (long long)pathID).c_str());
            return false;
        }
        info.byteStart = (uint32_t)start;
        if (!m_Objects.c.empty() && pathID <= m_Objects.c.back().first)
            sorted = false;
        m_Objects.push_unsorted(pathID, info);
    }
    if (!sorted && !in.Failed())
    {
        // Lookups are binary searches: a table stored out of order is sorted, one that lists an ID twice is refused.
        std::stable_sort(m_Objects.c.begin(), m_Objects.c.end(),
                         [](const ObjectMap::value_type& a, const ObjectMap::value_type& b) { return a.first < b.first; });
        for (size_t i = 1; i < m_Objects.c.size(); ++i)
            if (m_Objects.c[i].first == m_Objects.c[i - 1].first)
                in.Fail("object table (a path ID is listed twice)");
    }

    if (!in.Failed() && !m_Objects.empty() && !m_HasTypeTrees && (m_ReadFlags & kIsBuiltinResourcesFile) == 0)
    {
        const size_t newline = m_EngineVersion.find('\n');
        const bool matches = newline != std::string::npos ? m_EngineVersion.compare(newline + 1, std::string::npos, kAssetBundleVersionNumber) == 0
                                                           : m_EngineVersion == kSerializedFileEngineVersion;
        if (!matches)
        {
            ErrorString(Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.", path,
                               kSerializedFileEngineVersion, m_EngineVersion.c_str())
                            .c_str());
            return false;
        }
    }

    if (v >= 11)
    {
        const int32_t count = in.ReadCount(8, "script type count");
        m_ScriptTypes.reserve((size_t)count);
        for (int32_t i = 0; i < count && !in.Failed(); ++i)
        {
            LocalSerializedObjectIdentifier script;
            script.localSerializedFileIndex = in.Read<int32_t>("script file index");
            if (v >= 14)
            {
                in.Align4("script types");
                script.localIdentifierInFile = in.Read<int64_t>("script local ID");
            }
            else
                script.localIdentifierInFile = in.Read<int32_t>("script local ID");
            if (!in.Failed())
                m_ScriptTypes.push_back(script);
        }
    }

    const int32_t externalCount = in.ReadCount(v < 5 ? 1 : 21, "external count");
    for (int32_t i = 0; i < externalCount && !in.Failed(); ++i)
    {
        FileIdentifier file;
        if (v >= 6)
            in.ReadString();
        if (v >= 5)
        {
            in.ReadWords(file.guid.data, "external GUID");
            file.type = in.Read<int32_t>("external type");
        }
        file.pathName = in.ReadString();
        if (!in.Failed())
            m_Externals.push_back(file);
    }
    if (v >= 5)
        in.ReadString();

    if (in.Failed())
    {
        ErrorString(Format("The serialized file '%s' is corrupted: its %s does not fit in its metadata.", path, in.FailedField()).c_str());
        return false;
    }
    return true;
}

bool SerializedFile::ExtractLegacyScriptReferences()
{
    for (ObjectMap::value_type& entry : m_Objects.c)
    {
        ObjectInfo& info = entry.second;
        if (info.classID != kMonoBehaviourClassID)
            continue;
        std::map<int32_t, Type>::const_iterator type = m_Types.find(info.typeID);
        const TypeTree* tree = type != m_Types.end() ? type->second.m_OldType.get() : nullptr;
        if (tree == nullptr)
        {
            ErrorString("Script extraction failure");
            return false;
        }
        uint64_t offset = 0;
        bool found = false;
        for (TypeTreeIterator child = tree->Root().Children(); !child.IsNull(); child = child.Next())
        {
            if (child.Name() == "m_Script")
            {
                found = true;
                break;
            }
            const TypeTreeNode* node = child.GetNode();
            if (node->m_ByteSize == -1)
                break;
            offset += (uint32_t)node->m_ByteSize;
            if (node->m_MetaFlag & kAlignBytesFlag)
                offset = (offset + 3) & ~uint64_t(3);
        }
        // The reference must lie inside the object's own bytes.
        int32_t words[2];
        if (!found || offset + sizeof(words) > info.byteSize ||
            !m_ReadFile->DirectRead(words, m_BaseOffset + info.byteStart + (size_t)offset, sizeof(words)))
        {
            ErrorString("Script extraction failure");
            return false;
        }
        if (m_IsBigEndian)
        {
            SwapEndianBytes(words[0]);
            SwapEndianBytes(words[1]);
        }
        size_t index = 0;
        while (index < m_ScriptTypes.size() &&
               !(m_ScriptTypes[index].localSerializedFileIndex == words[0] && m_ScriptTypes[index].localIdentifierInFile == words[1]))
            ++index;
        if (index == m_ScriptTypes.size())
        {
            if (index >= 0x7FFF)
            {
                ErrorString("Script extraction failure");
                return false;
            }
            LocalSerializedObjectIdentifier script;
            script.localSerializedFileIndex = words[0];
            script.localIdentifierInFile = words[1];
            m_ScriptTypes.push_back(script);
        }
        info.scriptTypeIndex = (int16_t)index;
    }
    return true;
}

void SerializedFile::PatchDeprecatedClassIDs()
{
    for (ObjectMap::value_type& entry : m_Objects.c)
    {
        ObjectInfo& info = entry.second;
        if (info.classID == kMonoBehaviourClassID && info.scriptTypeIndex >= 0 && (size_t)info.scriptTypeIndex < m_ScriptTypes.size())
        {
            const LocalSerializedObjectIdentifier& script = m_ScriptTypes[(size_t)info.scriptTypeIndex];
            const FileIdentifier* external = script.localSerializedFileIndex > 0 ? GetExternal(script.localSerializedFileIndex) : nullptr;
            if (external != nullptr && IsDefaultResources(*external) && script.localIdentifierInFile == kDefaultResourcesScriptLocalID)
            {
                info.classID = 218;
                info.scriptTypeIndex = -1;
            }
        }
        info.classID = PatchedClassID(info.classID);
    }
}

int SerializedFile::GetClassID(int64_t pathID) const
{
    const ObjectInfo* found = FindObject(pathID);
    return found != nullptr ? found->classID : -1;
}

const TypeTree* SerializedFile::GetTypeTree(int64_t pathID)
{
    const ObjectInfo* found = FindObject(pathID);
    if (found == nullptr)
        return nullptr;
    std::map<int32_t, Type>::const_iterator type = m_Types.find(found->typeID);
    return type != m_Types.end() ? type->second.m_OldType.get() : nullptr;
}

void SerializedFile::GetAllFileIDs(dynamic_array<int64_t>& fileIDs) const
{
    fileIDs.reserve(fileIDs.size() + m_Objects.c.size());
    // Tables hold long runs of one class: the class is looked up once per run.
    int lastClassID = -1;
    bool producible = false;
    for (const ObjectMap::value_type& entry : m_Objects.c)
    {
        if (entry.second.classID != lastClassID)
        {
            lastClassID = entry.second.classID;
            const Object::RTTI* rtti = Object::ClassIDToRTTI(lastClassID);
            producible = rtti != nullptr && rtti->factory != nullptr;
        }
        if (producible)
            fileIDs.push_back(entry.first);
    }
}

bool SerializedFile::GetProduceData(int64_t pathID, int& classID, LocalSerializedObjectIdentifier& scriptReference,
                                    MemLabelIdentifier& label) const
{
    const ObjectInfo* found = FindObject(pathID);
    if (found == nullptr)
        return false;
    const ObjectInfo& info = *found;
    classID = info.classID;
    scriptReference.localSerializedFileIndex = -1;
    scriptReference.localIdentifierInFile = 0;
    if (info.scriptTypeIndex >= 0 && (size_t)info.scriptTypeIndex < m_ScriptTypes.size())
    {
        const LocalSerializedObjectIdentifier& script = m_ScriptTypes[(size_t)info.scriptTypeIndex];
        // A script in an external that the file does not list is no script at all.
        if (script.localSerializedFileIndex == 0 || GetExternal(script.localSerializedFileIndex) != nullptr)
            scriptReference = script;
    }
    label = m_ObjectLabel;
    return true;
}

void SerializedFile::Type::CompareAgainstNewType(const TypeTree* runtimeTree)
{
    if (m_OldType != nullptr && runtimeTree != nullptr)
        m_EqualState = IsStreamedBinaryCompatible(m_OldType->Root(), runtimeTree->Root()) ? 0 : 1;
    else
        m_EqualState = 1;
}

namespace
{
    // The file whose object this thread reads, with the read's flags.
    struct ReadingFile
    {
        const SerializedFile* file;
        uint32_t flags;
    };
    thread_local ReadingFile t_ReadingFile = { nullptr, 0 };

    class ReadingFileScope
    {
    public:
        ReadingFileScope(const SerializedFile& file, uint32_t flags) : m_Previous(t_ReadingFile) { t_ReadingFile = { &file, flags }; }
        ~ReadingFileScope() { t_ReadingFile = m_Previous; }
        ReadingFileScope(const ReadingFileScope&) = delete;
        ReadingFileScope& operator=(const ReadingFileScope&) = delete;

    private:
        ReadingFile m_Previous;
    };
}

void SerializedFile::ReadObject(int64_t pathID, ObjectCreationMode mode, bool isPersistent, const TypeTree** storedTypeTree,
                                bool* didTypeTreeChange, Object& object)
{
    if (didTypeTreeChange != nullptr)
        *didTypeTreeChange = false;
    const ObjectInfo* found = FindObject(pathID);
    if (found == nullptr)
        return;
    const ObjectInfo& info = *found;
    Type& type = m_Types[info.typeID];

    uint32_t flags = m_ReadFlags | kReadWriteFromSerializedFile;
    if (m_IsBigEndian)
        flags |= kSwapEndianess;
    if (mode == kCreateObjectFromNonMainThread)
        flags |= kThreadedSerialization;
    const ReadingFileScope reading(*this, flags);

    int32_t equalState = type.m_EqualState;
    if (m_HasTypeTrees && info.classID == kMonoBehaviourClassID)
        equalState = ScriptComponentEqualState(info, type, flags, object);
    else if (m_HasTypeTrees && info.classID == info.typeID && type.m_EqualState == -1)
    {
        TypeTree runtimeTree(kMemTypeTree);
        GenerateTypeTree(object, runtimeTree, m_ReadFlags | kIsComparingTypeTrees);
        type.CompareAgainstNewType(&runtimeTree);
        equalState = type.m_EqualState;
    }
    object.SetIsPersistent(isPersistent);

    const size_t start = (size_t)m_BaseOffset + info.byteStart;
    size_t end;
    if (type.m_OldType != nullptr && equalState != 0)
    {
        SafeBinaryRead reader;
        reader.Init(type.m_OldType->Root(), (int64_t)start, info.byteSize, flags, object.GetMemoryLabel())
            .InitRead(*m_ReadFile, start, info.byteSize);
        object.Reset();
        object.VirtualRedirectTransfer(reader);
        end = reader.GetCachedReader().End();
        if (end - start > info.byteSize)
            LogSizeMismatch(info, object, end - start);
        if (didTypeTreeChange != nullptr)
            *didTypeTreeChange = true;
    }
    else
    {
        if (m_IsBigEndian)
        {
            StreamedBinaryRead<true> reader;
            reader.SetMemoryLabel(object.GetMemoryLabel());
            reader.Init(flags).InitRead(*m_ReadFile, start, info.byteSize);
            object.VirtualRedirectTransfer(reader);
            end = reader.GetCachedReader().End() + reader.GetCachedReader().GetSkippedBytes();
        }
        else
        {
            StreamedBinaryRead<false> reader;
            reader.SetMemoryLabel(object.GetMemoryLabel());
            CachedReader& cache = reader.Init(flags);
            cache.InitRead(*m_ReadFile, start, info.byteSize);
            cache.InitResourceImages(m_ResourceImageGroup);
            object.VirtualRedirectTransfer(reader);
            end = cache.End() + cache.GetSkippedBytes();
        }
        // Values skipped at the range end count as read: a script that gained
        // fields reads them as its defaults and is reported by its class.
        if (end - start != info.byteSize)
            LogSizeMismatch(info, object, end - start);
    }
    if (storedTypeTree != nullptr)
        *storedTypeTree = type.m_OldType.get();
    if (m_ReadFlags & kIsBuiltinResourcesFile)
        object.SetHideFlags(kHideAllFlags);
}

bool SerializedFile::BindStoredScriptOfUnreadComponent(Object& component)
{
    const ReadingFile reading = t_ReadingFile;
    BehaviourScriptBindingFunction* bind = GetBehaviourScriptBindingFunction();
    if (reading.file == nullptr || bind == nullptr || component.GetInstanceID() == 0)
        return false;
    const SerializedFile& file = *reading.file;
    // The file knows its objects by path ID only: the one the ID conversion
    // maps to the component is looked for among its script components.
    for (const ObjectMap::value_type& entry : file.m_Objects.c)
    {
        const ObjectInfo& info = entry.second;
        if (info.classID != kMonoBehaviourClassID)
            continue;
        LocalSerializedObjectIdentifier local;
        local.localSerializedFileIndex = 0;
        local.localIdentifierInFile = entry.first;
        int instanceID = 0;
        LocalSerializedObjectIdentifierToInstanceID(local, instanceID);
        if (instanceID != component.GetInstanceID())
            continue;
        // The object table's script, else the stored "m_Script".
        int script = 0;
        int classID = 0;
        LocalSerializedObjectIdentifier scriptReference;
        MemLabelIdentifier label = kMemBaseObject;
        if (file.GetProduceData(entry.first, classID, scriptReference, label) && scriptReference.localIdentifierInFile != 0)
            LocalSerializedObjectIdentifierToInstanceID(scriptReference, script);
        const std::map<int32_t, Type>::const_iterator type = file.m_Types.find(info.typeID);
        if (script == 0 && type != file.m_Types.end() && type->second.m_OldType != nullptr)
            script = file.StoredScriptInstanceID(info, type->second, reading.flags);
        if (script == 0)
            return false;
        bind(component, script, nullptr);
        return true;
    }
    return false;
}

int SerializedFile::StoredScriptInstanceID(const ObjectInfo& info, const Type& type, uint32_t flags) const
{
    // Only the engine data is read, by name over the stored tree: a stored
    // layout without the reference, or bytes that end before it, give no
    // script.
    const size_t start = (size_t)m_BaseOffset + info.byteStart;
    SafeBinaryRead reader;
    reader.Init(type.m_OldType->Root(), (int64_t)start, info.byteSize, flags, kMemTempAlloc).InitRead(*m_ReadFile, start, info.byteSize);
    SafeBinaryRead::ConversionFunction* converter = nullptr;
    if (reader.BeginTransfer("Base", "MonoBehaviour", &converter, true) == SafeBinaryRead::kNotFound)
        return 0;
    PPtr<Object> script;
    const int found = reader.BeginTransfer("m_Script", "PPtr<MonoScript>", &converter, true);
    if (found > 0)
        SerializeTraits<PPtr<Object> >::Transfer(script, reader);
    if (found != SafeBinaryRead::kNotFound)
        reader.EndTransfer();
    reader.EndTransfer();
    return reader.GetCachedReader().IsOutOfBounds() ? 0 : script.GetInstanceID();
}

int SerializedFile::ScriptComponentEqualState(const ObjectInfo& info, const Type& type, uint32_t flags, Object& object)
{
    BehaviourScriptBindingFunction* bind = GetBehaviourScriptBindingFunction();
    if (type.m_OldType == nullptr || bind == nullptr)
        return 1;
    const int script = StoredScriptInstanceID(info, type, flags);
    if (script == 0)
        return 1;
    const std::pair<int32_t, int> key(info.typeID, script);
    std::map<std::pair<int32_t, int>, int32_t>::const_iterator found = m_ScriptEqualStates.find(key);
    if (found != m_ScriptEqualStates.end())
        return found->second;
    // The read switches the component to its stored script anyway; switching
    // first lets the tree compared be that script's.
    bind(object, script, nullptr);
    ScriptingObjectPtr instance = object.GetCachedScriptingObject();
    if (instance == nullptr || scripting_object_get_class(instance) == nullptr)
        return 1;
    TypeTree runtimeTree(kMemTypeTree);
    GenerateTypeTree(object, runtimeTree, m_ReadFlags | kIsComparingTypeTrees);
    const int32_t state = IsStreamedBinaryCompatible(type.m_OldType->Root(), runtimeTree.Root()) ? 0 : 1;
    m_ScriptEqualStates[key] = state;
    return state;
}

void SerializedFile::LogSizeMismatch(const ObjectInfo& info, const Object& object, size_t bytesRead) const
{
    if (info.classID == kMonoBehaviourClassID)
    {
        // A script component's script object is its wrapper: its class names the script.
        std::string script = "script unknown or not yet loaded";
        if (ScriptingObjectPtr instance = object.GetCachedScriptingObject())
            if (ScriptingClassPtr klass = scripting_object_get_class(instance))
            {
                const char* nameSpace = scripting_class_get_namespace(klass);
                script = Format("probably %s%s%s?", nameSpace != nullptr ? nameSpace : "", nameSpace != nullptr && nameSpace[0] != '\0' ? "." : "",
                                scripting_class_get_name(klass));
            }
        ErrorString(Format("A script behaviour (%s) has a different serialization layout when loading. (Read %d bytes but expected %d bytes)\n"
                           "Did you #ifdef ZUVEV_EDITOR a section of your serialized properties in any of your scripts?",
                           script.c_str(), (int)bytesRead, (int)info.byteSize)
                        .c_str());
        return;
    }
    ErrorString(Format("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                       Object::ClassIDToString(info.classID), (int)bytesRead, (int)info.byteSize)
                    .c_str());
}
