#pragma once
// Test-only helpers shared by the serialization tests: round trips through
// memory blocks, type trees of plain values, byte-order rewriting, a stored
// class's type tree checked field by field.

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestData.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"

// Memory lent in blocks of blockSize, as a file would be.
struct BlockedBytes
{
    BlockedBytes(const std::vector<uint8_t>& source, int inBlockSize = 256) : bytes(source), blockSize(inBlockSize)
    {
        if (bytes.empty())
            bytes.push_back(0);
        for (size_t i = 0; i < bytes.size(); i += (size_t)blockSize)
            blocks.push_back(bytes.data() + i);
    }
    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> blocks;
    int blockSize;
};

// Writes data (an object's stored layout) and reads it into the object
// through the object's own transfer with the streamed reader; true when the
// read ended where the stream does.
template<class O, class T>
bool ReadStoredLayoutInto(O& object, T& data)
{
    const std::vector<uint8_t> bytes = WriteToBytes(data);
    BlockedBytes memory(bytes);
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
    StreamedBinaryRead<false> reader;
    reader.Init(0).InitRead(back, 0, bytes.size());
    object.VirtualRedirectTransfer(reader);
    return reader.GetCachedReader().End() == bytes.size();
}

// Reads the value with the streamed reader; returns the final position.
template<bool kSwap, class T>
size_t ReadFromBytes(const std::vector<uint8_t>& bytes, T& value, uint32_t flags = 0, size_t rangeSize = (size_t)-1)
{
    BlockedBytes memory(bytes);
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
    StreamedBinaryRead<kSwap> reader;
    reader.Init(kSwap ? flags | kSwapEndianess : flags).InitRead(back, 0, rangeSize == (size_t)-1 ? bytes.size() : rangeSize);
    reader.Transfer(value, "Base");
    return reader.GetCachedReader().End();
}

template<class T>
void GenerateTypeTreeOf(T& value, TypeTree& tree, uint32_t flags = 0)
{
    tree.Reset();
    ProxyTransfer proxy(tree, flags, &value, (int)sizeof(T));
    proxy.Transfer(value, "Base");
}

// Reads the value with the given safe reader over bytes described by the tree.
template<class T>
size_t SafeReadFromBytes(SafeBinaryRead& reader, const std::vector<uint8_t>& bytes, const TypeTree& stored, T& value, uint32_t flags = 0,
                         const AllowNameConversions* conversions = nullptr)
{
    BlockedBytes memory(bytes);
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
    reader.Init(stored.Root(), 0, (int64_t)bytes.size(), flags, kMemDefault).InitRead(back, 0, bytes.size());
    reader.SetAllowNameConversions(conversions);
    reader.Transfer(value, "Base");
    EXPECT_EQ(0u, reader.GetStackDepth());
    EXPECT_EQ(0u, reader.GetArrayStackDepth());
    return reader.GetCachedReader().End();
}

// The same with a reader of its own.
template<class T>
size_t SafeReadFromBytes(const std::vector<uint8_t>& bytes, const TypeTree& stored, T& value, uint32_t flags = 0,
                         const AllowNameConversions* conversions = nullptr)
{
    SafeBinaryRead reader;
    return SafeReadFromBytes(reader, bytes, stored, value, flags, conversions);
}

// Rewrites a little-endian stream described by the tree into the other byte
// order, as a big-endian machine would have written it. Colour words keep
// their byte order, as they do in such files.
inline size_t SwapStreamByTypeTree(const TypeTreeIterator& node, std::vector<uint8_t>& bytes, size_t position)
{
    const TypeTreeNode* n = node.GetNode();
    const TypeTreeIterator children = node.Children();
    if (n->m_IsArray)
    {
        int32_t count;
        std::memcpy(&count, &bytes[position], 4);
        std::reverse(bytes.begin() + position, bytes.begin() + position + 4);
        position += 4;
        const TypeTreeIterator element = children.Next();
        for (int32_t i = 0; i < count; ++i)
            position = SwapStreamByTypeTree(element, bytes, position);
    }
    else if (children.IsNull())
    {
        const bool colourWord = node.Name() == "rgba";
        if (n->m_ByteSize > 1 && !colourWord)
            std::reverse(bytes.begin() + position, bytes.begin() + position + n->m_ByteSize);
        position += (size_t)n->m_ByteSize;
    }
    else
    {
        for (TypeTreeIterator child = children; !child.IsNull(); child = child.Next())
            position = SwapStreamByTypeTree(child, bytes, position);
    }
    if (n->m_MetaFlag & kAlignBytesFlag)
        position = (position + 3) & ~size_t(3);
    return position;
}

// An engine object's own fields as a value the helpers here can write.
template<class T>
struct ObjectFields
{
    T& object;
    static const char* GetTypeString() { return "Base"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { object.Transfer(transfer); }
};

// The value's stream in the reader's byte order: written, then swapped when kSwap.
template<bool kSwap, class T>
std::vector<uint8_t> WriteInByteOrder(T& value)
{
    std::vector<uint8_t> stream = WriteToBytes(value);
    if (kSwap)
    {
        TypeTree tree;
        GenerateTypeTreeOf(value, tree);
        SwapStreamByTypeTree(tree.Root(), stream, 0);
    }
    return stream;
}

// The stream at offset at, after filler bytes, so that its fields meet block ends at chosen places.
inline std::vector<uint8_t> PlacedAt(size_t at, const std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> bytes(at, 0xAB);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

inline bool operator==(const SerializeTestPoint& a, const SerializeTestPoint& b)
{
    return a.position == b.position && a.tag == b.tag;
}

inline void ExpectSameTestData(const SerializeTestData& a, const SerializeTestData& b)
{
    EXPECT_EQ(a.m_Int, b.m_Int);
    EXPECT_EQ(a.m_Float, b.m_Float);
    EXPECT_EQ(a.m_Bool, b.m_Bool);
    EXPECT_EQ(a.m_Byte, b.m_Byte);
    EXPECT_EQ(a.m_Short, b.m_Short);
    EXPECT_EQ(a.m_Long, b.m_Long);
    EXPECT_EQ(a.m_Double, b.m_Double);
    EXPECT_EQ(a.m_Text, b.m_Text);
    EXPECT_EQ(a.m_Ints, b.m_Ints);
    ASSERT_EQ(a.m_Points.size(), b.m_Points.size());
    for (size_t i = 0; i < a.m_Points.size(); ++i)
        EXPECT_TRUE(a.m_Points[i] == b.m_Points[i]) << i;
    EXPECT_EQ(a.m_Names, b.m_Names);
    EXPECT_EQ(std::vector<uint8_t>(a.m_Data.begin(), a.m_Data.end()), std::vector<uint8_t>(b.m_Data.begin(), b.m_Data.end()));
    EXPECT_EQ(a.m_StreamData.offset, b.m_StreamData.offset);
    EXPECT_EQ(a.m_StreamData.size, b.m_StreamData.size);
    EXPECT_EQ(a.m_StreamData.path, b.m_StreamData.path);
    EXPECT_EQ(a.m_Dependency, b.m_Dependency);
    EXPECT_EQ(a.m_Reference, b.m_Reference);
    EXPECT_EQ(a.m_DependencyList, b.m_DependencyList);
}

// One field as a class's type tree should list it: its name, its type, its
// meta flags apart from the alignment flag, and whether it aligns after itself.
struct ExpectedTypeTreeField
{
    const char* name;
    const char* type;
    uint32_t meta;
    bool aligned;
};

// Checks the node against the field expected at index (named in the messages).
inline void ExpectTypeTreeField(const ExpectedTypeTreeField& e, const TypeTreeIterator& node, size_t index)
{
    EXPECT_EQ(std::string(e.name), std::string(node.Name().m_Str)) << index;
    EXPECT_EQ(std::string(e.type), std::string(node.Type().m_Str)) << e.name;
    const uint32_t meta = (uint32_t)node.GetNode()->m_MetaFlag;
    EXPECT_EQ(e.meta, meta & ~(uint32_t)kAlignBytesFlag) << e.name;
    EXPECT_EQ(e.aligned, (meta & kAlignBytesFlag) != 0) << e.name;
}
