#pragma once
// The serialized description of one class's fields: one node per field in
// the order its Transfer visits them (depth-first pre-order, a flat array
// searched by depth), with type and field names, byte size, version and meta
// flags. Names are offsets into the common-string buffer (top bit set) or into
// the tree's own string buffer.
//
// Threads: built by one thread, read-only afterwards (stored trees are shared
// by every reader of their file).

#include <atomic>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/Containers/dynamic_array.h"

// One field; also the 24-byte record of the blob form on disk.
struct TypeTreeNode
{
    int16_t m_Version;
    uint8_t m_Level;         // 0 for the root, the parent's + 1 for a child
    uint8_t m_IsArray;
    int32_t m_TypeStrOffset;
    int32_t m_NameStrOffset;
    int32_t m_ByteSize;      // -1 when variable
    int32_t m_Index;         // running number of the field, -1 when none
    int32_t m_MetaFlag;
};
static_assert(sizeof(TypeTreeNode) == 24, "the blob form stores nodes as they are");

enum : uint32_t { kCommonStringOffsetBit = 0x80000000u };

class TypeTree;

// A name returned by the iterator; comparable with C strings.
struct TypeTreeString
{
    const char* m_Str;
    // Null equals only null; two common strings compare by address; else by characters.
    bool operator==(const char* other) const
    {
        if (m_Str == other)
            return true;
        if (m_Str == nullptr || other == nullptr)
            return false;
        if (IsCommon(m_Str) && IsCommon(other))
            return false;
        // Field names are short: a plain loop beats a library call.
        const char* a = m_Str;
        const char* b = other;
        while (*a != '\0' && *a == *b)
        {
            ++a;
            ++b;
        }
        return *a == *b;
    }
    bool operator!=(const char* other) const { return !(*this == other); }
    bool operator==(const TypeTreeString& other) const { return *this == other.m_Str; }
    const char* c_str() const { return m_Str; }

private:
    // The buffer's bounds as link-time constants: no loads on this hot path.
    static bool IsCommon(const char* text)
    {
        return text >= Zuvev::CommonString::gStringBuffer && text < Zuvev::CommonString::gStringBuffer + Zuvev::CommonString::kBufferSize;
    }
};

// A node of a tree; a null tree marks the end of a sibling list or a failed search.
class TypeTreeIterator
{
public:
    TypeTreeIterator() : m_Tree(nullptr), m_Index(0) {}
    TypeTreeIterator(const TypeTree* tree, uint32_t index) : m_Tree(tree), m_Index(index) {}

    bool IsNull() const { return m_Tree == nullptr; }
    const TypeTree* GetTree() const { return m_Tree; }
    uint32_t GetIndex() const { return m_Index; }

    const TypeTreeNode* GetNode() const;
    TypeTreeString Type() const;
    TypeTreeString Name() const;
    // -1 when the node has none.
    uint32_t ByteOffset() const;

    TypeTreeIterator Children() const;
    TypeTreeIterator Next() const;
    TypeTreeIterator Father() const;
    TypeTreeIterator Last() const;

    bool operator==(const TypeTreeIterator& other) const { return m_Tree == other.m_Tree && m_Index == other.m_Index; }
    bool operator!=(const TypeTreeIterator& other) const { return !(*this == other); }

private:
    const TypeTree* m_Tree;
    uint32_t m_Index;
};

// What walking and searching a tree needs of each node, worked out once per
// tree: sibling and child links without scans, resolved names, and whether
// the node is stepped over by its byte size.
// Whether [a, a + size) and [b, b + size) hold the same bytes; both must be readable.
__attribute__((always_inline)) inline bool SameBytes(const char* a, const char* b, size_t size)
{
    if (size >= 8)
    {
        uint64_t x, y;
        for (size_t i = 0; i + 8 < size; i += 8)
        {
            __builtin_memcpy(&x, a + i, 8);
            __builtin_memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        __builtin_memcpy(&x, a + size - 8, 8);
        __builtin_memcpy(&y, b + size - 8, 8);
        return x == y;
    }
    if (size >= 4)
    {
        uint32_t x1, y1, x2, y2;
        __builtin_memcpy(&x1, a, 4);
        __builtin_memcpy(&y1, b, 4);
        __builtin_memcpy(&x2, a + size - 4, 4);
        __builtin_memcpy(&y2, b + size - 4, 4);
        return x1 == y1 && x2 == y2;
    }
    for (size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

struct TypeTreeIndex
{
    enum : uint32_t { kNone = 0xFFFFFFFFu };
    // How a node is walked over: most need no recursion.
    enum Walk : uint8_t
    {
        kWalkBySize,                // add the byte size
        kWalkArrayOfFixed,          // an array whose element has a fixed layout: a count, then count elements
        kWalkWrappedArrayOfFixed,   // a node whose only child is such an array (strings, vectors of values)
        kWalkChildren,              // everything else: arrays element by element, structures child by child
    };
    struct Node
    {
        // Null when the stored offset is outside the buffers. A text that is
        // a common string points into the common buffer, wherever the tree
        // stores it, so that it compares with common names by address.
        const char* name;
        const char* type;
        uint32_t nameLength;
        uint32_t next;         // next sibling, or kNone
        uint32_t firstChild;   // or kNone
        uint32_t element;      // of an array: its second child (the element), or kNone
        int32_t byteSize;
        bool stepsBySize;      // byte size known and no aligned field inside: walking adds it
        bool aligns;           // the stream is aligned to 4 bytes after the node
        bool variableLayout;   // no byte size, or alignment in or after it: positions must be walked
        bool isArray;
        // A node whose only child is an array "Array" of a 4-byte "size"
        // ("int") and fixed-size "data" elements: strings and vectors of
        // values, which a reader of the same element type takes in one piece.
        bool plainArray;
        Walk walk;
    };
    dynamic_array<Node> nodes;
    uint32_t depth = 0;   // the most nodes on a path from the root down, the root included
    // Different for every index built in the process, so that a reader's
    // memo about one tree is never taken for another, or for the same tree
    // after it changed.
    uint64_t serial = 0;

    // True when the node's name is the text of name, which is nameLength
    // bytes long (null matches only a null name). Compares words, not bytes.
    __attribute__((always_inline)) static bool NameEquals(const Node& node, const char* name, size_t nameLength)
    {
        // The same text has the same length: most other names fail here.
        if (node.nameLength != nameLength)
            return false;
        if (node.name == name)
            return true;
        if (node.name == nullptr || name == nullptr)
            return false;
        return SameBytes(node.name, name, nameLength);
    }

    explicit TypeTreeIndex(MemLabelIdentifier label) : nodes(label) {}
};

class TypeTree
{
public:
    // A one-node tree: the root, with empty names, byte size -1, index -1.
    explicit TypeTree(MemLabelIdentifier label = kMemTypeTree);
    ~TypeTree();
    // Copies build their own index when first asked; a moved tree keeps its index.
    TypeTree(const TypeTree& other);
    TypeTree(TypeTree&& other) noexcept;
    TypeTree& operator=(const TypeTree& other);

    // Back to a fresh one-node tree.
    void Reset();

    TypeTreeIterator Root() const { return TypeTreeIterator(this, 0); }
    // Appends a child of the parent; children must be added in pre-order.
    TypeTreeIterator AddChild(const TypeTreeIterator& parent);
    void AssignTypeString(const TypeTreeIterator& node, const char* text);
    void AssignNameString(const TypeTreeIterator& node, const char* text);
    void AssignByteOffset(const TypeTreeIterator& node, uint32_t offset);

    // A node to change; the tree's index is rebuilt on next use.
    TypeTreeNode& GetNode(const TypeTreeIterator& node)
    {
        DropIndex();
        return m_Nodes[node.GetIndex()];
    }
    const dynamic_array<TypeTreeNode>& GetNodes() const { return m_Nodes; }
    const dynamic_array<char>& GetStringBuffer() const { return m_StringBuffer; }
    const dynamic_array<uint32_t>& GetByteOffsets() const { return m_ByteOffsets; }

    // The blob form: node count, string-buffer size, the nodes, the strings.
    // False, with the tree unchanged and nothing logged, when the bytes are
    // short or the nodes do not form a tree whose names lie in the buffers.
    bool BlobRead(const uint8_t*& cursor, const uint8_t* end, int version, bool swap);

    // The text a stored name offset refers to; null when it refers outside the buffers.
    const char* GetString(int32_t offset) const
    {
        const uint32_t value = (uint32_t)offset;
        if (value & kCommonStringOffsetBit)
        {
            const uint32_t common = value & ~kCommonStringOffsetBit;
            return common < (uint32_t)Zuvev::CommonString::kBufferSize ? Zuvev::CommonString::BufferBegin + common : nullptr;
        }
        if (m_StringBuffer.empty())
            return value == 0 ? "" : nullptr;
        return value < m_StringBuffer.size() ? m_StringBuffer.data() + value : nullptr;
    }

    // Built on first use and kept until the tree changes. Readers on several
    // threads may ask for it at once; changing the tree needs it to be unshared.
    const TypeTreeIndex& GetIndex() const
    {
        const TypeTreeIndex* index = m_Index.load(std::memory_order_acquire);
        return index != nullptr ? *index : BuildIndex();
    }

private:
    int32_t CreateString(const char* text);
    const TypeTreeIndex& BuildIndex() const;
    void DropIndex();

    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<uint32_t> m_ByteOffsets;
    mutable std::atomic<const TypeTreeIndex*> m_Index;
};

inline const TypeTreeNode* TypeTreeIterator::GetNode() const { return &m_Tree->GetNodes()[m_Index]; }
inline TypeTreeString TypeTreeIterator::Type() const { return TypeTreeString{m_Tree->GetString(GetNode()->m_TypeStrOffset)}; }
inline TypeTreeString TypeTreeIterator::Name() const { return TypeTreeString{m_Tree->GetString(GetNode()->m_NameStrOffset)}; }

inline TypeTreeIterator TypeTreeIterator::Children() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    if (m_Index + 1 < nodes.size() && nodes.data()[m_Index + 1].m_Level == nodes.data()[m_Index].m_Level + 1)
        return TypeTreeIterator(m_Tree, m_Index + 1);
    return TypeTreeIterator();
}

inline TypeTreeIterator TypeTreeIterator::Next() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    const TypeTreeNode* data = nodes.data();
    const uint8_t level = data[m_Index].m_Level;
    for (uint32_t i = m_Index + 1, count = (uint32_t)nodes.size(); i < count; ++i)
    {
        if (data[i].m_Level <= level)
            return data[i].m_Level == level ? TypeTreeIterator(m_Tree, i) : TypeTreeIterator();
    }
    return TypeTreeIterator();
}

// True when data written with tree a can be read by the streamed reader of tree b.
bool IsStreamedBinaryCompatible(const TypeTreeIterator& a, const TypeTreeIterator& b);

// The node reached by a "."-separated path of field names below the node, or null.
TypeTreeIterator FindAttributeInTypeTreeNoArrays(const TypeTreeIterator& node, const char* path);

// One tree from metadata bytes: the blob form for file versions 10 and 12 or
// later, the recursive form otherwise. Advances the cursor; false on malformed data.
bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swap);
