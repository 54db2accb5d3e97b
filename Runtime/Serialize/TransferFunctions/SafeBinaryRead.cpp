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
    : m_BaseBytePosition(0), m_BaseByteSize(0), m_Nodes(nullptr), m_StackInfo(kMemSerialization), m_PositionInArray(kMemSerialization),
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


// Fields of a fixed size, strings and vectors of values are stepped over without a call.
inline int64_t SafeBinaryRead::WalkField(uint32_t index, int64_t position)
{
    const TypeTreeIndex::Node& node = m_Nodes[index];
    switch (node.walk)
    {
        case TypeTreeIndex::kWalkBySize:
            position += node.byteSize;
            break;
        case TypeTreeIndex::kWalkArrayOfFixed:
            position = WalkArrayOfFixed(node, position);
            break;
        case TypeTreeIndex::kWalkWrappedArrayOfFixed:
        {
            const TypeTreeIndex::Node& array = m_Nodes[node.firstChild];
            position = WalkArrayOfFixed(array, position);
            if (array.aligns)
                position = (position + 3) & ~int64_t(3);
            break;
        }
        default:
            return WalkTypeTree(index, position);
    }
    return node.aligns ? (position + 3) & ~int64_t(3) : position;
}

// The stored count, then that many elements of the element's size (alignment is the caller's).
inline int64_t SafeBinaryRead::WalkArrayOfFixed(const TypeTreeIndex::Node& array, int64_t position)
{
    int32_t count = 0;
    if (position >= 0)
        m_Cache.Read(count, (size_t)position);
    if (ConvertEndianess())
        SwapEndianBytes(count);
    position += 4;
    const TypeTreeIndex::Node& element = m_Nodes[array.element];
    count = BoundCount(count, position, element.byteSize > 0 ? element.byteSize : 1);
    return position + (int64_t)count * element.byteSize;
}

int64_t SafeBinaryRead::WalkTypeTree(uint32_t index, int64_t position)
{
    const TypeTreeIndex::Node& node = m_Nodes[index];
    if (node.stepsBySize)
        position += node.byteSize;
    else if (node.isArray)
    {
        int32_t count = 0;
        if (position >= 0)
            m_Cache.Read(count, (size_t)position);
        if (ConvertEndianess())
            SwapEndianBytes(count);
        position += 4;
        const uint32_t element = node.element;
        if (element != TypeTreeIndex::kNone)
        {
            const TypeTreeIndex::Node& elementNode = m_Nodes[element];
            const int64_t elementSize = elementNode.byteSize > 0 ? elementNode.byteSize : 1;
            count = BoundCount(count, position, elementNode.variableLayout ? 1 : elementSize);
            if (elementNode.variableLayout)
            {
                for (int32_t i = 0; i < count && position <= ObjectEnd() && !m_Cache.IsOutOfBounds(); ++i)
                {
                    const int64_t next = WalkField(element, position);
                    // Walking the same bytes again gives the same result: an
                    // element that takes nothing means the rest take nothing too.
                    if (next == position)
                        break;
                    position = next;
                }
            }
            else
                position += (int64_t)count * elementNode.byteSize;
        }
    }
    else
    {
        for (uint32_t child = node.firstChild; child != TypeTreeIndex::kNone; child = m_Nodes[child].next)
            position = WalkField(child, position);
    }
    if (node.aligns)
        position = (position + 3) & ~int64_t(3);
    return position;
}

int SafeBinaryRead::BeginRoot(const char* name, const char* typeName)
{
    if (m_OldBaseType.Name() != name)
        ErrorString("name != m_OldBaseType.Name ()");
    m_Nodes = m_OldBaseType.GetTree()->GetIndex().nodes.data();
    StackedInfo* root = m_StackInfo.push_back();
    root->node = m_OldBaseType.GetIndex();
    root->cachedNode = m_Nodes[root->node].firstChild;
    root->currentTypeName = typeName;
    root->bytePosition = m_BaseBytePosition;
    root->cachedBytePosition = m_BaseBytePosition;
    root->version = 1;
    return kMatchesType;
}

uint32_t SafeBinaryRead::FindFieldFromStart(const StackedInfo& parent, const char* name, size_t nameLength, int64_t& position)
{
    const AllowNameConversions::OldNames* local = GetAllowNameConversions(m_AllowNameConversions, parent.currentTypeName, name);
    const AllowNameConversions::OldNames* global = GetAllowNameConversions(&GetGlobalAllowNameConversions(), parent.currentTypeName, name);
    const uint32_t first = m_Nodes[parent.node].firstChild;
    uint32_t found = TypeTreeIndex::kNone;
    for (uint32_t it = first; it != TypeTreeIndex::kNone; it = m_Nodes[it].next)
    {
        const char* storedName = m_Nodes[it].name;
        if (TypeTreeIndex::NameEquals(m_Nodes[it], name, nameLength) || NameIn(local, storedName) || NameIn(global, storedName))
        {
            found = it;
            break;
        }
    }
    // A field the stored data lacks (an added field) costs a scan of the
    // names only. The siblings before a match were all walked at these
    // positions by earlier searches, so walking them again only recomputes
    // the match's position.
    if (found == TypeTreeIndex::kNone)
        return found;
    position = parent.bytePosition;
    for (uint32_t it = first; it != found; it = m_Nodes[it].next)
        position = WalkField(it, position);
    return found;
}

int64_t SafeBinaryRead::PositionOnElement(uint32_t element, int64_t position)
{
    ArrayPositionInfo& array = m_PositionInArray.back();
    const int32_t index = array.arrayPosition++;
    const TypeTreeIndex::Node& node = m_Nodes[element];
    if (!node.variableLayout)
        return position + (int64_t)index * node.byteSize;
    int32_t walked = 0;
    int64_t elementPosition = position;
    if (array.cachedArrayPosition <= index)
    {
        walked = array.cachedArrayPosition;
        elementPosition = array.cachedBytePosition;
    }
    for (; walked < index && elementPosition <= ObjectEnd(); ++walked)
        elementPosition = WalkField(element, elementPosition);
    array.cachedArrayPosition = index;
    array.cachedBytePosition = elementPosition;
    return elementPosition;
}

int SafeBinaryRead::BeginField(const char* name, size_t nameLength, const char* typeName, ConversionFunction** converter,
                               bool ignoreTypeDifference)
{
    if (converter != nullptr)
        *converter = nullptr;
    if (m_StackInfo.empty())
        return BeginRoot(name, typeName);

    // Fields are mostly asked for in stored order: the search starts where the last one was found.
    StackedInfo& parent = m_StackInfo.back();
    const TypeTreeIndex::Node* nodes = m_Nodes;
    uint32_t found = parent.cachedNode;
    int64_t position = parent.cachedBytePosition;
    for (;;)
    {
        if (found == TypeTreeIndex::kNone)
        {
            found = FindFieldFromStart(parent, name, nameLength, position);
            if (found == TypeTreeIndex::kNone)
                return kNotFound;
            break;
        }
        if (TypeTreeIndex::NameEquals(nodes[found], name, nameLength))
            break;
        position = WalkField(found, position);
        found = nodes[found].next;
    }
    parent.cachedNode = found;
    parent.cachedBytePosition = position;

    const TypeTreeIndex::Node& parentNode = nodes[parent.node];
    if (parentNode.isArray && found != parentNode.firstChild && !m_PositionInArray.empty())
        position = PositionOnElement(found, position);

    // The push may move the stack: the parent is not used after it.
    const TypeTreeIndex::Node& foundNode = nodes[found];
    StackedInfo* info = m_StackInfo.push_back();
    info->node = found;
    info->cachedNode = foundNode.firstChild;
    info->currentTypeName = typeName;
    info->bytePosition = position;
    info->cachedBytePosition = position;
    info->version = 1;

    if (ignoreTypeDifference || TypeTreeString{foundNode.type} == typeName)
        return foundNode.variableLayout ? kMatchesType : kFastPathMatchesType;
    if (converter != nullptr)
        *converter = FindConverter(foundNode.type, typeName);
    return kNeedConversion;
}

bool SafeBinaryRead::BeginArrayField(const char* name, size_t nameLength, const char* typeName, int32_t& size)
{
    if (BeginField(name, nameLength, typeName, nullptr, false) == kNotFound)
        return false;
    ConversionFunction* converter;
    const int result = BeginField(kSizeName, kSizeNameLength, Zuvev::CommonString::gLiteral_int, &converter, false);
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

