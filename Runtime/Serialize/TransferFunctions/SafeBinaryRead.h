#pragma once
// The tolerant reader: driven by the type tree stored with the data, it finds
// each field the class asks for by name (or a registered old name), reads it,
// converts it from another basic type, or leaves it untouched when nothing
// matches. Stored fields the class no longer has are skipped by walking their
// nodes. Positions come from the tree, so Align has no effect.
//
// Threads: one pass on one thread. The converter table and the rename
// registry are written only at start-up and read without a lock.

#include <cstring>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TypeTree.h"

class SafeBinaryRead : public TransferBase
{
public:
    // Reads the stored value of the current field into the destination; true when it did.
    typedef bool ConversionFunction(void* destination, SafeBinaryRead& transfer);

    // One open field. Nodes are indices into the stored root's tree.
    struct StackedInfo
    {
        uint32_t node;
        uint32_t cachedNode;            // where the search for the next child starts; kNone when it has none
        const char* currentTypeName;    // the runtime type name: the key for renames of its children
        int64_t bytePosition;
        int64_t cachedBytePosition;
        int32_t version;
    };

    struct ArrayPositionInfo
    {
        int32_t arrayPosition;
        int64_t cachedBytePosition;
        int32_t cachedArrayPosition;
    };

    enum { kNotFound = 0, kMatchesType = 1, kFastPathMatchesType = 2, kNeedConversion = -1 };

    SafeBinaryRead();

    // Resets the per-read rename registry; bind the returned reader with
    // CachedReader::InitRead over the same range.
    CachedReader& Init(const TypeTreeIterator& root, int64_t bytePosition, int64_t byteSize, uint32_t flags,
                       MemLabelIdentifier label);
    CachedReader& GetCachedReader() { return m_Cache; }
    void SetAllowNameConversions(const AllowNameConversions* conversions) { m_AllowNameConversions = conversions; }
    // Replaces the runtime type name of the open field (the key for its children's renames).
    void OverrideRootTypeName(const char* typeName) { m_StackInfo.back().currentTypeName = typeName; }

    bool IsReading() const { return true; }
    bool IsSafeBinaryRead() const { return true; }

    template<class T>
    void Transfer(T& data, const char* name, int = 0)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString());
    }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, int = 0)
    {
        ConversionFunction* converter;
        const int result = BeginTransfer(name, typeName, &converter, SerializeTraits<T>::kIgnoreTypeDifference);
        if (result == kNotFound)
            return;
        if (result > 0)
            SerializeTraits<T>::Transfer(data, *this);
        else if (converter != nullptr)
            converter(&data, *this);
        EndTransfer();
    }

    // A basic value at the open field's position.
    template<class T>
    void TransferBasicData(T& data)
    {
        const size_t position = (size_t)m_StackInfo.back().bytePosition;
        if constexpr (std::is_same<T, bool>::value)
        {
            // Any non-zero byte is true; the stored byte is never loaded as a bool.
            uint8_t byte;
            m_Cache.Read(byte, position);
            data = byte != 0;
        }
        else
        {
            m_Cache.Read(data, position);
            if (ConvertEndianess())
                SwapEndianBytes(data);
        }
    }

    template<class C>
    void TransferSTLStyleArray(C& data, int = 0);

    void TransferTypeless(unsigned* byteSize, const char* name, int = 0);
    void TransferTypelessData(unsigned byteSize, void* copyData, int = 0);
    void TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& info, void*, unsigned);
    void Align() {}

    // See the result enum; every non-zero result must be followed by EndTransfer.
    // Inline, so that the length of a literal name is known when compiling.
    int BeginTransfer(const char* name, const char* typeName, ConversionFunction** converter, bool ignoreTypeDifference)
    {
        return BeginField(name, NameLength(name), typeName, converter, ignoreTypeDifference);
    }
    void EndTransfer() { m_StackInfo.pop_back(); }
    // False when the stored field is absent (the container keeps its contents).
    bool BeginArrayTransfer(const char* name, const char* typeName, int32_t& size)
    {
        return BeginArrayField(name, NameLength(name), typeName, size);
    }
    void EndArrayTransfer();

    void SetVersion(int version) { m_StackInfo.back().version = version; }
    bool IsCurrentVersion() const { return m_StackInfo.back().version == StoredVersion(); }
    bool IsOldVersion(int version) const { return StoredVersion() == version; }
    bool IsVersionSmallerOrEqual(int version) const { return StoredVersion() <= version; }

    // The open field: its stored node and where its data starts.
    TypeTreeIterator GetCurrentType() const { return TypeTreeIterator(m_OldBaseType.GetTree(), m_StackInfo.back().node); }
    int64_t GetCurrentPosition() const { return m_StackInfo.back().bytePosition; }
    size_t GetStackDepth() const { return m_StackInfo.size(); }
    size_t GetArrayStackDepth() const { return m_PositionInArray.size(); }

    static void RegisterConverter(const char* storedType, const char* runtimeType, ConversionFunction* converter);
    static ConversionFunction* FindConverter(const char* storedType, const char* runtimeType);
    static void CleanupConverterTable();

private:
    static size_t NameLength(const char* name) { return name != nullptr ? std::strlen(name) : 0; }
    int BeginField(const char* name, size_t nameLength, const char* typeName, ConversionFunction** converter, bool ignoreTypeDifference);
    bool BeginArrayField(const char* name, size_t nameLength, const char* typeName, int32_t& size);
    int StoredVersion() const { return m_OldBaseType.GetTree()->GetNodes()[m_StackInfo.back().node].m_Version; }
    int BeginRoot(const char* name, const char* typeName);
    // The fallback search from the parent's first child, also under old names;
    // kNone when no child matches. Sets position to the match's.
    uint32_t FindFieldFromStart(const StackedInfo& parent, const char* name, size_t nameLength, int64_t& position);
    // The position of the open array's current element, whose first one is at position.
    int64_t PositionOnElement(uint32_t element, int64_t position);
    // The position after the stored field at position, without reading it into anything.
    int64_t WalkTypeTree(uint32_t index, int64_t position);
    int64_t WalkField(uint32_t index, int64_t position);
    int64_t WalkArrayOfFixed(const TypeTreeIndex::Node& array, int64_t position);
    // A count that the bytes left in the object cannot hold reads as 0 and
    // puts the reader out of bounds.
    int32_t BoundCount(int32_t count, int64_t position, int64_t elementSize)
    {
        // Element sizes come from 32-bit node sizes: the product cannot
        // overflow, and it spares a 64-bit division per count.
        const int64_t left = ObjectEnd() - position;
        const int64_t perElement = elementSize > 0 ? elementSize : 1;
        if (count < 0 || left < 0 || (int64_t)count * perElement > left)
        {
            m_Cache.MarkCorrupted();
            return 0;
        }
        return count;
    }
    int64_t ObjectEnd() const { return m_BaseBytePosition + m_BaseByteSize; }

    template<class T>
    void ReadElement(T& element)
    {
        SerializeTraits<T>::Transfer(element, *this);
    }

    // The container node names, as common strings where the buffer has them.
    static const char* const kArrayName;
    static const char* const kSizeName;
    static const char* const kDataName;
    static const char* const kTypelessDataName;
    static constexpr size_t kArrayNameLength = 5;
    static constexpr size_t kSizeNameLength = 4;
    static constexpr size_t kDataNameLength = 4;

    CachedReader m_Cache;
    int64_t m_BaseBytePosition;
    int64_t m_BaseByteSize;
    TypeTreeIterator m_OldBaseType;
    const TypeTreeIndex::Node* m_Nodes;   // the stored root's tree's index, from the root's BeginTransfer on
    dynamic_array<StackedInfo> m_StackInfo;
    dynamic_array<ArrayPositionInfo> m_PositionInArray;
    const AllowNameConversions* m_AllowNameConversions;
};

template<class C>
void SafeBinaryRead::TransferSTLStyleArray(C& data, int)
{
    typedef typename SerializeContainer<C>::element_type Element;
    int32_t size = (int32_t)SerializeContainer<C>::Size(data);
    if (!BeginArrayField(kArrayName, kArrayNameLength, kArrayName, size))
        return;
    size = BoundCount(size, m_StackInfo.back().bytePosition, (int64_t)SerializeTraits<Element>::kMinByteSize);
    SerializeContainer<C>::Read(data, (size_t)size, m_MemLabel, [this](Element* elements, size_t n) {
        if (n == 0)
            return;
        const char* elementType = SerializeTraits<Element>::GetTypeString();
        const bool ignore = SerializeTraits<Element>::kIgnoreTypeDifference;
        ConversionFunction* converter;
        const int first = BeginField(kDataName, kDataNameLength, elementType, &converter, ignore);
        m_PositionInArray.back().arrayPosition = 0;
        if (first == kFastPathMatchesType)
        {
            StackedInfo& info = m_StackInfo.back();
            const int64_t start = info.bytePosition;
            const TypeTreeIndex::Node& node = m_Nodes[info.node];
            const int64_t elementSize = node.byteSize;
            // Basic elements of the stored size lie back to back: one read for all.
            if constexpr (SerializeTraits<Element>::kIsBasicType && !std::is_same<Element, bool>::value)
            {
                if (elementSize == (int64_t)sizeof(Element) && TypeTreeString{node.type} == elementType)
                {
                    m_Cache.SetPosition((size_t)start);
                    m_Cache.Read(elements, n * sizeof(Element));
                    if (sizeof(Element) > 1 && ConvertEndianess())
                        for (size_t i = 0; i < n; ++i)
                            SwapEndianBytes(elements[i]);
                    EndTransfer();
                    return;
                }
            }
            const uint32_t children = node.firstChild;
            for (size_t i = 0; i < n; ++i)
            {
                StackedInfo& element = m_StackInfo.back();
                element.bytePosition = element.cachedBytePosition = start + (int64_t)i * elementSize;
                element.cachedNode = children;
                m_PositionInArray.back().arrayPosition++;
                ReadElement(elements[i]);
            }
            EndTransfer();
            return;
        }
        if (first != kNotFound)
            EndTransfer();
        for (size_t i = 0; i < n && !m_Cache.IsOutOfBounds(); ++i)
        {
            const int result = BeginField(kDataName, kDataNameLength, elementType, &converter, ignore);
            if (result == kNotFound)
                continue;
            if (result > 0)
                ReadElement(elements[i]);
            else if (converter != nullptr)
                converter(&elements[i], *this);
            EndTransfer();
        }
    });
    EndArrayTransfer();
}

// The converters between basic types that the persistent manager installs.
void InitializeStdConverters();
void CleanupStdConverters();
