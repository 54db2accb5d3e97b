#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
// One line per node: depth, type, name, byte size, index, meta flags, is-array, version.
std::vector<std::string> NodeTable(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < tree.GetNodes().size(); ++i)
    {
        TypeTreeIterator it(&tree, i);
        const TypeTreeNode* node = it.GetNode();
        char line[256];
        snprintf(line, sizeof(line), "%d %s %s %d %d 0x%x %d v%d", node->m_Level, it.Type().c_str(), it.Name().c_str(),
                 node->m_ByteSize, node->m_Index, node->m_MetaFlag, node->m_IsArray, node->m_Version);
        lines.push_back(line);
    }
    return lines;
}

class TypeTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureAllClassesRegistered(); }
};

template<class T>
void Append(std::vector<uint8_t>& bytes, T value, bool swap = false)
{
    if (swap)
        SwapEndianBytes(value);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// The blob form of a tree, as a file stores it.
std::vector<uint8_t> BlobBytes(const TypeTree& tree, bool swap = false)
{
    std::vector<uint8_t> bytes;
    Append(bytes, (uint32_t)tree.GetNodes().size(), swap);
    Append(bytes, (uint32_t)tree.GetStringBuffer().size(), swap);
    for (const TypeTreeNode& node : tree.GetNodes())
    {
        Append(bytes, node.m_Version, swap);
        Append(bytes, node.m_Level);
        Append(bytes, node.m_IsArray);
        Append(bytes, node.m_TypeStrOffset, swap);
        Append(bytes, node.m_NameStrOffset, swap);
        Append(bytes, node.m_ByteSize, swap);
        Append(bytes, node.m_Index, swap);
        Append(bytes, node.m_MetaFlag, swap);
    }
    bytes.insert(bytes.end(), tree.GetStringBuffer().begin(), tree.GetStringBuffer().end());
    return bytes;
}

// The recursive form of a node and its children for a file version.
void RecursiveBytes(const TypeTreeIterator& node, int version, std::vector<uint8_t>& bytes, bool swap = false)
{
    const char* type = node.Type().c_str();
    const char* name = node.Name().c_str();
    bytes.insert(bytes.end(), type, type + strlen(type) + 1);
    bytes.insert(bytes.end(), name, name + strlen(name) + 1);
    const TypeTreeNode* n = node.GetNode();
    Append(bytes, n->m_ByteSize, swap);
    if (version == 2)
        Append(bytes, (int32_t)0, swap);
    if (version != 3)
        Append(bytes, n->m_Index, swap);
    Append(bytes, (int32_t)n->m_IsArray, swap);
    Append(bytes, (int32_t)n->m_Version, swap);
    if (version != 3)
        Append(bytes, n->m_MetaFlag, swap);
    int32_t count = 0;
    for (TypeTreeIterator c = node.Children(); !c.IsNull(); c = c.Next())
        ++count;
    Append(bytes, count, swap);
    for (TypeTreeIterator c = node.Children(); !c.IsNull(); c = c.Next())
        RecursiveBytes(c, version, bytes, swap);
}

const std::vector<std::string> kTestDataTable = {
    "0 SerializeTestData Base -1 0 0x8000 0 v1",
    "1 int m_Int 4 1 0x0 0 v1",
    "1 float m_Float 4 2 0x0 0 v1",
    "1 bool m_Bool 1 3 0x0 0 v1",
    "1 UInt8 m_Byte 1 4 0x4000 0 v1",
    "1 SInt16 m_Short 2 5 0x4000 0 v1",
    "1 SInt64 m_Long 8 6 0x0 0 v1",
    "1 double m_Double 8 7 0x0 0 v1",
    "1 string m_Text -1 8 0x8000 0 v1",
    "2 Array Array -1 9 0x4001 1 v1",
    "3 int size 4 10 0x1 0 v1",
    "3 char data 1 11 0x1 0 v1",
    "1 vector m_Ints -1 12 0x0 0 v1",
    "2 Array Array -1 13 0x0 1 v1",
    "3 int size 4 14 0x0 0 v1",
    "3 int data 4 15 0x0 0 v1",
    "1 vector m_Points -1 16 0x0 0 v1",
    "2 Array Array -1 17 0x0 1 v1",
    "3 int size 4 18 0x0 0 v1",
    "3 SerializeTestPoint data 16 19 0x0 0 v1",
    "4 Vector3f position 12 20 0x0 0 v1",
    "5 float x 4 21 0x0 0 v1",
    "5 float y 4 22 0x0 0 v1",
    "5 float z 4 23 0x0 0 v1",
    "4 int tag 4 24 0x0 0 v1",
    "1 vector m_Names -1 25 0x8000 0 v1",
    "2 Array Array -1 26 0x8000 1 v1",
    "3 int size 4 27 0x0 0 v1",
    "3 string data -1 28 0x8000 0 v1",
    "4 Array Array -1 29 0x4001 1 v1",
    "5 int size 4 30 0x1 0 v1",
    "5 char data 1 31 0x1 0 v1",
    "1 TypelessData m_Data -1 32 0x4001 1 v1",
    "2 int size 4 33 0x1 0 v1",
    "2 UInt8 data 1 34 0x1 0 v1",
    "1 StreamingInfo m_StreamData -1 35 0x8000 0 v1",
    "2 unsigned int offset 4 36 0x0 0 v1",
    "2 unsigned int size 4 37 0x0 0 v1",
    "2 string path -1 38 0xc000 0 v1",
    "3 Array Array -1 39 0x4001 1 v1",
    "4 int size 4 40 0x1 0 v1",
    "4 char data 1 41 0x1 0 v1",
    "1 PPtr<Object> m_Dependency 12 42 0x40 0 v1",
    "2 int m_FileID 4 43 0x41 0 v1",
    "2 SInt64 m_PathID 8 44 0x41 0 v1",
    "1 PPtr<Object> m_Reference 12 45 0x0 0 v1",
    "2 int m_FileID 4 46 0x1 0 v1",
    "2 SInt64 m_PathID 8 47 0x1 0 v1",
    "1 vector m_DependencyList -1 48 0x40 0 v1",
    "2 Array Array -1 49 0x40 1 v1",
    "3 int size 4 50 0x40 0 v1",
    "3 PPtr<Object> data 12 51 0x40 0 v1",
    "4 int m_FileID 4 52 0x41 0 v1",
    "4 SInt64 m_PathID 8 53 0x41 0 v1",
};
}

TEST_F(TypeTreeTest, GeneratedTree_OfTheTestClassEqualsItsNodeTable)
{
    SerializeTestData data = MakeSerializeTestData();
    TypeTree tree;
    GenerateTypeTreeOf(data, tree);
    EXPECT_EQ(kTestDataTable, NodeTable(tree));

    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(0u, root.ByteOffset());
    EXPECT_EQ(offsetof(SerializeTestData, m_Float), FindAttributeInTypeTreeNoArrays(root, "m_Float").ByteOffset());
    EXPECT_EQ(0xFFFFFFFFu, FindAttributeInTypeTreeNoArrays(root, "m_Points.Array.data").ByteOffset())
        << "the stand-in element lies outside the object";
    // Common names cost no local storage; "SerializeTestData" and the field names do.
    EXPECT_EQ((int32_t)(kCommonStringOffsetBit | (uint32_t)(Zuvev::CommonString::gLiteral_int - Zuvev::CommonString::BufferBegin)),
              FindAttributeInTypeTreeNoArrays(root, "m_Int").GetNode()->m_TypeStrOffset);
    EXPECT_EQ(0, root.GetNode()->m_TypeStrOffset);
}

TEST_F(TypeTreeTest, Iterators_MoveByDepth)
{
    TypeTree tree;
    EXPECT_EQ(1u, tree.GetNodes().size());
    EXPECT_TRUE(tree.Root().Children().IsNull());
    EXPECT_STREQ("", tree.Root().Name().c_str());

    SerializeTestData data;
    GenerateTypeTreeOf(data, tree);
    const TypeTreeIterator text = FindAttributeInTypeTreeNoArrays(tree.Root(), "m_Text");
    const TypeTreeIterator textData = FindAttributeInTypeTreeNoArrays(text, "Array.data");
    ASSERT_FALSE(textData.IsNull());
    EXPECT_TRUE(textData.Next().IsNull()) << "the scan stops at the shallower m_Ints";
    EXPECT_EQ(text, textData.Father().Father());
    EXPECT_TRUE(tree.Root().Father().IsNull());
    EXPECT_TRUE(tree.Root().Children().Last().Name() == "m_DependencyList");
    EXPECT_TRUE(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_Points.data").IsNull());
    EXPECT_TRUE(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_Points.Array.data.position.y").Name() == "y");

    // The same non-common name is stored once.
    const size_t before = tree.GetStringBuffer().size();
    tree.AssignNameString(tree.AddChild(tree.Root()), "m_Points");
    EXPECT_EQ(before, tree.GetStringBuffer().size());
}

TEST_F(TypeTreeTest, Index_AgreesWithTheIteratorsAndFollowsChangesAndCopies)
{
    TypeTree tree;
    SerializeTestData data;
    GenerateTypeTreeOf(data, tree);
    auto expectIndexMatches = [](const TypeTree& t) {
        const TypeTreeIndex& index = t.GetIndex();
        ASSERT_EQ(t.GetNodes().size(), index.nodes.size());
        for (uint32_t i = 0; i < index.nodes.size(); ++i)
        {
            const TypeTreeIterator it(&t, i);
            const TypeTreeIndex::Node& node = index.nodes[i];
            EXPECT_EQ(it.Next().IsNull() ? TypeTreeIndex::kNone : it.Next().GetIndex(), node.next) << i;
            EXPECT_EQ(it.Children().IsNull() ? TypeTreeIndex::kNone : it.Children().GetIndex(), node.firstChild) << i;
            EXPECT_EQ(it.Name().c_str(), node.name) << i;
            EXPECT_EQ(std::strlen(node.name), node.nameLength) << i;
            if (node.isArray)
                EXPECT_EQ(it.Children().Next().GetIndex(), node.element) << i;
        }
    };
    expectIndexMatches(tree);
    // Which nodes of the test class a walk steps over by their byte size, one
    // character per row of kTestDataTable: every node of known size ('1'), none
    // of the strings, vectors, typeless data or the streaming info ('0').
    const char* const kStepsBySize = "011111110011001100111111100100110110110011111111001111";
    auto stepsOf = [](const TypeTree& t) {
        std::string steps;
        for (const TypeTreeIndex::Node& node : t.GetIndex().nodes)
            steps += node.stepsBySize ? '1' : '0';
        return steps;
    };
    EXPECT_EQ(kStepsBySize, stepsOf(tree));
    // A node of known size that a file marks as holding an aligned field is
    // walked field by field: m_Dependency (row 42) read with that flag added.
    {
        std::vector<uint8_t> bytes = BlobBytes(tree);
        const size_t flagOffset = 8 + 42 * 24 + 20;
        const uint32_t flag = 0x40 | kAnyChildUsesAlignBytesFlag;
        std::memcpy(&bytes[flagOffset], &flag, sizeof(flag));
        TypeTree flagged;
        const uint8_t* cursor = bytes.data();
        ASSERT_TRUE(ReadTypeTree(flagged, cursor, bytes.data() + bytes.size(), 15, false));
        std::string expected = kStepsBySize;
        expected[42] = '0';
        EXPECT_EQ(expected, stepsOf(flagged));
    }

    // A changed tree is indexed again: a stale index would miss the new
    // node and keep the old name.
    const TypeTreeIterator added = tree.AddChild(tree.Root());
    tree.AssignNameString(added, "m_AddedLast");
    tree.AssignNameString(TypeTreeIterator(&tree, 1), "m_Renamed");
    expectIndexMatches(tree);
    EXPECT_TRUE(TypeTreeIndex::NameEquals(tree.GetIndex().nodes[1], "m_Renamed", 9));
    EXPECT_FALSE(TypeTreeIndex::NameEquals(tree.GetIndex().nodes[1], "m_Renamex", 9));
    EXPECT_FALSE(TypeTreeIndex::NameEquals(tree.GetIndex().nodes[1], "m_Rename", 8));

    // A copy's names point into its own buffer, which outlives the original.
    std::unique_ptr<TypeTree> original(new TypeTree(kMemTypeTree));
    GenerateTypeTreeOf(data, *original);
    original->GetIndex();
    const TypeTree copy(*original);
    original.reset();
    expectIndexMatches(copy);
}

TEST_F(TypeTreeTest, IsStreamedBinaryCompatible_ComparesSizesVersionsNamesTypesAndAlignment)
{
    SerializeTestData data;
    TypeTree reference;
    GenerateTypeTreeOf(data, reference);
    struct Case
    {
        const char* path;
        void (*change)(TypeTree&, const TypeTreeIterator&);
        bool compatible;
    };
    const Case cases[] = {
        {"m_Int", [](TypeTree& t, const TypeTreeIterator& n) { t.GetNode(n).m_Index = 99; }, true},
        {"m_Int", [](TypeTree& t, const TypeTreeIterator& n) { t.GetNode(n).m_MetaFlag |= kHideInEditorMask; }, true},
        {"m_Int", [](TypeTree& t, const TypeTreeIterator& n) { t.GetNode(n).m_MetaFlag |= kAlignBytesFlag; }, false},
        {"m_Int", [](TypeTree& t, const TypeTreeIterator& n) { t.GetNode(n).m_ByteSize = 8; }, false},
        {"m_Int", [](TypeTree& t, const TypeTreeIterator& n) { t.GetNode(n).m_Version = 2; }, false},
        {"m_Int", [](TypeTree& t, const TypeTreeIterator& n) { t.AssignNameString(n, "m_Other"); }, false},
        {"m_Int", [](TypeTree& t, const TypeTreeIterator& n) { t.AssignTypeString(n, "unsigned int"); }, false},
        {"m_DependencyList", [](TypeTree& t, const TypeTreeIterator& n) { t.AssignNameString(t.AddChild(n), "extra"); }, false},
    };
    for (const Case& c : cases)
    {
        TypeTree changed;
        GenerateTypeTreeOf(data, changed);
        c.change(changed, FindAttributeInTypeTreeNoArrays(changed.Root(), c.path));
        EXPECT_EQ(c.compatible, IsStreamedBinaryCompatible(reference.Root(), changed.Root())) << c.path;
        EXPECT_EQ(c.compatible, IsStreamedBinaryCompatible(changed.Root(), reference.Root())) << c.path;
    }
}

TEST_F(TypeTreeTest, BlobForm_ReadsInBothByteOrders)
{
    SerializeTestData data;
    TypeTree generated;
    GenerateTypeTreeOf(data, generated);
    for (int swap = 0; swap < 2; ++swap)
    {
        std::vector<uint8_t> bytes = BlobBytes(generated, swap != 0);
        bytes.push_back(0xEE);   // whatever follows in the metadata
        TypeTree read;
        const uint8_t* cursor = bytes.data();
        ASSERT_TRUE(ReadTypeTree(read, cursor, bytes.data() + bytes.size(), 15, swap != 0));
        EXPECT_EQ(bytes.data() + bytes.size() - 1, cursor);
        EXPECT_EQ(kTestDataTable, NodeTable(read));
        EXPECT_TRUE(read.GetByteOffsets().empty());
    }
}

TEST_F(TypeTreeTest, BlobForm_RefusesShortOrMalformedData)
{
    SerializeTestData data;
    TypeTree generated;
    GenerateTypeTreeOf(data, generated);
    const std::vector<uint8_t> good = BlobBytes(generated);
    const size_t nodes = 8;
    const size_t strings = 8 + generated.GetNodes().size() * 24;
    struct Case
    {
        const char* what;
        void (*damage)(std::vector<uint8_t>&, size_t nodes, size_t strings);
    };
    const Case cases[] = {
        {"counts claim more than remains", [](std::vector<uint8_t>& b, size_t, size_t) { b[0] += 1; }},
        {"string size claims more", [](std::vector<uint8_t>& b, size_t, size_t) { b[4] += 1; }},
        {"truncated", [](std::vector<uint8_t>& b, size_t, size_t) { b.resize(b.size() - 1); }},
        {"no final NUL", [](std::vector<uint8_t>& b, size_t, size_t) { b.back() = 'x'; }},
        {"local name past the buffer", [](std::vector<uint8_t>& b, size_t n, size_t) { b[n + 8] = 0xFF; b[n + 9] = 0x7F; }},
        {"common name inside an entry", [](std::vector<uint8_t>& b, size_t n, size_t) { b[n + 24 + 4] += 1; }},
        {"common name past the buffer", [](std::vector<uint8_t>& b, size_t n, size_t) { b[n + 24 + 5] = 0x70; }},
        {"root not at depth 0", [](std::vector<uint8_t>& b, size_t n, size_t) { b[n + 2] = 1; }},
        {"depth jumps by two", [](std::vector<uint8_t>& b, size_t n, size_t) { b[n + 24 + 2] = 2; }},
        {"no nodes", [](std::vector<uint8_t>& b, size_t, size_t) { b.assign(8, 0); }},
    };
    (void)strings;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes, nodes, strings);
        TypeTree read;
        const uint8_t* cursor = bytes.data();
        LogCapture log;
        EXPECT_FALSE(read.BlobRead(cursor, bytes.data() + bytes.size(), 15, false)) << c.what;
        EXPECT_EQ(bytes.data(), cursor) << c.what;
        EXPECT_EQ(1u, read.GetNodes().size()) << c.what;
        EXPECT_TRUE(log.Entries().empty()) << c.what;
    }
}

TEST_F(TypeTreeTest, RecursiveForm_ReadsEveryFileVersionLayout)
{
    SerializeTestData data;
    TypeTree generated;
    GenerateTypeTreeOf(data, generated);
    const int versions[] = {1, 2, 4, 9, 11};
    for (int version : versions)
    {
        for (int swap = 0; swap < 2; ++swap)
        {
            std::vector<uint8_t> bytes;
            RecursiveBytes(generated.Root(), version, bytes, swap != 0);
            TypeTree read;
            const uint8_t* cursor = bytes.data();
            ASSERT_TRUE(ReadTypeTree(read, cursor, bytes.data() + bytes.size(), version, swap != 0)) << version;
            EXPECT_EQ(bytes.data() + bytes.size(), cursor);
            EXPECT_EQ(kTestDataTable, NodeTable(read)) << version;
        }
    }

    // Version 3 stores no index and no meta flags; the old 32-bit names become the current ones.
    TypeTree old;
    old.AssignTypeString(old.Root(), "Old");
    old.AssignNameString(old.Root(), "Base");
    const TypeTreeIterator field = old.AddChild(old.Root());
    old.AssignTypeString(field, "SInt32");
    old.AssignNameString(field, "m_Value");
    old.GetNode(field).m_ByteSize = 4;
    old.GetNode(field).m_Index = 5;
    old.GetNode(field).m_MetaFlag = 0x4000;
    std::vector<uint8_t> bytes;
    RecursiveBytes(old.Root(), 3, bytes);
    TypeTree read;
    const uint8_t* cursor = bytes.data();
    ASSERT_TRUE(ReadTypeTree(read, cursor, bytes.data() + bytes.size(), 3, false));
    EXPECT_EQ((std::vector<std::string>{"0 Old Base -1 -1 0x0 0 v1", "1 int m_Value 4 -1 0x0 0 v1"}), NodeTable(read));
}

TEST_F(TypeTreeTest, RecursiveForm_RefusesItsLimitsAndUnterminatedNames)
{
    const char* const kHeaderInvalid = "Fatal error while reading file. Header is invalid!";
    auto flatTree = [](int children) {
        std::vector<uint8_t> bytes;
        const char root[] = "Root\0Base";
        bytes.insert(bytes.end(), root, root + sizeof(root));
        for (int32_t v : {-1, 0, 0, 1, 0})
            Append(bytes, v);
        Append(bytes, (int32_t)children);
        for (int i = 0; i < children; ++i)
        {
            const char child[] = "int\0a";
            bytes.insert(bytes.end(), child, child + sizeof(child));
            for (int32_t v : {4, 0, 0, 1, 0, 0})
                Append(bytes, v);
        }
        return bytes;
    };
    auto deepTree = [](int depth) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i <= depth; ++i)
        {
            const char node[] = "S\0n";
            bytes.insert(bytes.end(), node, node + sizeof(node));
            for (int32_t v : {-1, 0, 0, 1, 0})
                Append(bytes, v);
            Append(bytes, (int32_t)(i < depth ? 1 : 0));
        }
        return bytes;
    };
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool ok;
        bool logged;
    };
    std::vector<uint8_t> unterminated = flatTree(0);
    unterminated.resize(3);
    std::vector<uint8_t> truncated = flatTree(2);
    truncated.resize(truncated.size() - 2);
    const Case cases[] = {
        {flatTree(5000), true, false},
        {flatTree(5001), false, true},
        {deepTree(50), true, false},
        {deepTree(51), false, true},
        {unterminated, false, false},
        {truncated, false, false},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        TypeTree read;
        const uint8_t* cursor = c.bytes.data();
        EXPECT_EQ(c.ok, ReadTypeTree(read, cursor, c.bytes.data() + c.bytes.size(), 9, false));
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count(kHeaderInvalid));
    }
}
