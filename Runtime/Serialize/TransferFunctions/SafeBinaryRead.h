#pragma once
// The tolerant reader: driven by the type tree stored with the data, it finds
// each field the class asks for by name (or a registered old name), reads it,
// converts it from another basic type, or leaves it untouched when nothing
// matches. Stored fields the class no longer has are skipped by walking their
// nodes. Positions come from the tree, so Align has no effect.
//
// Each open field keeps a cursor: the stored child after the one matched last
// and where it starts. Classes ask for their fields in stored order, so the
// cursor is almost always the match; anything else falls back to a search.
// Basic values, strings and vectors of basic values that match their stored
// node are read whole, without opening a field. A structure or container
// field stored exactly as its type's runtime tree describes it (the test the
// serialized-file reader applies to whole objects) is read by the streamed
// reader over the same bytes; each reader remembers that test per stored node.
//
// Most of the reader lives out of line: a class's Transfer is compiled for
// every transfer kind in the same unit, and the safe reader's code must not
// crowd out the inlining of the streamed readers.
//
// Threads: one pass on one thread. The converter table and the rename
// registry are written only at start-up and read without a lock.

#include <cstring>
#include <type_traits>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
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
        uint32_t cachedNode;            // the child the next search tries first; kNone past the last child
        int64_t bytePosition;
        int64_t cachedBytePosition;     // where cachedNode starts, or where the children end
        int64_t end;                    // where the field ends when a whole read learnt it, else -1
        const char* currentTypeName;    // the runtime type name: the key for renames of its children
        int32_t version;
        bool isArray;                   // children other than the first are elements, placed by index
    };

    struct ArrayPositionInfo
    {
        int32_t arrayPosition;
        int64_t cachedBytePosition;
        int32_t cachedArrayPosition;
    };

    enum { kNotFound = 0, kMatchesType = 1, kFastPathMatchesType = 2, kNeedConversion = -1 };

    SafeBinaryRead();
    // The stack's bottom may be a member: a copy would point into the original.
    SafeBinaryRead(const SafeBinaryRead&) = delete;
    SafeBinaryRead& operator=(const SafeBinaryRead&) = delete;

    // Resets the per-read rename registry; bind the returned reader with
    // CachedReader::InitRead over the same range.
    CachedReader& Init(const TypeTreeIterator& root, int64_t bytePosition, int64_t byteSize, uint32_t flags,
                       MemLabelIdentifier label);
    CachedReader& GetCachedReader() { return Cache(); }
    void SetAllowNameConversions(const AllowNameConversions* conversions) { m_AllowNameConversions = conversions; }
    // Also for the fields read streamed (where the stored layout is the current one).
    void SetBlobAllocator(BlobAllocator* allocator)
    {
        m_BlobAllocator = allocator;
        m_Streamed.SetBlobAllocator(allocator);
    }
    // Replaces the runtime type name of the open field (the key for its children's renames).
    void OverrideRootTypeName(const char* typeName) { m_Top->currentTypeName = typeName; }

    bool IsReading() const { return true; }
    bool IsSafeBinaryRead() const { return true; }

    // Inline only to measure a literal name when compiling.
    template<class T>
    __attribute__((always_inline)) void Transfer(T& data, const char* name, int = 0)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString());
    }
    template<class T>
    __attribute__((always_inline)) void TransferWithTypeString(T& data, const char* name, const char* typeName, int = 0)
    {
        if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            if (!ReadBasicAtCursor(data, name, NameLength(name), typeName))
                TransferBasicField<kBasicKind<T> >(&data, name, NameLength(name), typeName);
        }
        else if constexpr (kIsPlainArray<T>)
        {
            typedef typename SerializeContainer<T>::element_type Element;
            const int shape = (int)(sizeof(Element) << 1) | (SerializeTraits<T>::kIgnoreTypeDifference ? 1 : 0);
            ConversionFunction* converter;
            const int result = TransferPlainArrayField(&data, ResizePlainArray<T>, name, NameLength(name), typeName, shape,
                                                       SerializeTraits<Element>::GetTypeString(), &converter);
            if (result != kReadWhole)
                FinishField(data, result, converter);
        }
        else
            TransferNamed(data, name, NameLength(name), typeName);
    }

    // A basic value at the open field's position.
    template<class T>
    void TransferBasicData(T& data)
    {
        ReadBasic(&data, kBasicKind<T>, m_Top->bytePosition);
    }

    template<class C>
    __attribute__((noinline)) void TransferSTLStyleArray(C& data, int = 0);

    void TransferTypeless(unsigned* byteSize, const char* name, int = 0);
    void TransferTypelessData(unsigned byteSize, void* copyData, int = 0);
    void TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& info, void*, unsigned);
    void Align() {}

    // See the result enum; every non-zero result must be followed by EndTransfer.
    __attribute__((always_inline)) int BeginTransfer(const char* name, const char* typeName, ConversionFunction** converter,
                                                     bool ignoreTypeDifference)
    {
        return BeginField(name, NameLength(name), typeName, converter, ignoreTypeDifference);
    }
    // Closes the open field; when its end is known the parent's cursor moves past it.
    void EndTransfer();
    // False when the stored field is absent (the container keeps its contents).
    bool BeginArrayTransfer(const char* name, const char* typeName, int32_t& size)
    {
        return BeginArrayField(name, NameLength(name), typeName, size);
    }
    void EndArrayTransfer();

    void SetVersion(int version) { m_Top->version = version; }
    bool IsCurrentVersion() const { return m_Top->version == StoredVersion(); }
    bool IsOldVersion(int version) const { return StoredVersion() == version; }
    bool IsVersionSmallerOrEqual(int version) const { return StoredVersion() <= version; }

    // The open field: its stored node and where its data starts.
    TypeTreeIterator GetCurrentType() const { return TypeTreeIterator(m_OldBaseType.GetTree(), m_Top->node); }
    int64_t GetCurrentPosition() const { return m_Top->bytePosition; }
    // Stored bytes from the open field's start to the object's end.
    int64_t GetBytesLeftInObject() const { return ObjectEnd() - m_Top->bytePosition; }
    size_t GetStackDepth() const { return (size_t)(m_Top - m_Bottom); }
    size_t GetArrayStackDepth() const { return m_PositionInArray.size(); }

    static void RegisterConverter(const char* storedType, const char* runtimeType, ConversionFunction* converter);
    static ConversionFunction* FindConverter(const char* storedType, const char* runtimeType);
    static void CleanupConverterTable();

private:
    // Containers that keep their elements in one block (not sets or maps),
    // of basic values other than bool (whose stored bytes are tested, not
    // copied): a stored string or vector of the same element type and size
    // is one count and one block of bytes.
    template<class T>
    static constexpr bool IsPlainArrayType()
    {
        if constexpr (requires { typename SerializeContainer<T>::element_type; })
        {
            typedef typename SerializeContainer<T>::element_type Element;
            return SerializeTraits<Element>::kIsBasicType && !std::is_same<Element, bool>::value &&
                   !std::is_base_of<SerializeAssociativeContainer<T, Element>, SerializeContainer<T> >::value;
        }
        else
            return false;
    }
    template<class T>
    static constexpr bool kIsPlainArray = IsPlainArrayType<T>();
    // How a basic value is read: its size in bytes, or 0 for a bool (one byte, true when not 0).
    template<class T>
    static constexpr int kBasicKind = std::is_same<T, bool>::value ? 0 : (int)sizeof(T);

    static size_t NameLength(const char* name) { return name != nullptr ? std::strlen(name) : 0; }
    static int64_t Align4(int64_t position) { return (position + 3) & ~int64_t(3); }

    // One field of the open one, read out of line: one copy per type.
    template<class T>
    __attribute__((noinline)) void TransferNamed(T& data, const char* name, size_t nameLength, const char* typeName)
    {
        ConversionFunction* converter;
        int result;
        if constexpr (kHasRuntimeTypeTree<T>)
        {
            int64_t start;
            result = BeginFieldOrStreamed(name, nameLength, typeName, &converter, SerializeTraits<T>::kIgnoreTypeDifference,
                                          RuntimeTypeTree<T>(), start);
            if (result == kReadStreamed)
            {
                SerializeTraits<T>::Transfer(data, m_Streamed);
                EndStreamedField(start);
                return;
            }
        }
        else
            result = BeginField(name, nameLength, typeName, &converter, SerializeTraits<T>::kIgnoreTypeDifference);
        TransferOpenField(data, result, converter);
    }

    // The tree ProxyTransfer gives a default T: how a field of type T is
    // stored now. Built once per type on first use (any thread) and kept for
    // the process; a type named before the class registry exists keeps the
    // name it had then, and its fields are simply never read streamed.
    template<class T>
    static constexpr bool kHasRuntimeTypeTree = !SerializeTraits<T>::kIsBasicType && std::is_default_constructible<T>::value;
    template<class T>
    static const TypeTree& RuntimeTypeTree()
    {
        // Never destroyed: readers may still run while statics are torn
        // down at exit, and the tree's blocks stay reachable from here.
        static const TypeTree* const tree = [] {
            TypeTree* built = new TypeTree(kMemTypeTree);
            T instance = T();
            ProxyTransfer proxy(*built, kNoTransferInstructionFlags, nullptr, 0);
            proxy.Transfer(instance, "");
            return built;
        }();
        return *tree;
    }
    enum { kReadStreamed = 4 };
    // Locates the field: kReadStreamed, with the reader at its start and
    // nothing opened, when its stored node matches the runtime tree and the
    // stream is in the machine's byte order; else as BeginField.
    int BeginFieldOrStreamed(const char* name, size_t nameLength, const char* typeName, ConversionFunction** converter, bool ignoreTypeDifference,
                             const TypeTree& runtime, int64_t& start);
    // After the streamed reader read the field at start: the cursor moves past it.
    void EndStreamedField(int64_t start);
    // Whether the stored node has the byte sizes, versions, type names,
    // alignment and children of the runtime tree's root (its own name and
    // alignment are the parent's business). Remembered per node for the
    // tree last asked about; a few hundred instructions the first time, a
    // load and a compare after that.
    bool MatchesRuntimeTree(uint32_t node, const TypeTree& runtime);
    template<class T>
    __attribute__((noinline)) void FinishField(T& data, int result, ConversionFunction* converter)
    {
        TransferOpenField(data, result, converter);
    }
    // Reads the field BeginField or OpenField opened (result as they give it) and closes it.
    template<class T>
    void TransferOpenField(T& data, int result, ConversionFunction* converter)
    {
        if (result == kNotFound)
            return;
        if (result > 0)
            SerializeTraits<T>::Transfer(data, *this);
        else if (converter != nullptr)
            converter(&data, *this);
        EndTransfer();
    }
    // A basic field of the kind: read at the cursor when the cursor's node
    // has the name, the same type name (the same common string) and the
    // value's size, else searched, read or converted.
    // Defined for the kinds 0, 1, 2, 4 and 8 only.
    template<int kKind>
    void TransferBasicField(void* data, const char* name, size_t nameLength, const char* typeName);
    __attribute__((noinline)) void TransferBasicFieldBySearch(void* data, int kind, const char* name, size_t nameLength, const char* typeName);
    // The cursor's node, matched, read through the reader's checks.
    __attribute__((noinline)) void TransferBasicFieldAt(void* data, int kind, uint32_t index, int64_t position);

    void SetFrame(StackedInfo& frame, uint32_t node, int64_t position, const char* typeName)
    {
        const TypeTreeIndex::Node& stored = m_Nodes[node];
        frame.node = node;
        frame.cachedNode = stored.firstChild;
        frame.bytePosition = position;
        frame.cachedBytePosition = position;
        frame.end = -1;
        frame.currentTypeName = typeName;
        frame.version = 1;
        frame.isArray = stored.isArray;
    }
    static void MarkBottom(StackedInfo& bottom);
    // Where the open field ends, as walking it would find (alignment
    // included), or -1 when only a walk can tell: a fixed size, a whole read,
    // or a structure whose children were all visited in stored order.
    int64_t FieldEnd(const StackedInfo& frame) const
    {
        const TypeTreeIndex::Node& node = m_Nodes[frame.node];
        int64_t end = frame.end;
        if (end < 0)
        {
            if (node.stepsBySize)
                end = frame.bytePosition + node.byteSize;
            else if (frame.cachedNode == TypeTreeIndex::kNone && !node.isArray)
                end = frame.cachedBytePosition;
            else
                return -1;
        }
        return node.aligns ? Align4(end) : end;
    }
    // The parent's cursor moves past the child it stood on, which ends at end.
    void MoveCursorPast(uint32_t child, int64_t end)
    {
        StackedInfo& parent = *m_Top;
        if (!parent.isArray && parent.cachedNode == child)
        {
            parent.cachedNode = m_Nodes[child].next;
            parent.cachedBytePosition = end;
        }
    }

    template<class T>
    __attribute__((always_inline)) bool ReadBasicAtCursor(T& data, const char* name, size_t nameLength, const char* typeName)
    {
        StackedInfo& parent = *m_Top;
        const uint32_t index = parent.cachedNode;
        if (index == TypeTreeIndex::kNone || parent.isArray)
            return false;
        const TypeTreeIndex::Node& node = m_Nodes[index];
        if (node.type != typeName || node.byteSize != (int32_t)sizeof(T) || !node.stepsBySize || !TypeTreeIndex::NameEquals(node, name, nameLength))
            return false;
        const int64_t position = parent.cachedBytePosition;
        typedef typename std::conditional<std::is_same<T, bool>::value, uint8_t, T>::type Stored;
        Stored value;
        if ((int64_t)Cache().GetPosition() != position || !Cache().ReadWithinBlock(&value, sizeof(Stored)))
            return false;
        if constexpr (std::is_same<T, bool>::value)
            data = value != 0;
        else
        {
            if (sizeof(T) > 1 && (m_Flags & kSwapEndianess) != 0)
                SwapEndianBytes(value);
            data = value;
        }
        parent.cachedNode = node.next;
        const int64_t end = position + (int64_t)sizeof(T);
        parent.cachedBytePosition = node.aligns ? ((end + 3) & ~int64_t(3)) : end;
        return true;
    }
    // A basic value of the kind at position; bytes swapped when the stream's order differs.
    void ReadBasic(void* data, int kind, int64_t position);
    template<int kKind>
    void ReadBasicOf(void* data, int64_t position);
    // A string or vector stored as a plain array of elementSize-byte elements of the type.
    bool IsPlainArrayNode(uint32_t index, size_t elementSize, const char* elementType) const
    {
        const TypeTreeIndex::Node& node = m_Nodes[index];
        if (!node.plainArray)
            return false;
        const TypeTreeIndex::Node& element = m_Nodes[m_Nodes[node.firstChild].element];
        return element.byteSize == (int32_t)elementSize && TypeTreeString{element.type} == elementType;
    }
    template<class C>
    bool IsPlainArrayOf(uint32_t index) const
    {
        typedef typename SerializeContainer<C>::element_type Element;
        return IsPlainArrayNode(index, sizeof(Element), SerializeTraits<Element>::GetTypeString());
    }
    // Resizes a container of type C to n elements; returns where they lie and
    // sets n to how many it holds (fewer when its storage could not grow).
    typedef void* PlainArrayResize(void* container, size_t& n, MemLabelIdentifier label);
    template<class C>
    static void* ResizePlainArray(void* container, size_t& n, MemLabelIdentifier label)
    {
        typedef typename SerializeContainer<C>::element_type Element;
        void* elements = nullptr;
        SerializeContainer<C>::Read(*static_cast<C*>(container), n, label, [&elements, &n](Element* block, size_t held) {
            elements = block;
            n = held;
        });
        return elements;
    }
    // Reads the plain array stored at position into the container (IsPlainArrayNode holds); returns where it ends.
    int64_t ReadPlainArray(void* container, PlainArrayResize* resize, uint32_t index, int64_t position, size_t elementSize);
    inline int64_t ReadPlainArrayHere(void* container, PlainArrayResize* resize, uint32_t index, int64_t position, size_t elementSize);
    template<class C>
    int64_t ReadPlainArray(C& data, uint32_t index, int64_t position)
    {
        return ReadPlainArray(&data, ResizePlainArray<C>, index, position, sizeof(typename SerializeContainer<C>::element_type));
    }
    // n elements of elementSize bytes from start, byte-swapped when needed.
    void ReadPlainElements(void* elements, size_t n, size_t elementSize, int64_t start);
    enum { kReadWhole = 3 };
    // A string or vector field (shape: element size << 1, and 1 when the
    // container ignores stored type names): kReadWhole when it was plain and
    // has been read, else as BeginField.
    int TransferPlainArrayField(void* container, PlainArrayResize* resize, const char* name, size_t nameLength, const char* typeName,
                                int shape, const char* elementType, ConversionFunction** converter);

    // The cursor's guess first; the root and searches by BeginFieldBySearch.
    int BeginField(const char* name, size_t nameLength, const char* typeName, ConversionFunction** converter, bool ignoreTypeDifference);
    __attribute__((noinline)) int BeginFieldBySearch(const char* name, size_t nameLength, const char* typeName, ConversionFunction** converter,
                                                     bool ignoreTypeDifference);
    bool BeginArrayField(const char* name, size_t nameLength, const char* typeName, int32_t& size);
    // Opens the open array's elements node: the result as BeginField gives it.
    int BeginElements(const char* elementType, ConversionFunction** converter, bool ignoreTypeDifference);
    int StoredVersion() const { return m_OldBaseType.GetTree()->GetNodes()[m_Top->node].m_Version; }
    int BeginRoot(const char* name, const char* typeName);
    // The open field's child of that name and its position (an element's
    // own); kNone when it has none. The cursor guess first, then a search.
    // Defined in the .cpp only, which alone uses it.
    inline uint32_t LocateField(const char* name, size_t nameLength, int64_t& position);
    // Walks on from the cursor, then searches from the first child; moves the cursor to the match.
    __attribute__((noinline)) uint32_t SearchField(StackedInfo& parent, const char* name, size_t nameLength, int64_t& position);
    // The fallback search from the parent's first child, also under old names;
    // kNone when no child matches. Sets position to the match's.
    uint32_t FindFieldFromStart(const StackedInfo& parent, const char* name, size_t nameLength, int64_t& position);
    // Sets position to where the parent's child starts, walking the siblings before it; returns the child.
    uint32_t PositionOfChild(const StackedInfo& parent, uint32_t child, int64_t& position);
    // Opens the located field; the result as BeginField gives it.
    int OpenField(uint32_t found, int64_t position, const char* typeName, ConversionFunction** converter, bool ignoreTypeDifference);
    // OpenField's body, for the reader's own callers (defined in the .cpp only, which alone uses it).
    inline int OpenFieldHere(uint32_t found, int64_t position, const char* typeName, ConversionFunction** converter, bool ignoreTypeDifference);
    // The stored type differs: the converter for the pair, if any.
    __attribute__((noinline)) int NeedConversion(const TypeTreeIndex::Node& node, const char* typeName, ConversionFunction** converter);
    // The position of the open array's current element, whose first one is at position.
    int64_t PositionOnElement(uint32_t element, int64_t position);
    // The position after the stored field at position, without reading it into anything.
    int64_t WalkTypeTree(uint32_t index, int64_t position);
    int64_t WalkField(uint32_t index, int64_t position);
    int64_t WalkArrayOfFixed(const TypeTreeIndex::Node& array, int64_t position);
    // The element count stored at position, in the reader's byte order; 0
    // for a position already known to be unreadable (negative).
    int32_t ReadStoredCount(int64_t position)
    {
        int32_t count = 0;
        if (position >= 0)
            Cache().Read(count, (size_t)position);
        if (ConvertEndianess())
            SwapEndianBytes(count);
        return count;
    }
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
            Cache().MarkCorrupted();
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

    // Reads the fields whose stored node matches their runtime tree; its
    // reader is this reader's, so positions, bounds and the out-of-bounds
    // state are shared.
    StreamedBinaryRead<false> m_Streamed;
    CachedReader& Cache() { return m_Streamed.GetCachedReader(); }
    int64_t m_BaseBytePosition;
    int64_t m_BaseByteSize;
    TypeTreeIterator m_OldBaseType;
    const TypeTreeIndex::Node* m_Nodes;   // the stored root's tree's index
    // The open fields, from m_Bottom + 1 to m_Top. The stack is sized at Init
    // to the tree's depth, so pushes never grow it. Its bottom entry has no
    // cursor (the root is found by BeginRoot) and is marked as an array, so
    // closing the root moves nothing.
    dynamic_array<StackedInfo> m_Stack;
    StackedInfo m_NoStack;     // the bottom when the stack could not be allocated
    StackedInfo* m_Bottom;
    StackedInfo* m_Top;
    dynamic_array<ArrayPositionInfo> m_PositionInArray;
    const AllowNameConversions* m_AllowNameConversions;
    // Per node of the tree whose index has m_MatchesSerial: the runtime tree
    // last compared with it and the answer. Sized when a read starts on
    // another tree; empty (nothing read streamed) when that failed.
    struct RuntimeMatch
    {
        const TypeTree* runtime;
        bool matches;
    };
    dynamic_array<RuntimeMatch> m_RuntimeMatches;
    uint64_t m_MatchesSerial;
    // Recent searches by name alone from a parent's first child (made when
    // no old names apply): a field the stored data lacks costs a probe per
    // read instead of a scan of its siblings. Keyed by the serial of the
    // tree's index, the parent and the name's text, not its address (a
    // name may live in a reused buffer); a hash of the address only picks
    // the slot.
    enum { kNameSearches = 16, kNameSearchText = 40 };
    struct NameSearch
    {
        uint64_t serial;   // 0: empty
        uint32_t parent;
        uint32_t found;    // kNone when no child has the name
        uint32_t nameLength;
        char name[kNameSearchText];
    };
    NameSearch m_NameSearches[kNameSearches];
};

template<class C>
void SafeBinaryRead::TransferSTLStyleArray(C& data, int)
{
    typedef typename SerializeContainer<C>::element_type Element;
    if constexpr (kIsPlainArray<C>)
    {
        // The open field (a string or vector) read whole.
        StackedInfo& open = *m_Top;
        if (IsPlainArrayOf<C>(open.node))
        {
            open.end = ReadPlainArray(data, open.node, open.bytePosition);
            return;
        }
    }
    int32_t size = (int32_t)SerializeContainer<C>::Size(data);
    if (!BeginArrayField(kArrayName, kArrayNameLength, kArrayName, size))
        return;
    const int64_t countPosition = m_Top->bytePosition;
    size = BoundCount(size, countPosition, (int64_t)SerializeTraits<Element>::kMinByteSize);
    int64_t arrayEnd = -1;
    int64_t firstElement = -1;
    SerializeContainer<C>::Read(data, (size_t)size, m_MemLabel, [this, &arrayEnd, &firstElement](Element* elements, size_t n) {
        if (n == 0)
            return;
        const char* elementType = SerializeTraits<Element>::GetTypeString();
        ConversionFunction* converter;
        const int first = BeginElements(elementType, &converter, SerializeTraits<Element>::kIgnoreTypeDifference);
        if (first == kNotFound)
            return;   // no stored element: every search would fail alike
        StackedInfo& element = *m_Top;
        const uint32_t elementNode = element.node;
        const int64_t start = element.bytePosition;
        firstElement = start;
        if (first == kFastPathMatchesType)
        {
            const int64_t elementSize = m_Nodes[elementNode].byteSize;
            // Basic elements of the stored size lie back to back: one read for all.
            if constexpr (SerializeTraits<Element>::kIsBasicType && !std::is_same<Element, bool>::value)
            {
                if (elementSize == (int64_t)sizeof(Element) && TypeTreeString{m_Nodes[elementNode].type} == elementType)
                {
                    ReadPlainElements(elements, n, sizeof(Element), start);
                    --m_Top;
                    arrayEnd = start + (int64_t)n * elementSize;
                    return;
                }
            }
            for (size_t i = 0; i < n; ++i)
            {
                SetFrame(element, elementNode, start + (int64_t)i * elementSize, elementType);
                ReadElement(elements[i]);
            }
            --m_Top;
            arrayEnd = start + (int64_t)n * elementSize;
            return;
        }
        // Elements of a variable layout: each starts where the one before
        // ended, which its read tells or a walk over it finds.
        int64_t position = start;
        if constexpr (kIsPlainArray<Element>)
        {
            if (first > 0 && IsPlainArrayOf<Element>(elementNode))
            {
                --m_Top;
                for (size_t i = 0; i < n && !Cache().IsOutOfBounds(); ++i)
                    position = ReadPlainArray(elements[i], elementNode, position);
                if (!Cache().IsOutOfBounds())
                    arrayEnd = position;
                return;
            }
        }
        for (size_t i = 0; i < n && !Cache().IsOutOfBounds(); ++i)
        {
            if (i != 0)
                SetFrame(element, elementNode, position, elementType);
            if (first > 0)
                ReadElement(elements[i]);
            else if (converter != nullptr)
                converter(&elements[i], *this);
            const int64_t end = FieldEnd(element);
            position = end >= 0 ? end : WalkField(elementNode, position);
        }
        --m_Top;
        if (!Cache().IsOutOfBounds())
            arrayEnd = position;
    });
    // A walk finds the elements right after a 4-byte count; a tree that
    // says otherwise is walked.
    m_Top->end = firstElement == countPosition + 4 ? arrayEnd : -1;
    EndArrayTransfer();
}

// The converters between basic types that the persistent manager installs.
void InitializeStdConverters();
void CleanupStdConverters();
