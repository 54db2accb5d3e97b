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

// Whether storedName is an old name of the field name of typeName, in the
// reader's own registry or the global one.
bool IsStoredUnderOldName(const AllowNameConversions* local, const char* typeName, const char* name, const char* storedName)
{
    return NameIn(GetAllowNameConversions(local, typeName, name), storedName) ||
           NameIn(GetAllowNameConversions(&GetGlobalAllowNameConversions(), typeName, name), storedName);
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
    : m_BaseBytePosition(0), m_BaseByteSize(0), m_Nodes(nullptr), m_Stack(kMemSerialization), m_Bottom(&m_NoStack), m_Top(&m_NoStack),
      m_PositionInArray(kMemSerialization), m_AllowNameConversions(nullptr), m_RuntimeMatches(kMemSerialization), m_MatchesSerial(0)
{
    MarkBottom(m_NoStack);
    for (NameSearch& search : m_NameSearches)
        search.serial = 0;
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
    m_Streamed.Init(flags);
    m_Streamed.SetMemoryLabel(label);
    m_AllowNameConversions = nullptr;
    m_PositionInArray.clear();
    m_Nodes = nullptr;
    m_Bottom = &m_NoStack;
    if (root.GetTree() != nullptr)
    {
        // Every open field is a child of the one before: the tree's depth bounds the stack.
        const TypeTreeIndex& index = root.GetTree()->GetIndex();
        const size_t frames = (size_t)index.depth + 1;
        if ((m_Stack.size() >= frames || m_Stack.resize_uninitialized(frames)) && m_PositionInArray.reserve(index.depth))
        {
            m_Nodes = index.nodes.data();
            m_Bottom = m_Stack.data();
            MarkBottom(*m_Bottom);
        }
        if (index.serial != m_MatchesSerial)
        {
            const RuntimeMatch unknown = {nullptr, false};
            m_RuntimeMatches.clear();
            m_MatchesSerial = index.serial;
            if (!m_RuntimeMatches.resize_initialized(index.nodes.size(), unknown))
            {
                m_RuntimeMatches.clear();
                m_MatchesSerial = 0;
            }
        }
    }
    m_Top = m_Bottom;
    return Cache();
}

// Fields of a fixed size, strings and vectors of values are stepped over without a call.
int64_t SafeBinaryRead::WalkField(uint32_t index, int64_t position)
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
    int32_t count = ReadStoredCount(position);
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
        int32_t count = ReadStoredCount(position);
        position += 4;
        const uint32_t element = node.element;
        if (element != TypeTreeIndex::kNone)
        {
            const TypeTreeIndex::Node& elementNode = m_Nodes[element];
            const int64_t elementSize = elementNode.byteSize > 0 ? elementNode.byteSize : 1;
            count = BoundCount(count, position, elementNode.variableLayout ? 1 : elementSize);
            if (elementNode.variableLayout)
            {
                for (int32_t i = 0; i < count && position <= ObjectEnd() && !Cache().IsOutOfBounds(); ++i)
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

void SafeBinaryRead::MarkBottom(StackedInfo& bottom)
{
    bottom.node = 0;
    bottom.cachedNode = TypeTreeIndex::kNone;
    bottom.bytePosition = bottom.cachedBytePosition = bottom.end = -1;
    bottom.currentTypeName = nullptr;
    bottom.version = 1;
    bottom.isArray = true;
}

template<int kKind>
inline void SafeBinaryRead::ReadBasicOf(void* data, int64_t position)
{
    if constexpr (kKind == 0)
    {
        // Any non-zero byte is true; the stored byte is never loaded as a bool.
        uint8_t byte;
        Cache().Read(byte, (size_t)position);
        *static_cast<bool*>(data) = byte != 0;
    }
    else
    {
        typedef typename std::conditional<kKind == 1, uint8_t,
                typename std::conditional<kKind == 2, uint16_t, typename std::conditional<kKind == 4, uint32_t, uint64_t>::type>::type>::type
            Bits;
        Bits value;
        Cache().Read(value, (size_t)position);
        if (kKind > 1 && ConvertEndianess())
            SwapEndianBytes(value);
        std::memcpy(data, &value, sizeof(Bits));
    }
}

void SafeBinaryRead::ReadBasic(void* data, int kind, int64_t position)
{
    switch (kind)
    {
        case 0: ReadBasicOf<0>(data, position); break;
        case 1: ReadBasicOf<1>(data, position); break;
        case 2: ReadBasicOf<2>(data, position); break;
        case 4: ReadBasicOf<4>(data, position); break;
        default: ReadBasicOf<8>(data, position); break;
    }
}

// The path of nearly every basic field: the cursor's node has the name,
// the same type name (the same common string) and the value's size, and the
// value follows the one read last in the same block. It makes no call, so
// it saves no registers; everything else goes to the slow path.
template<int kKind>
void SafeBinaryRead::TransferBasicField(void* data, const char* name, size_t nameLength, const char* typeName)
{
    constexpr int32_t kSize = kKind != 0 ? kKind : 1;
    StackedInfo& parent = *m_Top;
    const uint32_t index = parent.cachedNode;
    if (index == TypeTreeIndex::kNone || parent.isArray)
        return TransferBasicFieldBySearch(data, kKind, name, nameLength, typeName);
    const TypeTreeIndex::Node& node = m_Nodes[index];
    const int64_t position = parent.cachedBytePosition;
    if (node.type != typeName || node.byteSize != kSize || !node.stepsBySize || !TypeTreeIndex::NameEquals(node, name, nameLength))
        return TransferBasicFieldBySearch(data, kKind, name, nameLength, typeName);
    typedef typename std::conditional<kSize == 1, uint8_t,
            typename std::conditional<kSize == 2, uint16_t, typename std::conditional<kSize == 4, uint32_t, uint64_t>::type>::type>::type
        Bits;
    Bits value;
    if ((int64_t)Cache().GetPosition() != position || !Cache().ReadWithinBlock(&value, sizeof(Bits)))
        return TransferBasicFieldAt(data, kKind, index, position);
    if constexpr (kKind == 0)
        *static_cast<bool*>(data) = value != 0;
    else
    {
        if (kSize > 1 && ConvertEndianess())
            SwapEndianBytes(value);
        std::memcpy(data, &value, sizeof(Bits));
    }
    parent.cachedNode = node.next;
    parent.cachedBytePosition = node.aligns ? Align4(position + kSize) : position + kSize;
}

void SafeBinaryRead::TransferBasicFieldAt(void* data, int kind, uint32_t index, int64_t position)
{
    const TypeTreeIndex::Node& node = m_Nodes[index];
    ReadBasic(data, kind, position);
    m_Top->cachedNode = node.next;
    const int64_t end = position + node.byteSize;
    m_Top->cachedBytePosition = node.aligns ? Align4(end) : end;
}

template void SafeBinaryRead::TransferBasicField<0>(void*, const char*, size_t, const char*);
template void SafeBinaryRead::TransferBasicField<1>(void*, const char*, size_t, const char*);
template void SafeBinaryRead::TransferBasicField<2>(void*, const char*, size_t, const char*);
template void SafeBinaryRead::TransferBasicField<4>(void*, const char*, size_t, const char*);
template void SafeBinaryRead::TransferBasicField<8>(void*, const char*, size_t, const char*);

void SafeBinaryRead::TransferBasicFieldBySearch(void* data, int kind, const char* name, size_t nameLength, const char* typeName)
{
    ConversionFunction* converter;
    const int result = BeginField(name, nameLength, typeName, &converter, false);
    if (result == kNotFound)
        return;
    if (result > 0)
        ReadBasic(data, kind, m_Top->bytePosition);
    else if (converter != nullptr)
        converter(data, *this);
    EndTransfer();
}

void SafeBinaryRead::ReadPlainElements(void* elements, size_t n, size_t elementSize, int64_t start)
{
    const size_t bytes = n * elementSize;
    if ((int64_t)Cache().GetPosition() != start || !Cache().ReadWithinBlock(elements, bytes))
    {
        Cache().SetPosition((size_t)start);
        Cache().Read(elements, bytes);
    }
    if (elementSize == 1 || !ConvertEndianess())
        return;
    uint8_t* bytes8 = static_cast<uint8_t*>(elements);
    for (size_t i = 0; i < n; ++i, bytes8 += elementSize)
    {
        if (elementSize == 2)
            SwapEndianBytes(*reinterpret_cast<uint16_t*>(bytes8));
        else if (elementSize == 4)
            SwapEndianBytes(*reinterpret_cast<uint32_t*>(bytes8));
        else
            SwapEndianBytes(*reinterpret_cast<uint64_t*>(bytes8));
    }
}

__attribute__((always_inline)) inline uint32_t SafeBinaryRead::LocateField(const char* name, size_t nameLength, int64_t& position)
{
    StackedInfo& parent = *m_Top;
    const uint32_t guess = parent.cachedNode;
    if (guess != TypeTreeIndex::kNone && !parent.isArray && TypeTreeIndex::NameEquals(m_Nodes[guess], name, nameLength))
    {
        position = parent.cachedBytePosition;
        return guess;
    }
    return SearchField(parent, name, nameLength, position);
}

__attribute__((always_inline)) inline int SafeBinaryRead::OpenFieldHere(uint32_t found, int64_t position, const char* typeName,
                                                                       ConversionFunction** converter, bool ignoreTypeDifference)
{
    if (converter != nullptr)
        *converter = nullptr;
    const TypeTreeIndex::Node& node = m_Nodes[found];
    SetFrame(*++m_Top, found, position, typeName);
    if (ignoreTypeDifference || TypeTreeString{node.type} == typeName)
        return node.variableLayout ? kMatchesType : kFastPathMatchesType;
    return NeedConversion(node, typeName, converter);
}

int SafeBinaryRead::NeedConversion(const TypeTreeIndex::Node& node, const char* typeName, ConversionFunction** converter)
{
    if (converter != nullptr)
        *converter = FindConverter(node.type, typeName);
    return kNeedConversion;
}

// The count, then the elements, each read in place when it follows the
// last read in the same block.
__attribute__((always_inline)) inline int64_t SafeBinaryRead::ReadPlainArrayHere(void* container, PlainArrayResize* resize, uint32_t index,
                                                                                int64_t position, size_t elementSize)
{
    const TypeTreeIndex::Node& node = m_Nodes[index];
    const TypeTreeIndex::Node& array = m_Nodes[node.firstChild];
    int32_t count;
    if ((int64_t)Cache().GetPosition() != position || !Cache().ReadWithinBlock(&count, sizeof(count)))
        Cache().Read(count, (size_t)position);
    if (ConvertEndianess())
        SwapEndianBytes(count);
    count = BoundCount(count, position, (int64_t)elementSize);
    // A container that could not grow holds fewer than count: only those are read.
    size_t held = (size_t)count;
    void* elements = resize(container, held, m_MemLabel);
    const int64_t start = position + 4;
    if (held != 0)
        ReadPlainElements(elements, held, elementSize, start);
    int64_t end = start + (int64_t)count * (int64_t)elementSize;
    if (array.aligns)
        end = Align4(end);
    return node.aligns ? Align4(end) : end;
}

int64_t SafeBinaryRead::ReadPlainArray(void* container, PlainArrayResize* resize, uint32_t index, int64_t position, size_t elementSize)
{
    return ReadPlainArrayHere(container, resize, index, position, elementSize);
}

int SafeBinaryRead::TransferPlainArrayField(void* container, PlainArrayResize* resize, const char* name, size_t nameLength,
                                            const char* typeName, int shape, const char* elementType, ConversionFunction** converter)
{
    const bool ignore = (shape & 1) != 0;
    const size_t elementSize = (size_t)(shape >> 1);
    if (m_Top == m_Bottom)
        return BeginField(name, nameLength, typeName, converter, ignore);
    int64_t position;
    const uint32_t found = LocateField(name, nameLength, position);
    if (found == TypeTreeIndex::kNone)
    {
        *converter = nullptr;
        return kNotFound;
    }
    if (!IsPlainArrayNode(found, elementSize, elementType) || !(ignore || TypeTreeString{m_Nodes[found].type} == typeName))
        return OpenField(found, position, typeName, converter, ignore);
    MoveCursorPast(found, ReadPlainArrayHere(container, resize, found, position, elementSize));
    return kReadWhole;
}

int SafeBinaryRead::BeginRoot(const char* name, const char* typeName)
{
    // Without a tree, or without room for its fields, nothing is read.
    if (m_Nodes == nullptr)
        return kNotFound;
    if (m_OldBaseType.Name() != name)
        ErrorString("name != m_OldBaseType.Name ()");
    SetFrame(*++m_Top, m_OldBaseType.GetIndex(), m_BaseBytePosition, typeName);
    return kMatchesType;
}

uint32_t SafeBinaryRead::FindFieldFromStart(const StackedInfo& parent, const char* name, size_t nameLength, int64_t& position)
{
    const AllowNameConversions::OldNames* local = GetAllowNameConversions(m_AllowNameConversions, parent.currentTypeName, name);
    const AllowNameConversions::OldNames* global = GetAllowNameConversions(&GetGlobalAllowNameConversions(), parent.currentTypeName, name);
    const uint32_t first = m_Nodes[parent.node].firstChild;
    uint32_t found = TypeTreeIndex::kNone;
    if (local == nullptr && global == nullptr)
    {
        NameSearch* search = nullptr;
        if (name != nullptr && nameLength < kNameSearchText && m_MatchesSerial != 0)
        {
            search = &m_NameSearches[(((uintptr_t)name >> 3) ^ parent.node) % kNameSearches];
            if (search->serial == m_MatchesSerial && search->parent == parent.node && search->nameLength == nameLength &&
                SameBytes(search->name, name, nameLength))
                return search->found == TypeTreeIndex::kNone ? TypeTreeIndex::kNone : PositionOfChild(parent, search->found, position);
        }
        for (uint32_t it = first; it != TypeTreeIndex::kNone; it = m_Nodes[it].next)
            if (TypeTreeIndex::NameEquals(m_Nodes[it], name, nameLength))
            {
                found = it;
                break;
            }
        if (search != nullptr)
        {
            search->serial = m_MatchesSerial;
            search->parent = parent.node;
            search->found = found;
            search->nameLength = (uint32_t)nameLength;
            std::memcpy(search->name, name, nameLength);
        }
    }
    else
    {
        for (uint32_t it = first; it != TypeTreeIndex::kNone; it = m_Nodes[it].next)
        {
            const char* storedName = m_Nodes[it].name;
            if (TypeTreeIndex::NameEquals(m_Nodes[it], name, nameLength) || NameIn(local, storedName) || NameIn(global, storedName))
            {
                found = it;
                break;
            }
        }
    }
    // A field the stored data lacks (an added field) costs a scan of the
    // names only. The siblings before a match were all walked at these
    // positions by earlier searches, so walking them again only recomputes
    // the match's position.
    if (found == TypeTreeIndex::kNone)
        return found;
    return PositionOfChild(parent, found, position);
}

uint32_t SafeBinaryRead::PositionOfChild(const StackedInfo& parent, uint32_t child, int64_t& position)
{
    position = parent.bytePosition;
    for (uint32_t it = m_Nodes[parent.node].firstChild; it != child; it = m_Nodes[it].next)
        position = WalkField(it, position);
    return child;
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

uint32_t SafeBinaryRead::SearchField(StackedInfo& parent, const char* name, size_t nameLength, int64_t& position)
{
    const TypeTreeIndex::Node* nodes = m_Nodes;
    uint32_t found = parent.cachedNode;
    position = parent.cachedBytePosition;
    // A renamed field mostly stands where its old name was stored: that place
    // is tried before the walk over the later siblings and the search from the start.
    const bool renamedHere = found != TypeTreeIndex::kNone && name != nullptr &&
                             !TypeTreeIndex::NameEquals(nodes[found], name, nameLength) &&
                             IsStoredUnderOldName(m_AllowNameConversions, parent.currentTypeName, name, nodes[found].name);
    while (!renamedHere)
    {
        if (found == TypeTreeIndex::kNone)
        {
            found = FindFieldFromStart(parent, name, nameLength, position);
            if (found == TypeTreeIndex::kNone)
                return found;
            break;
        }
        if (TypeTreeIndex::NameEquals(nodes[found], name, nameLength))
            break;
        position = WalkField(found, position);
        found = nodes[found].next;
    }
    parent.cachedNode = found;
    parent.cachedBytePosition = position;
    if (parent.isArray && found != nodes[parent.node].firstChild && !m_PositionInArray.empty())
        position = PositionOnElement(found, position);
    return found;
}

int SafeBinaryRead::OpenField(uint32_t found, int64_t position, const char* typeName, ConversionFunction** converter,
                              bool ignoreTypeDifference)
{
    return OpenFieldHere(found, position, typeName, converter, ignoreTypeDifference);
}

int SafeBinaryRead::BeginField(const char* name, size_t nameLength, const char* typeName, ConversionFunction** converter,
                               bool ignoreTypeDifference)
{
    const StackedInfo& parent = *m_Top;
    const uint32_t guess = parent.cachedNode;
    if (guess != TypeTreeIndex::kNone && !parent.isArray && TypeTreeIndex::NameEquals(m_Nodes[guess], name, nameLength))
        return OpenFieldHere(guess, parent.cachedBytePosition, typeName, converter, ignoreTypeDifference);
    return BeginFieldBySearch(name, nameLength, typeName, converter, ignoreTypeDifference);
}

int SafeBinaryRead::BeginFieldOrStreamed(const char* name, size_t nameLength, const char* typeName, ConversionFunction** converter,
                                         bool ignoreTypeDifference, const TypeTree& runtime, int64_t& start)
{
    start = -1;
    // The root is the caller's to choose a reader for; elements are placed by index.
    if (m_Top == m_Bottom || m_Top->isArray || ConvertEndianess())
        return BeginField(name, nameLength, typeName, converter, ignoreTypeDifference);
    int64_t position;
    const uint32_t found = LocateField(name, nameLength, position);
    if (found == TypeTreeIndex::kNone)
    {
        *converter = nullptr;
        return kNotFound;
    }
    if (!MatchesRuntimeTree(found, runtime))
        return OpenFieldHere(found, position, typeName, converter, ignoreTypeDifference);
    start = position;
    Cache().SetPosition((size_t)position);
    m_Streamed.SetUserData(m_UserData);
    return kReadStreamed;
}

void SafeBinaryRead::EndStreamedField(int64_t start)
{
    // The cursor still stands on the field. A fixed size is the walk's own
    // answer; otherwise the streamed reader stopped where a walk would.
    StackedInfo& parent = *m_Top;
    const TypeTreeIndex::Node& node = m_Nodes[parent.cachedNode];
    const int64_t end = node.stepsBySize ? start + node.byteSize : (int64_t)Cache().GetPosition();
    parent.cachedNode = node.next;
    parent.cachedBytePosition = node.aligns ? Align4(end) : end;
}

bool SafeBinaryRead::MatchesRuntimeTree(uint32_t node, const TypeTree& runtime)
{
    if (node >= m_RuntimeMatches.size())
        return false;
    RuntimeMatch& match = m_RuntimeMatches[node];
    if (match.runtime == &runtime)
        return match.matches;
    const TypeTreeIterator stored(m_OldBaseType.GetTree(), node);
    const TypeTreeIterator root = runtime.Root();
    bool matches = stored.GetNode()->m_ByteSize == root.GetNode()->m_ByteSize && stored.GetNode()->m_Version == root.GetNode()->m_Version &&
                   stored.Type() == root.Type();
    TypeTreeIterator a = stored.Children();
    TypeTreeIterator b = root.Children();
    for (; matches && !a.IsNull() && !b.IsNull(); a = a.Next(), b = b.Next())
        matches = IsStreamedBinaryCompatible(a, b);
    match.runtime = &runtime;
    match.matches = matches && a.IsNull() && b.IsNull();
    return match.matches;
}

int SafeBinaryRead::BeginElements(const char* elementType, ConversionFunction** converter, bool ignoreTypeDifference)
{
    // After a plain count the cursor stands on the elements' node.
    const StackedInfo& array = *m_Top;
    const uint32_t guess = array.cachedNode;
    if (guess != TypeTreeIndex::kNone && guess == m_Nodes[array.node].element &&
        TypeTreeIndex::NameEquals(m_Nodes[guess], kDataName, kDataNameLength))
        return OpenFieldHere(guess, array.cachedBytePosition, elementType, converter, ignoreTypeDifference);
    return BeginField(kDataName, kDataNameLength, elementType, converter, ignoreTypeDifference);
}

void SafeBinaryRead::EndTransfer()
{
    const StackedInfo& child = *m_Top;
    const uint32_t node = child.node;
    const int64_t end = FieldEnd(child);
    --m_Top;
    // The bottom of the stack is marked as an array: it has no cursor to move.
    if (end >= 0)
        MoveCursorPast(node, end);
}

int SafeBinaryRead::BeginFieldBySearch(const char* name, size_t nameLength, const char* typeName, ConversionFunction** converter,
                                       bool ignoreTypeDifference)
{
    if (m_Top == m_Bottom)
    {
        if (converter != nullptr)
            *converter = nullptr;
        return BeginRoot(name, typeName);
    }
    int64_t position;
    const uint32_t found = LocateField(name, nameLength, position);
    if (found == TypeTreeIndex::kNone)
    {
        if (converter != nullptr)
            *converter = nullptr;
        return kNotFound;
    }
    return OpenField(found, position, typeName, converter, ignoreTypeDifference);
}

bool SafeBinaryRead::BeginArrayField(const char* name, size_t nameLength, const char* typeName, int32_t& size)
{
    if (BeginField(name, nameLength, typeName, nullptr, false) == kNotFound)
        return false;
    // The count is the array's first child: read it in place when it is the
    // plain "size" it should be; any other layout is searched and converted.
    StackedInfo& array = *m_Top;
    const uint32_t count = array.cachedNode;
    const TypeTreeIndex::Node* countNode = count != TypeTreeIndex::kNone ? &m_Nodes[count] : nullptr;
    if (countNode != nullptr && count == m_Nodes[array.node].firstChild && countNode->type == Zuvev::CommonString::gLiteral_int &&
        countNode->byteSize == 4 && countNode->stepsBySize && TypeTreeIndex::NameEquals(*countNode, kSizeName, kSizeNameLength))
    {
        ReadBasicOf<4>(&size, array.bytePosition);
        array.cachedNode = countNode->next;
        array.cachedBytePosition = countNode->aligns ? Align4(array.bytePosition + 4) : array.bytePosition + 4;
    }
    else
    {
        ConversionFunction* converter;
        const int result = BeginField(kSizeName, kSizeNameLength, Zuvev::CommonString::gLiteral_int, &converter, false);
        if (result > 0)
            TransferBasicData(size);
        else if (result < 0 && converter != nullptr)
            converter(&size, *this);
        if (result != kNotFound)
            EndTransfer();
    }
    ArrayPositionInfo* position = m_PositionInArray.push_back();
    if (position != nullptr)
    {
        position->arrayPosition = 0;
        position->cachedBytePosition = -1;
        position->cachedArrayPosition = 0x7FFFFFFF;
    }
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
    size = BoundCount(size, (int64_t)Cache().GetPosition(), 1);
    // A plain count followed by bytes ends where a walk would end it.
    StackedInfo& array = *m_Top;
    const TypeTreeIndex::Node& node = m_Nodes[array.node];
    if (node.walk == TypeTreeIndex::kWalkArrayOfFixed && array.cachedNode == node.element && m_Nodes[node.element].byteSize == 1 &&
        array.cachedBytePosition == array.bytePosition + 4 && (int64_t)Cache().GetPosition() == array.cachedBytePosition)
        array.end = array.cachedBytePosition + size;
    EndArrayTransfer();
    *byteSize = (unsigned)size;
}

void SafeBinaryRead::TransferTypelessData(unsigned byteSize, void* copyData, int)
{
    if (byteSize != 0 && copyData != nullptr)
        Cache().Read(copyData, byteSize);
}

void SafeBinaryRead::TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& info, void*, unsigned)
{
    // Stored as an ordinary StreamingInfo field.
    TransferNamed(info, name, NameLength(name), SerializeTraits<StreamingInfo>::GetTypeString());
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

