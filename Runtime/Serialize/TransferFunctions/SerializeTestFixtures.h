#pragma once
// Test-only helpers shared by the serialization tests: a test structure that
// uses every kind of field, and round trips through memory blocks.

#include <cstring>
#include <vector>

#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

struct SerializeTestPoint
{
    Vector3f position = Vector3f(0, 0, 0);
    int32_t tag = 0;
    DECLARE_SERIALIZE(SerializeTestPoint)
};

template<class TransferFunction>
void SerializeTestPoint::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(tag, "tag");
}

// Every kind of field: basic values, strings, vectors, typeless data,
// StreamingInfo and references.
struct SerializeTestData
{
    int32_t m_Int = 0;
    float m_Float = 0;
    bool m_Bool = false;
    uint8_t m_Byte = 0;
    int16_t m_Short = 0;
    int64_t m_Long = 0;
    double m_Double = 0;
    ZuvevStr m_Text;
    std::vector<int32_t> m_Ints;
    dynamic_array<SerializeTestPoint> m_Points{kMemDefault};
    std::vector<ZuvevStr> m_Names;
    dynamic_array<uint8_t> m_Data{kMemDefault};
    StreamingInfo m_StreamData;
    PPtr<Object> m_Dependency;
    PPtr<Object> m_Reference;
    std::vector<PPtr<Object> > m_DependencyList;

    DECLARE_SERIALIZE(SerializeTestData)
};

template<class TransferFunction>
void SerializeTestData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Float, "m_Float");
    transfer.Transfer(m_Bool, "m_Bool");
    transfer.Transfer(m_Byte, "m_Byte");
    transfer.Align();
    transfer.Transfer(m_Short, "m_Short", kAlignBytesFlag);
    transfer.Transfer(m_Long, "m_Long");
    transfer.Transfer(m_Double, "m_Double");
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_Ints, "m_Ints");
    transfer.Transfer(m_Points, "m_Points");
    transfer.Transfer(m_Names, "m_Names");
    unsigned dataSize = (unsigned)m_Data.size();
    transfer.TransferTypeless(&dataSize, "m_Data", kHideInEditorMask);
    if (transfer.IsReading())
        m_Data.resize_initialized(dataSize, 0);
    transfer.TransferTypelessData(dataSize, m_Data.data());
    transfer.TransferResourceImage(kStreamingResourceImage, "m_StreamData", m_StreamData, nullptr, 0);
    transfer.Transfer(m_Dependency, "m_Dependency", kStrongPPtrMask);
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_DependencyList, "m_DependencyList", kStrongPPtrMask);
}

inline SerializeTestData MakeSerializeTestData()
{
    SerializeTestData data;
    data.m_Int = -123456;
    data.m_Float = 1.5F;
    data.m_Bool = true;
    data.m_Byte = 200;
    data.m_Short = -2;
    data.m_Long = 0x123456789ALL;
    data.m_Double = 2.25;
    data.m_Text = "hello";
    data.m_Ints = {1, 2, 3};
    SerializeTestPoint point;
    point.position = Vector3f(1, 2, 3);
    point.tag = 7;
    data.m_Points.push_back(point);
    point.position = Vector3f(4, 5, 6);
    point.tag = 8;
    data.m_Points.push_back(point);
    data.m_Names = {ZuvevStr("a"), ZuvevStr(""), ZuvevStr("abcde")};
    const uint8_t bytes[] = {9, 8, 7, 6, 5};
    data.m_Data.assign(bytes, bytes + 5);
    data.m_StreamData.offset = 64;
    data.m_StreamData.size = 4096;
    data.m_StreamData.path = "archive:/data.resS";
    data.m_Dependency.SetInstanceID(-20);
    data.m_Reference.SetInstanceID(-22);
    data.m_DependencyList = {PPtr<Object>(-24), PPtr<Object>(0)};
    return data;
}

// The bytes a streamed write of the value produces.
template<class T>
std::vector<uint8_t> WriteToBytes(T& value, uint32_t flags = 0)
{
    BlockMemoryCacheWriter back(kMemDefault);
    StreamedBinaryWrite<false> writer;
    writer.Init(flags, BuildTargetSelection()).InitWrite(back);
    writer.Transfer(value, "Base");
    writer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes(back.GetFileLength());
    MemoryCacherReadBlocks reader(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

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

// Reads the value with the safe reader over bytes described by the tree.
template<class T>
size_t SafeReadFromBytes(const std::vector<uint8_t>& bytes, const TypeTree& stored, T& value, uint32_t flags = 0,
                         const AllowNameConversions* conversions = nullptr)
{
    BlockedBytes memory(bytes);
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
    SafeBinaryRead reader;
    reader.Init(stored.Root(), 0, (int64_t)bytes.size(), flags, kMemDefault).InitRead(back, 0, bytes.size());
    reader.SetAllowNameConversions(conversions);
    reader.Transfer(value, "Base");
    EXPECT_EQ(0u, reader.GetStackDepth());
    EXPECT_EQ(0u, reader.GetArrayStackDepth());
    return reader.GetCachedReader().End();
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
