#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "Runtime/Logging/LogAssert.h"

namespace
{
typedef std::map<NamePairLess::Key, SafeBinaryRead::ConversionFunction*, NamePairLess> ConverterTable;

ConverterTable& GetConverterTable()
{
    static ConverterTable* table = new ConverterTable();
    return *table;
}

bool IsVariableLayout(const TypeTreeNode* node)
{
    return node->m_ByteSize == -1 || (node->m_MetaFlag & (kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) != 0;
}

bool NameIn(const AllowNameConversions::OldNames* names, const char* name)
{
    return names != nullptr && name != nullptr && names->count(name) != 0;
}

// The common-string entry with this text (or the text itself when there is
// none), so that comparing it with a stored common name compares addresses.
const char* CommonOrLiteral(const char* text)
{
    for (const char* entry = Zuvev::CommonString::BufferBegin; entry < Zuvev::CommonString::BufferEnd; entry += std::strlen(entry) + 1)
        if (std::strcmp(entry, text) == 0)
            return entry;
    return text;
}
}

const char* const SafeBinaryRead::kArrayName = CommonOrLiteral("Array");
const char* const SafeBinaryRead::kSizeName = CommonOrLiteral("size");
const char* const SafeBinaryRead::kDataName = CommonOrLiteral("data");
const char* const SafeBinaryRead::kTypelessDataName = CommonOrLiteral("TypelessData");

SafeBinaryRead::SafeBinaryRead()
    : m_BaseBytePosition(0), m_BaseByteSize(0), m_StackInfo(kMemSerialization), m_PositionInArray(kMemSerialization),
      m_AllowNameConversions(nullptr)
{
    m_StackInfo.reserve(64);
    m_PositionInArray.reserve(64);
}

CachedReader& SafeBinaryRead::Init(const TypeTreeIterator& root, int64_t bytePosition, int64_t byteSize, uint32_t flags,
                                   MemLabelIdentifier label)
{
    m_OldBaseType = root;
    m_BaseBytePosition = bytePosition;
    m_BaseByteSize = byteSize;
    m_Flags = flags;
    m_MemLabel = label;
    m_UserData = nullptr;
    m_AllowNameConversions = nullptr;
    m_StackInfo.clear();
    m_PositionInArray.clear();
    return m_Cache;
}

int32_t SafeBinaryRead::BoundCount(int32_t count, int64_t position, int64_t elementSize)
{
    const int64_t left = ObjectEnd() - position;
    const int64_t perElement = elementSize > 0 ? elementSize : 1;
    if (count < 0 || left < 0 || (int64_t)count > left / perElement)
    {
        m_Cache.MarkCorrupted();
        return 0;
    }
    return count;
}

// The nodes of one tree as a flat array. The searches below step through
// node indices: an iterator would reload the tree's arrays at every step.
struct SafeBinaryRead::NodeTable
{
    enum : uint32_t { kNone = 0xFFFFFFFFu };

    explicit NodeTable(const TypeTree& t) : tree(t), nodes(t.GetNodes().data()), count((uint32_t)t.GetNodes().size()) {}

    uint32_t FirstChild(uint32_t i) const
    {
        return i + 1 < count && nodes[i + 1].m_Level == nodes[i].m_Level + 1 ? i + 1 : kNone;
    }
    uint32_t NextSibling(uint32_t i) const
    {
        const uint8_t level = nodes[i].m_Level;
        for (uint32_t j = i + 1; j < count; ++j)
        {
            if (nodes[j].m_Level <= level)
                return nodes[j].m_Level == level ? j : kNone;
        }
        return kNone;
    }
    TypeTreeString Name(uint32_t i) const { return TypeTreeString{tree.GetString(nodes[i].m_NameStrOffset)}; }
    TypeTreeString Type(uint32_t i) const { return TypeTreeString{tree.GetString(nodes[i].m_TypeStrOffset)}; }
    TypeTreeIterator Iterator(uint32_t i) const { return i == kNone ? TypeTreeIterator() : TypeTreeIterator(&tree, i); }

    const TypeTree& tree;
    const TypeTreeNode* nodes;
    uint32_t count;
};

// Most fields have a fixed size: stepping over them needs no call.
inline int64_t SafeBinaryRead::WalkField(const NodeTable& table, uint32_t index, int64_t position)
{
    const TypeTreeNode& node = table.nodes[index];
    if (node.m_ByteSize == -1 || (node.m_MetaFlag & (kAnyChildUsesAlignBytesFlag | kAlignBytesFlag)) != 0)
        return WalkTypeTree(table, index, position);
    return position + node.m_ByteSize;
}

int64_t SafeBinaryRead::WalkTypeTree(const NodeTable& table, uint32_t index, int64_t position)
{
    const TypeTreeNode* node = &table.nodes[index];
    if (node->m_ByteSize != -1 && (node->m_MetaFlag & kAnyChildUsesAlignBytesFlag) == 0)
        position += node->m_ByteSize;
    else if (node->m_IsArray)
    {
        int32_t count = 0;
        if (position >= 0)
            m_Cache.Read(count, (size_t)position);
        if (ConvertEndianess())
            SwapEndianBytes(count);
        position += 4;
        const uint32_t sizeNode = table.FirstChild(index);
        const uint32_t element = sizeNode == NodeTable::kNone ? NodeTable::kNone : table.NextSibling(sizeNode);
        if (element != NodeTable::kNone)
        {
            const TypeTreeNode* elementNode = &table.nodes[element];
            const int64_t elementSize = elementNode->m_ByteSize > 0 ? elementNode->m_ByteSize : 1;
            count = BoundCount(count, position, IsVariableLayout(elementNode) ? 1 : elementSize);
            if (IsVariableLayout(elementNode))
            {
                for (int32_t i = 0; i < count && position <= ObjectEnd() && !m_Cache.IsOutOfBounds(); ++i)
                {
                    const int64_t next = WalkTypeTree(table, element, position);
                    // Walking the same bytes again gives the same result: an
                    // element that takes nothing means the rest take nothing too.
                    if (next == position)
                        break;
                    position = next;
                }
            }
            else
                position += (int64_t)count * elementNode->m_ByteSize;
        }
    }
    else
    {
        for (uint32_t child = table.FirstChild(index); child != NodeTable::kNone; child = table.NextSibling(child))
            position = WalkField(table, child, position);
    }
    if (node->m_MetaFlag & kAlignBytesFlag)
        position = (position + 3) & ~int64_t(3);
    return position;
}

int SafeBinaryRead::BeginTransfer(const char* name, const char* typeName, ConversionFunction** converter, bool ignoreTypeDifference)
{
    if (converter != nullptr)
        *converter = nullptr;
    if (m_StackInfo.empty())
    {
        if (m_OldBaseType.Name() != name)
            ErrorString("name != m_OldBaseType.Name ()");
        StackedInfo* root = m_StackInfo.push_back();
        root->type = m_OldBaseType;
        root->currentTypeName = typeName;
        root->bytePosition = m_BaseBytePosition;
        root->version = 1;
        root->cachedBytePosition = m_BaseBytePosition;
        root->cachedIterator = m_OldBaseType.Children();
        return kMatchesType;
    }

    StackedInfo& parent = m_StackInfo.back();
    const NodeTable table(*parent.type.GetTree());
    const uint32_t parentIndex = parent.type.GetIndex();
    uint32_t found = NodeTable::kNone;
    int64_t position = parent.cachedBytePosition;
    for (uint32_t it = parent.cachedIterator.IsNull() ? NodeTable::kNone : parent.cachedIterator.GetIndex(); it != NodeTable::kNone;
         it = table.NextSibling(it))
    {
        if (table.Name(it) == name)
        {
            found = it;
            break;
        }
        position = WalkField(table, it, position);
    }
    if (found == NodeTable::kNone)
    {
        const AllowNameConversions::OldNames* local = GetAllowNameConversions(m_AllowNameConversions, parent.currentTypeName, name);
        const AllowNameConversions::OldNames* global = GetAllowNameConversions(&GetGlobalAllowNameConversions(), parent.currentTypeName, name);
        const uint32_t first = table.FirstChild(parentIndex);
        for (uint32_t it = first; it != NodeTable::kNone; it = table.NextSibling(it))
        {
            const TypeTreeString storedName = table.Name(it);
            if (storedName == name || NameIn(local, storedName.c_str()) || NameIn(global, storedName.c_str()))
            {
                found = it;
                break;
            }
        }
        // A field the stored data lacks (an added field) costs a scan of the
        // names only. The siblings before a match were all walked at these
        // positions by earlier searches, so walking them again only
        // recomputes the match's position.
        if (found == NodeTable::kNone)
            return kNotFound;
        position = parent.bytePosition;
        for (uint32_t it = first; it != found; it = table.NextSibling(it))
            position = WalkField(table, it, position);
    }
    parent.cachedIterator = table.Iterator(found);
    parent.cachedBytePosition = position;

    const TypeTreeNode* foundNode = &table.nodes[found];
    if (table.nodes[parentIndex].m_IsArray && found != table.FirstChild(parentIndex) && !m_PositionInArray.empty())
    {
        ArrayPositionInfo& array = m_PositionInArray.back();
        const int32_t index = array.arrayPosition;
        if (IsVariableLayout(foundNode))
        {
            int32_t element = 0;
            int64_t elementPosition = position;
            if (array.cachedArrayPosition <= index)
            {
                element = array.cachedArrayPosition;
                elementPosition = array.cachedBytePosition;
            }
            for (; element < index && elementPosition <= ObjectEnd(); ++element)
                elementPosition = WalkTypeTree(table, found, elementPosition);
            array.cachedArrayPosition = index;
            array.cachedBytePosition = elementPosition;
            position = elementPosition;
        }
        else
            position += (int64_t)index * foundNode->m_ByteSize;
        array.arrayPosition++;
    }

    // The push may move the stack: the parent is not used after it.
    StackedInfo* info = m_StackInfo.push_back();
    info->type = table.Iterator(found);
    info->currentTypeName = typeName;
    info->bytePosition = position;
    info->version = 1;
    info->cachedBytePosition = position;
    info->cachedIterator = table.Iterator(table.FirstChild(found));

    if (ignoreTypeDifference || table.Type(found) == typeName)
        return IsVariableLayout(foundNode) ? kMatchesType : kFastPathMatchesType;
    if (converter != nullptr)
        *converter = FindConverter(table.Type(found).c_str(), typeName);
    return kNeedConversion;
}

bool SafeBinaryRead::BeginArrayTransfer(const char* name, const char* typeName, int32_t& size)
{
    if (BeginTransfer(name, typeName, nullptr, false) == kNotFound)
        return false;
    ConversionFunction* converter;
    const int result = BeginTransfer(kSizeName, Zuvev::CommonString::gLiteral_int, &converter, false);
    if (result > 0)
        TransferBasicData(size);
    else if (result < 0 && converter != nullptr)
        converter(&size, *this);
    if (result != kNotFound)
        EndTransfer();
    ArrayPositionInfo* array = m_PositionInArray.push_back();
    array->arrayPosition = 0;
    array->cachedBytePosition = -1;
    array->cachedArrayPosition = 0x7FFFFFFF;
    return true;
}

void SafeBinaryRead::EndArrayTransfer()
{
    m_PositionInArray.pop_back();
    EndTransfer();
}

void SafeBinaryRead::TransferTypeless(unsigned* byteSize, const char* name, int)
{
    int32_t size = (int32_t)*byteSize;
    if (!BeginArrayTransfer(name, kTypelessDataName, size))
    {
        *byteSize = 0;
        return;
    }
    // The reader now stands right after the stored count.
    size = BoundCount(size, (int64_t)m_Cache.GetPosition(), 1);
    EndArrayTransfer();
    *byteSize = (unsigned)size;
}

void SafeBinaryRead::TransferTypelessData(unsigned byteSize, void* copyData, int)
{
    if (byteSize != 0 && copyData != nullptr)
        m_Cache.Read(copyData, byteSize);
}

void SafeBinaryRead::TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& info, void*, unsigned)
{
    ConversionFunction* converter;
    const int result = BeginTransfer(name, "StreamingInfo", &converter, true);
    if (result == kNotFound)
        return;
    if (result > 0)
        SerializeTraits<StreamingInfo>::Transfer(info, *this);
    else if (converter != nullptr)
        converter(&info, *this);
    EndTransfer();
}

void SafeBinaryRead::RegisterConverter(const char* storedType, const char* runtimeType, ConversionFunction* converter)
{
    GetConverterTable()[std::make_pair(std::string(storedType), std::string(runtimeType))] = converter;
}

SafeBinaryRead::ConversionFunction* SafeBinaryRead::FindConverter(const char* storedType, const char* runtimeType)
{
    if (storedType == nullptr || runtimeType == nullptr)
        return nullptr;
    const ConverterTable& table = GetConverterTable();
    auto found = table.find(NamePairLess::Lookup(storedType, runtimeType));
    return found != table.end() ? found->second : nullptr;
}

void SafeBinaryRead::CleanupConverterTable()
{
    GetConverterTable().clear();
}

namespace
{
// Reads a stored value of type From at the open field and stores it as To.
template<class From, class To>
bool StdTemplateConversionFunction(void* destination, SafeBinaryRead& transfer)
{
    // A stored bool is read as its byte (0 to 255).
    typedef typename std::conditional<std::is_same<From, bool>::value, uint8_t, From>::type Stored;
    Stored value;
    transfer.GetCachedReader().Read(value, (size_t)transfer.GetCurrentPosition());
    if (sizeof(Stored) > 1 && transfer.ConvertEndianess())
        SwapEndianBytes(value);
    To& out = *static_cast<To*>(destination);
    if constexpr (std::is_same<To, bool>::value)
        out = value != 0;
    else
        out = (To)value;
    return true;
}

template<class From>
void RegisterIntegerConverters(const char* storedType)
{
    SafeBinaryRead::RegisterConverter(storedType, "UInt64", StdTemplateConversionFunction<From, uint64_t>);
    SafeBinaryRead::RegisterConverter(storedType, "SInt64", StdTemplateConversionFunction<From, int64_t>);
    SafeBinaryRead::RegisterConverter(storedType, "int", StdTemplateConversionFunction<From, int32_t>);
    SafeBinaryRead::RegisterConverter(storedType, "unsigned int", StdTemplateConversionFunction<From, uint32_t>);
    SafeBinaryRead::RegisterConverter(storedType, "UInt16", StdTemplateConversionFunction<From, uint16_t>);
    SafeBinaryRead::RegisterConverter(storedType, "SInt16", StdTemplateConversionFunction<From, int16_t>);
    SafeBinaryRead::RegisterConverter(storedType, "UInt8", StdTemplateConversionFunction<From, uint8_t>);
    SafeBinaryRead::RegisterConverter(storedType, "SInt8", StdTemplateConversionFunction<From, int8_t>);
    SafeBinaryRead::RegisterConverter(storedType, "bool", StdTemplateConversionFunction<From, bool>);
}
}

void InitializeStdConverters()
{
    SafeBinaryRead::RegisterConverter("float", "double", StdTemplateConversionFunction<float, double>);
    SafeBinaryRead::RegisterConverter("double", "float", StdTemplateConversionFunction<double, float>);
    SafeBinaryRead::RegisterConverter("int", "float", StdTemplateConversionFunction<int32_t, float>);
    RegisterIntegerConverters<uint64_t>("UInt64");
    RegisterIntegerConverters<int32_t>("int");
    RegisterIntegerConverters<uint32_t>("unsigned int");
    RegisterIntegerConverters<uint16_t>("UInt16");
    RegisterIntegerConverters<int16_t>("SInt16");
    RegisterIntegerConverters<uint8_t>("UInt8");
    RegisterIntegerConverters<int8_t>("SInt8");
    RegisterIntegerConverters<bool>("bool");
}

void CleanupStdConverters()
{
    SafeBinaryRead::CleanupConverterTable();
}

