#include "Runtime/Serialize/TypeTree.h"

#include <cstring>
#include <utility>

#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/BaseClasses/CommonStringTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace
{
void InitRootNode(TypeTreeNode& node)
{
    node.m_Version = 1;
    node.m_Level = 0;
    node.m_IsArray = 0;
    node.m_TypeStrOffset = 0;
    node.m_NameStrOffset = 0;
    node.m_ByteSize = -1;
    node.m_Index = -1;
    node.m_MetaFlag = 0;
}

const size_t kCommonBufferSize = (size_t)(Zuvev::CommonString::BufferEnd - Zuvev::CommonString::BufferBegin);

// The common buffer's entry with the same text, else the text itself.
const char* CommonOrStored(const char* text)
{
    const CommonStringTable* table = GetCommonStringTable();
    const char* common = table != nullptr ? table->FindCommonString(text) : nullptr;
    return common != nullptr ? common : text;
}

bool HasText(const TypeTreeIndex::Node& node, const char* name, const char* type)
{
    return node.name != nullptr && node.type != nullptr && std::strcmp(node.name, name) == 0 && std::strcmp(node.type, type) == 0;
}

// An array of fixed-size elements (its walk says so) whose count comes first
// as a 4-byte "size" and whose elements are the "data" right after it.
bool IsPlainArray(const TypeTreeIndex::Node* nodes, const TypeTreeIndex::Node& array)
{
    if (array.name == nullptr || std::strcmp(array.name, "Array") != 0 || array.firstChild == TypeTreeIndex::kNone)
        return false;
    const TypeTreeIndex::Node& count = nodes[array.firstChild];
    return HasText(count, "size", "int") && count.byteSize == 4 && count.stepsBySize && !count.aligns &&
           count.next == array.element && nodes[array.element].name != nullptr && std::strcmp(nodes[array.element].name, "data") == 0;
}
}

uint32_t TypeTreeIterator::ByteOffset() const
{
    const dynamic_array<uint32_t>& offsets = m_Tree->GetByteOffsets();
    return m_Index < offsets.size() ? offsets[m_Index] : 0xFFFFFFFFu;
}

TypeTreeIterator TypeTreeIterator::Father() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    const uint8_t level = nodes[m_Index].m_Level;
    if (level == 0)
        return TypeTreeIterator();
    for (uint32_t i = m_Index; i-- > 0;)
        if (nodes[i].m_Level == level - 1)
            return TypeTreeIterator(m_Tree, i);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Last() const
{
    TypeTreeIterator last = *this;
    for (TypeTreeIterator next = Next(); !next.IsNull(); next = next.Next())
        last = next;
    return last;
}

TypeTree::TypeTree(MemLabelIdentifier label)
    : m_Nodes(label), m_StringBuffer(label), m_ByteOffsets(label), m_Index(nullptr)
{
    Reset();
}

TypeTree::~TypeTree()
{
    DropIndex();
}

TypeTree::TypeTree(const TypeTree& other)
    : m_Nodes(other.m_Nodes), m_StringBuffer(other.m_StringBuffer), m_ByteOffsets(other.m_ByteOffsets), m_Index(nullptr)
{
}

// The index points into the string buffer, whose storage moves along.
TypeTree::TypeTree(TypeTree&& other) noexcept
    : m_Nodes(std::move(other.m_Nodes)), m_StringBuffer(std::move(other.m_StringBuffer)), m_ByteOffsets(std::move(other.m_ByteOffsets)),
      m_Index(other.m_Index.exchange(nullptr, std::memory_order_relaxed))
{
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this != &other)
    {
        DropIndex();
        m_Nodes = other.m_Nodes;
        m_StringBuffer = other.m_StringBuffer;
        m_ByteOffsets = other.m_ByteOffsets;
    }
    return *this;
}

void TypeTree::DropIndex()
{
    const TypeTreeIndex* index = m_Index.exchange(nullptr, std::memory_order_relaxed);
    if (index != nullptr)
        ZUVEV_DELETE(index, m_Nodes.get_memory_label());
}

const TypeTreeIndex& TypeTree::BuildIndex() const
{
    const uint32_t count = (uint32_t)m_Nodes.size();
    const TypeTreeNode* nodes = m_Nodes.data();
    TypeTreeIndex* built = ZUVEV_NEW(TypeTreeIndex, m_Nodes.get_memory_label())(m_Nodes.get_memory_label());
    static std::atomic<uint64_t> s_LastSerial{0};
    built->serial = s_LastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
    built->nodes.resize_uninitialized(count);
    TypeTreeIndex::Node* out = built->nodes.data();
    // The next sibling of a node is the first later node at most as deep,
    // when it is exactly as deep: open nodes wait on a stack of increasing
    // depth, which depths of one byte bound to 256 entries.
    uint32_t open[256];
    size_t openCount = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const TypeTreeNode& node = nodes[i];
        for (; openCount > 0 && nodes[open[openCount - 1]].m_Level >= node.m_Level; --openCount)
        {
            const uint32_t closed = open[openCount - 1];
            out[closed].next = nodes[closed].m_Level == node.m_Level ? i : TypeTreeIndex::kNone;
        }
        open[openCount++] = i;
        if (openCount > built->depth)
            built->depth = (uint32_t)openCount;
        TypeTreeIndex::Node& entry = out[i];
        entry.name = CommonOrStored(GetString(node.m_NameStrOffset));
        entry.type = CommonOrStored(GetString(node.m_TypeStrOffset));
        entry.nameLength = entry.name != nullptr ? (uint32_t)std::strlen(entry.name) : 0;
        entry.firstChild = i + 1 < count && nodes[i + 1].m_Level == node.m_Level + 1 ? i + 1 : TypeTreeIndex::kNone;
        entry.byteSize = node.m_ByteSize;
        entry.stepsBySize = node.m_ByteSize != -1 && (node.m_MetaFlag & kAnyChildUsesAlignBytesFlag) == 0;
        entry.aligns = (node.m_MetaFlag & kAlignBytesFlag) != 0;
        entry.variableLayout = node.m_ByteSize == -1 || (node.m_MetaFlag & (kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) != 0;
        entry.isArray = node.m_IsArray != 0;
    }
    for (size_t i = 0; i < openCount; ++i)
        out[open[i]].next = TypeTreeIndex::kNone;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t sizeNode = out[i].firstChild;
        out[i].element = out[i].isArray && sizeNode != TypeTreeIndex::kNone ? out[sizeNode].next : TypeTreeIndex::kNone;
    }
    // Children come after their parent: a reverse pass sees each child's kind first.
    for (uint32_t i = count; i-- > 0;)
    {
        TypeTreeIndex::Node& entry = out[i];
        if (entry.stepsBySize)
            entry.walk = TypeTreeIndex::kWalkBySize;
        else if (entry.isArray && entry.element != TypeTreeIndex::kNone && !out[entry.element].variableLayout)
            entry.walk = TypeTreeIndex::kWalkArrayOfFixed;
        else if (!entry.isArray && entry.firstChild != TypeTreeIndex::kNone && out[entry.firstChild].next == TypeTreeIndex::kNone &&
                 out[entry.firstChild].walk == TypeTreeIndex::kWalkArrayOfFixed)
            entry.walk = TypeTreeIndex::kWalkWrappedArrayOfFixed;
        else
            entry.walk = TypeTreeIndex::kWalkChildren;
        entry.plainArray = entry.walk == TypeTreeIndex::kWalkWrappedArrayOfFixed && IsPlainArray(out, out[entry.firstChild]);
    }
    const TypeTreeIndex* expected = nullptr;
    if (m_Index.compare_exchange_strong(expected, built, std::memory_order_acq_rel, std::memory_order_acquire))
        return *built;
    // Another thread published its index first: both describe the same tree.
    ZUVEV_DELETE(built, m_Nodes.get_memory_label());
    return *expected;
}

void TypeTree::Reset()
{
    DropIndex();
    m_Nodes.clear();
    m_StringBuffer.clear();
    m_ByteOffsets.clear();
    TypeTreeNode* root = m_Nodes.push_back();
    InitRootNode(*root);
}

TypeTreeIterator TypeTree::AddChild(const TypeTreeIterator& parent)
{
    DropIndex();
    const uint8_t level = m_Nodes[parent.GetIndex()].m_Level;
    TypeTreeNode* node = m_Nodes.push_back();
    InitRootNode(*node);
    node->m_Level = (uint8_t)(level + 1);
    return TypeTreeIterator(this, (uint32_t)(m_Nodes.size() - 1));
}

int32_t TypeTree::CreateString(const char* text)
{
    const CommonStringTable* table = GetCommonStringTable();
    const char* common = table != nullptr ? table->FindCommonString(text) : nullptr;
    if (common != nullptr)
        return (int32_t)(kCommonStringOffsetBit | (uint32_t)(common - Zuvev::CommonString::BufferBegin));
    const size_t length = std::strlen(text);
    for (size_t offset = 0; offset < m_StringBuffer.size();)
    {
        const char* stored = m_StringBuffer.data() + offset;
        const size_t storedLength = std::strlen(stored);
        if (storedLength == length && std::memcmp(stored, text, length) == 0)
            return (int32_t)offset;
        offset += storedLength + 1;
    }
    const size_t offset = m_StringBuffer.size();
    m_StringBuffer.insert(m_StringBuffer.end(), text, text + length + 1);
    return (int32_t)offset;
}

void TypeTree::AssignTypeString(const TypeTreeIterator& node, const char* text)
{
    DropIndex();
    m_Nodes[node.GetIndex()].m_TypeStrOffset = CreateString(text);
}

void TypeTree::AssignNameString(const TypeTreeIterator& node, const char* text)
{
    DropIndex();
    m_Nodes[node.GetIndex()].m_NameStrOffset = CreateString(text);
}

void TypeTree::AssignByteOffset(const TypeTreeIterator& node, uint32_t offset)
{
    if (m_ByteOffsets.size() <= node.GetIndex())
        m_ByteOffsets.resize_initialized(node.GetIndex() + 1, 0xFFFFFFFFu);
    m_ByteOffsets[node.GetIndex()] = offset;
}

namespace
{
// A name offset of a blob-form node: the start of a common entry, or inside
// the local buffer (which ends with a NUL, so every name ends inside it).
bool IsValidStoredName(uint32_t offset, size_t localSize)
{
    if (offset & kCommonStringOffsetBit)
    {
        const uint32_t common = offset & ~kCommonStringOffsetBit;
        return common < kCommonBufferSize && (common == 0 || Zuvev::CommonString::BufferBegin[common - 1] == '\0');
    }
    return offset < localSize;
}
}

bool TypeTree::BlobRead(const uint8_t*& cursor, const uint8_t* end, int, bool swap)
{
    if (end < cursor || (size_t)(end - cursor) < 8)
        return false;
    uint32_t nodeCount;
    uint32_t stringSize;
    std::memcpy(&nodeCount, cursor, 4);
    std::memcpy(&stringSize, cursor + 4, 4);
    if (swap)
    {
        SwapEndianBytes(nodeCount);
        SwapEndianBytes(stringSize);
    }
    const uint64_t needed = 8 + (uint64_t)nodeCount * sizeof(TypeTreeNode) + stringSize;
    if (needed > (uint64_t)(end - cursor) || nodeCount == 0)
        return false;

    const uint8_t* nodeBytes = cursor + 8;
    const char* strings = reinterpret_cast<const char*>(nodeBytes + (size_t)nodeCount * sizeof(TypeTreeNode));
    if (stringSize != 0 && strings[stringSize - 1] != '\0')
        return false;

    dynamic_array<TypeTreeNode> nodes(m_Nodes.get_memory_label());
    if (!nodes.resize_uninitialized(nodeCount))
        return false;
    std::memcpy(nodes.data(), nodeBytes, (size_t)nodeCount * sizeof(TypeTreeNode));
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        TypeTreeNode& node = nodes[i];
        if (swap)
        {
            SwapEndianBytes(node.m_Version);
            SwapEndianBytes(node.m_TypeStrOffset);
            SwapEndianBytes(node.m_NameStrOffset);
            SwapEndianBytes(node.m_ByteSize);
            SwapEndianBytes(node.m_Index);
            SwapEndianBytes(node.m_MetaFlag);
        }
        const bool levelValid = i == 0 ? node.m_Level == 0 : node.m_Level <= nodes[i - 1].m_Level + 1;
        if (!levelValid || !IsValidStoredName((uint32_t)node.m_TypeStrOffset, stringSize) ||
            !IsValidStoredName((uint32_t)node.m_NameStrOffset, stringSize))
            return false;
    }
    DropIndex();
    m_Nodes.swap(nodes);
    m_StringBuffer.assign(strings, strings + stringSize);
    m_ByteOffsets.clear();
    cursor += needed;
    return true;
}

bool IsStreamedBinaryCompatible(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode* na = a.GetNode();
    const TypeTreeNode* nb = b.GetNode();
    if (na->m_ByteSize != nb->m_ByteSize || na->m_Version != nb->m_Version)
        return false;
    if (a.Name() != b.Name().c_str() || a.Type() != b.Type().c_str())
        return false;
    if (((na->m_MetaFlag ^ nb->m_MetaFlag) & kAlignBytesFlag) != 0)
        return false;
    TypeTreeIterator ca = a.Children();
    TypeTreeIterator cb = b.Children();
    while (!ca.IsNull() && !cb.IsNull())
    {
        if (!IsStreamedBinaryCompatible(ca, cb))
            return false;
        ca = ca.Next();
        cb = cb.Next();
    }
    return ca.IsNull() && cb.IsNull();
}

TypeTreeIterator FindAttributeInTypeTreeNoArrays(const TypeTreeIterator& node, const char* path)
{
    const char* dot = std::strchr(path, '.');
    const size_t length = dot != nullptr ? (size_t)(dot - path) : std::strlen(path);
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
    {
        const char* name = child.Name().c_str();
        if (name != nullptr && std::strlen(name) == length && std::memcmp(name, path, length) == 0)
            return dot != nullptr ? FindAttributeInTypeTreeNoArrays(child, dot + 1) : child;
    }
    return TypeTreeIterator();
}

namespace
{
const uint32_t kMaxChildCount = 5000;
const int kMaxNestingDepth = 50;

struct RecursiveReader
{
    TypeTree& tree;
    const uint8_t*& cursor;
    const uint8_t* end;
    int version;
    bool swap;

    bool ReadInt(int32_t& value)
    {
        if ((size_t)(end - cursor) < 4)
            return false;
        std::memcpy(&value, cursor, 4);
        cursor += 4;
        if (swap)
            SwapEndianBytes(value);
        return true;
    }

    // A name must end inside the metadata.
    const char* ReadString()
    {
        const void* terminator = std::memchr(cursor, 0, (size_t)(end - cursor));
        if (terminator == nullptr)
            return nullptr;
        const char* text = reinterpret_cast<const char*>(cursor);
        cursor = static_cast<const uint8_t*>(terminator) + 1;
        return text;
    }

    bool ReadNode(const TypeTreeIterator& node, int depth)
    {
        if (depth > kMaxNestingDepth)
        {
            ErrorString("Fatal error while reading file. Header is invalid!");
            return false;
        }
        const char* type = ReadString();
        if (type == nullptr)
            return false;
        const char* name = ReadString();
        if (name == nullptr)
            return false;
        tree.AssignTypeString(node, type);
        TypeTreeNode& stored = tree.GetNode(node);
        const char* typeText = tree.GetString(stored.m_TypeStrOffset);
        if (std::strcmp(typeText, "SInt32") == 0)
            tree.AssignTypeString(node, "int");
        else if (std::strcmp(typeText, "UInt32") == 0)
            tree.AssignTypeString(node, "unsigned int");
        tree.AssignNameString(node, name);

        int32_t byteSize, index = -1, isArray = 0, nodeVersion = 1, metaFlags = 0, unused;
        bool ok = ReadInt(byteSize);
        if (version == 2)
            ok = ok && ReadInt(unused) && ReadInt(index) && ReadInt(isArray) && ReadInt(nodeVersion) && ReadInt(metaFlags);
        else if (version == 3)
            ok = ok && ReadInt(isArray) && ReadInt(nodeVersion);
        else
            ok = ok && ReadInt(index) && ReadInt(isArray) && ReadInt(nodeVersion) && ReadInt(metaFlags);
        int32_t childCount;
        ok = ok && ReadInt(childCount);
        if (!ok)
            return false;
        TypeTreeNode& filled = tree.GetNode(node);
        filled.m_ByteSize = byteSize;
        filled.m_Index = index;
        filled.m_IsArray = (uint8_t)(isArray & 0xFF);
        filled.m_Version = (int16_t)(nodeVersion & 0xFFFF);
        filled.m_MetaFlag = metaFlags;
        if ((uint32_t)childCount > kMaxChildCount)
        {
            ErrorString("Fatal error while reading file. Header is invalid!");
            return false;
        }
        for (int32_t i = 0; i < childCount; ++i)
        {
            const TypeTreeIterator child = tree.AddChild(node);
            if (!ReadNode(child, depth + 1))
                return false;
        }
        return true;
    }
};
}

bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swap)
{
    if (fileVersion == 10 || fileVersion >= 12)
        return tree.BlobRead(cursor, end, fileVersion, swap);
    tree.Reset();
    RecursiveReader reader{tree, cursor, end, fileVersion, swap};
    return reader.ReadNode(tree.Root(), 0);
}
