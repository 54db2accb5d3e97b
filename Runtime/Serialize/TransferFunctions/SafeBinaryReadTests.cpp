#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
class SafeBinaryReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllClassesRegistered();
        InitializeStdConverters();
    }
    void TearDown() override { CleanupStdConverters(); }

    // Writes the old layout and reads it back into the new one through the old tree.
    template<class Old, class New>
    size_t Convert(Old& old, New& current, uint32_t flags = 0, const AllowNameConversions* conversions = nullptr)
    {
        std::vector<uint8_t> bytes = WriteToBytes(old);
        TypeTree tree;
        GenerateTypeTreeOf(old, tree);
        if (flags & kSwapEndianess)
            SwapStreamByTypeTree(tree.Root(), bytes, 0);
        // The reader goes where the tree says, so its final position proves nothing here.
        return SafeReadFromBytes(bytes, tree, current, flags, conversions);
    }
};

template<class T>
struct Holder
{
    T value{};
    static const char* GetTypeString() { return "Holder"; }
    template<class TF>
    void Transfer(TF& transfer) { transfer.Transfer(value, "value"); }
};

struct LayoutV1
{
    int32_t m_A = 0;
    std::vector<ZuvevStr> m_Dropped;
    uint8_t m_DroppedByte = 0;
    float m_B = 0;
    static const char* GetTypeString() { return "Layout"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_Dropped, "m_Dropped");
        transfer.Transfer(m_DroppedByte, "m_DroppedByte", kAlignBytesFlag);
        transfer.Transfer(m_B, "m_B");
    }
};

struct LayoutV2
{
    float m_B = 0;          // asked for out of stored order
    int32_t m_A = 0;
    int32_t m_New = 77;     // added since the data was written
    static const char* GetTypeString() { return "Layout"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_B, "m_B");
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_New, "m_New");
    }
};

// Dropped fields of the kinds stepped over without recursion: a string and a vector of values.
struct WithSkippedValues
{
    int32_t m_A = 0;
    ZuvevStr m_SkippedText;
    std::vector<int32_t> m_SkippedInts;
    float m_B = 0;
    static const char* GetTypeString() { return "Skipping"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_SkippedText, "m_SkippedText");
        transfer.Transfer(m_SkippedInts, "m_SkippedInts");
        transfer.Transfer(m_B, "m_B");
    }
};

struct OnlyB
{
    float m_B = -1;
    static const char* GetTypeString() { return "Skipping"; }
    template<class TF>
    void Transfer(TF& transfer) { transfer.Transfer(m_B, "m_B"); }
};

struct OldMeshFilter
{
    int32_t m_LodMesh = 0;
    int32_t m_After = 0;
    static const char* GetTypeString() { return "MeshFilter"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_LodMesh, "m_LodMesh");
        transfer.Transfer(m_After, "m_After");
    }
};

struct NewMeshFilter
{
    int32_t m_Mesh = -1;
    int32_t m_After = -1;
    static const char* GetTypeString() { return "MeshFilter"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(m_After, "m_After");
    }
};

struct Versioned
{
    int version = 1;
    bool smallerOrEqual2 = false;
    bool current = false;
    int32_t value = 0;
    static const char* GetTypeString() { return "Versioned"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(version);
        smallerOrEqual2 = transfer.IsVersionSmallerOrEqual(2);
        current = transfer.IsCurrentVersion();
        transfer.Transfer(value, "value");
    }
};
}

TEST_F(SafeBinaryReadTest, SameLayout_ReadsEveryKindOfFieldInBothByteOrders)
{
    for (uint32_t flags : {0u, (uint32_t)kSwapEndianess})
    {
        SerializeTestData written = MakeSerializeTestData();
        SerializeTestData read;
        Convert(written, read, flags);
        ExpectSameTestData(written, read);
    }
}

TEST_F(SafeBinaryReadTest, AddedAndDroppedFields_NewKeepsDefaultDroppedAreSkipped)
{
    LayoutV1 old;
    old.m_A = 5;
    old.m_Dropped = {ZuvevStr("x"), ZuvevStr("hello world")};
    old.m_DroppedByte = 3;
    old.m_B = 2.5F;
    for (uint32_t flags : {0u, (uint32_t)kSwapEndianess})
    {
        LayoutV2 current;
        Convert(old, current, flags);
        EXPECT_EQ(5, current.m_A);
        EXPECT_EQ(2.5F, current.m_B);
        EXPECT_EQ(77, current.m_New);
    }
}

// The stored fields of LayoutV1 asked for backwards, with a missing one last:
// each search restarts from the first field and walks the variable-size ones.
struct LayoutV1Backwards
{
    int32_t m_A = 0;
    std::vector<ZuvevStr> m_Dropped;
    uint8_t m_DroppedByte = 0;
    float m_B = 0;
    int32_t m_Missing = 9;
    static const char* GetTypeString() { return "Layout"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_B, "m_B");
        transfer.Transfer(m_DroppedByte, "m_DroppedByte", kAlignBytesFlag);
        transfer.Transfer(m_Dropped, "m_Dropped");
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_Missing, "m_Missing");
    }
};

TEST_F(SafeBinaryReadTest, FieldsAskedOutOfOrder_AreFoundAtTheirStoredPositions)
{
    LayoutV1 old;
    old.m_A = 5;
    old.m_Dropped = {ZuvevStr("x"), ZuvevStr("hello world")};
    old.m_DroppedByte = 3;
    old.m_B = 2.5F;
    LayoutV1Backwards current;
    Convert(old, current);
    EXPECT_EQ(2.5F, current.m_B);
    EXPECT_EQ(3, current.m_DroppedByte);
    ASSERT_EQ(2u, current.m_Dropped.size());
    EXPECT_EQ("hello world", current.m_Dropped[1]);
    EXPECT_EQ(5, current.m_A);
    EXPECT_EQ(9, current.m_Missing);
}

TEST_F(SafeBinaryReadTest, DifferentBasicTypes_GoThroughTheConverters)
{
    {
        Holder<int32_t> stored{7};
        Holder<float> read;
        Convert(stored, read);
        EXPECT_EQ(7.0F, read.value);
    }
    {
        Holder<double> stored{2.5};
        Holder<float> read;
        Convert(stored, read, kSwapEndianess);
        EXPECT_EQ(2.5F, read.value);
    }
    {
        Holder<uint8_t> stored{255};
        Holder<int8_t> read;
        Convert(stored, read);
        EXPECT_EQ(-1, read.value);
    }
    {
        Holder<int32_t> stored{2};
        Holder<bool> read;
        Convert(stored, read, kSwapEndianess);
        EXPECT_TRUE(read.value);
    }
    {
        Holder<bool> stored{true};
        Holder<uint64_t> read;
        Convert(stored, read);
        EXPECT_EQ(1u, read.value);
    }
    {
        Holder<int64_t> stored{9};
        Holder<int32_t> read{-3};
        Convert(stored, read);
        EXPECT_EQ(-3, read.value) << "no converter takes SInt64: the field keeps its value";
    }
    {
        Holder<int32_t> stored{4};
        Holder<double> read{-3};
        Convert(stored, read);
        EXPECT_EQ(-3, read.value) << "no integer converts to double";
    }
}

TEST_F(SafeBinaryReadTest, ConverterTable_HoldsTheSeventyFivePairs)
{
    const char* const names[] = {"bool", "SInt8", "UInt8", "SInt16", "UInt16", "int", "unsigned int", "SInt64", "UInt64", "float", "double"};
    int count = 0;
    for (const char* stored : names)
        for (const char* runtime : names)
            count += SafeBinaryRead::FindConverter(stored, runtime) != nullptr;
    EXPECT_EQ(75, count);
    EXPECT_EQ(nullptr, SafeBinaryRead::FindConverter("float", "int"));
    CleanupStdConverters();
    EXPECT_EQ(nullptr, SafeBinaryRead::FindConverter("int", "float"));
}

TEST_F(SafeBinaryReadTest, RenamedField_IsFoundUnderItsOldName)
{
    OldMeshFilter old;
    old.m_LodMesh = 42;
    old.m_After = 43;
    {
        NewMeshFilter current;
        Convert(old, current);
        EXPECT_EQ(-1, current.m_Mesh) << "no rename registered yet";
        EXPECT_EQ(43, current.m_After);
    }
    {
        AllowNameConversions perRead(true);
        perRead.Register("MeshFilter", "m_LodMesh", "m_Mesh");
        perRead.Register("MeshFilter", "m_LodMesh", "m_Mesh");
        NewMeshFilter current;
        Convert(old, current, 0, &perRead);
        EXPECT_EQ(42, current.m_Mesh);
    }
    RegisterAllowNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
    NewMeshFilter current;
    Convert(old, current);
    EXPECT_EQ(42, current.m_Mesh);
    EXPECT_EQ(43, current.m_After);
    ASSERT_NE(nullptr, GetAllowNameConversions(&GetGlobalAllowNameConversions(), "MeshFilter", "m_Mesh"));
    EXPECT_EQ(nullptr, GetAllowNameConversions(nullptr, "MeshFilter", "m_Mesh"));
}

TEST_F(SafeBinaryReadTest, RenameInDerivedTypes_RegistersUnderEachConcreteClass)
{
    // EditorExtension (18) is the base of every concrete class of the table.
    RegisterAllowNameConversionInDerivedTypes("NamedObject", "m_OldTitle", "m_Title");
    dynamic_array<int> derived(kMemDefault);
    Object::FindAllDerivedClasses(Object::StringToClassID("NamedObject"), derived, true);
    ASSERT_FALSE(derived.empty());
    for (int id : derived)
        EXPECT_NE(nullptr, GetAllowNameConversions(&GetGlobalAllowNameConversions(), Object::ClassIDToString(id), "m_Title"));
    EXPECT_EQ(nullptr, GetAllowNameConversions(&GetGlobalAllowNameConversions(), "NamedObject", "m_Title")) << "abstract";
}

TEST_F(SafeBinaryReadTest, VersionQueries_AnswerFromTheStoredVersion)
{
    const int stored[] = {1, 2, 3};
    const bool expected[] = {true, true, false};
    for (int i = 0; i < 3; ++i)
    {
        Versioned old;
        old.version = stored[i];
        Versioned read;
        read.version = 2;
        Convert(old, read);
        EXPECT_EQ(expected[i], read.smallerOrEqual2) << stored[i];
        EXPECT_EQ(stored[i] == 2, read.current) << stored[i];
    }
}

TEST_F(SafeBinaryReadTest, ManyVariableSizeElements_ReadInOrder)
{
    std::vector<ZuvevStr> strings;
    for (int i = 0; i < 1000; ++i)
        strings.push_back(ZuvevStr(std::string((size_t)(i % 7), (char)('a' + i % 26)).c_str()));
    std::vector<ZuvevStr> read;
    Convert(strings, read);
    EXPECT_EQ(strings, read);
}

TEST_F(SafeBinaryReadTest, CorruptCounts_ReadAsEmptyWithoutHangingOrAllocating)
{
    LayoutV1 old;
    old.m_Dropped = {ZuvevStr("x")};
    old.m_B = 1.0F;
    std::vector<uint8_t> bytes = WriteToBytes(old);
    TypeTree tree;
    GenerateTypeTreeOf(old, tree);
    // The count of m_Dropped follows m_A.
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(bytes.data() + 4, &huge, 4);

    LogCapture log;
    LayoutV2 skipping;   // walks over m_Dropped to reach m_B
    SafeReadFromBytes(bytes, tree, skipping);
    EXPECT_TRUE(log.Contains("[Position out of bounds!]"));

    LayoutV1 reading;
    reading.m_Dropped = {ZuvevStr("keep")};
    SafeReadFromBytes(bytes, tree, reading);
    EXPECT_TRUE(reading.m_Dropped.empty());
}

TEST_F(SafeBinaryReadTest, SkippedStringsAndValueVectors_AreSteppedOverInBothByteOrdersAndTheirCountsBounded)
{
    struct Case
    {
        uint32_t flags;
        size_t corruptedCountAt;   // 0: none
        float expectedB;
        bool expectedOutOfBounds;
    };
    // m_A (4), then the text's count (4) and "abc" padded to 4, then the ints' count.
    const Case cases[] = {
        {0, 0, 2.5F, false},
        {kSwapEndianess, 0, 2.5F, false},
        {0, 4, 0.0F, true},
        {0, 12, 0.0F, true},
    };
    for (const Case& c : cases)
    {
        WithSkippedValues old;
        old.m_A = 1;
        old.m_SkippedText = "abc";
        old.m_SkippedInts = {7, 8, 9};
        old.m_B = 2.5F;
        std::vector<uint8_t> bytes = WriteToBytes(old);
        TypeTree tree;
        GenerateTypeTreeOf(old, tree);
        if (c.flags & kSwapEndianess)
            SwapStreamByTypeTree(tree.Root(), bytes, 0);
        if (c.corruptedCountAt != 0)
        {
            const int32_t huge = 0x7FFFFFF0;
            std::memcpy(bytes.data() + c.corruptedCountAt, &huge, 4);
        }
        LogCapture log;
        OnlyB current;
        SafeReadFromBytes(bytes, tree, current, c.flags);
        EXPECT_EQ(c.expectedB, current.m_B) << c.corruptedCountAt << " " << c.flags;
        EXPECT_EQ(c.expectedOutOfBounds ? 1u : 0u, log.Count("[Position out of bounds!]")) << c.corruptedCountAt;
    }
}

TEST_F(SafeBinaryReadTest, RootNameDifference_IsLoggedAndTheReadGoesOn)
{
    Holder<int32_t> stored{3};
    std::vector<uint8_t> bytes = WriteToBytes(stored);
    TypeTree tree;
    GenerateTypeTreeOf(stored, tree);
    BlockedBytes memory(bytes);
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
    SafeBinaryRead reader;
    reader.Init(tree.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
    LogCapture log;
    Holder<int32_t> read;
    reader.Transfer(read, "Renamed");
    EXPECT_TRUE(log.Contains("name != m_OldBaseType.Name ()"));
    EXPECT_EQ(3, read.value);
}

namespace
{
// Stored: a, then a string, then b.
struct RepeatStored
{
    int32_t m_A = 0;
    ZuvevStr m_Text;
    float m_B = 0;
    static const char* GetTypeString() { return "Repeat"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_B, "m_B");
    }
};

RepeatStored MakeRepeatStored()
{
    RepeatStored old;
    old.m_A = 11;
    old.m_Text = "some text";
    old.m_B = 4.5F;
    return old;
}

// Asks for a field twice, for the last one before the middle one, and for a
// field again after the cursor has passed the end of the stored fields.
struct RepeatRead
{
    int32_t m_A = 0;
    int32_t m_AAgain = 0;
    float m_B = 0;
    ZuvevStr m_Text;
    int32_t m_ALast = 0;
    static const char* GetTypeString() { return "Repeat"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_AAgain, "m_A");
        transfer.Transfer(m_B, "m_B");
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_ALast, "m_A");
    }
};

// Elements of a variable size whose reads leave their ends unknown: one
// skips a stored field, one asks for its fields backwards.
struct NamedValue
{
    ZuvevStr m_Name;
    int32_t m_Value = 0;
    static const char* GetTypeString() { return "NamedValue"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Value, "m_Value");
    }
};

struct ValueOnly
{
    int32_t m_Value = 0;
    static const char* GetTypeString() { return "NamedValue"; }
    template<class TF>
    void Transfer(TF& transfer) { transfer.Transfer(m_Value, "m_Value"); }
};

struct ValueThenName
{
    ZuvevStr m_Name;
    int32_t m_Value = 0;
    static const char* GetTypeString() { return "NamedValue"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Name, "m_Name");
    }
};

template<class Element>
struct ListOf
{
    std::vector<Element> m_List;
    int32_t m_After = 0;
    static const char* GetTypeString() { return "ListOf"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_List, "m_List");
        transfer.Transfer(m_After, "m_After");
    }
};
}

TEST_F(SafeBinaryReadTest, RepeatedAndOutOfOrderFields_AreFoundAgainAtTheirStoredPositions)
{
    RepeatStored old = MakeRepeatStored();
    for (uint32_t flags : {0u, (uint32_t)kSwapEndianess})
    {
        RepeatRead read;
        Convert(old, read, flags);
        EXPECT_EQ(11, read.m_A);
        EXPECT_EQ(11, read.m_AAgain);
        EXPECT_EQ(4.5F, read.m_B);
        EXPECT_EQ("some text", read.m_Text);
        EXPECT_EQ(11, read.m_ALast);
    }
}

TEST_F(SafeBinaryReadTest, VariableSizeElementsReadPartlyOrBackwards_AreStillPlacedByTheTree)
{
    ListOf<NamedValue> old;
    old.m_List = {NamedValue{ZuvevStr("first"), 1}, NamedValue{ZuvevStr(""), 2}, NamedValue{ZuvevStr("third one"), 3}};
    old.m_After = 99;
    for (uint32_t flags : {0u, (uint32_t)kSwapEndianess})
    {
        ListOf<ValueOnly> skipping;
        Convert(old, skipping, flags);
        ASSERT_EQ(3u, skipping.m_List.size());
        EXPECT_EQ(1, skipping.m_List[0].m_Value);
        EXPECT_EQ(2, skipping.m_List[1].m_Value);
        EXPECT_EQ(3, skipping.m_List[2].m_Value);
        EXPECT_EQ(99, skipping.m_After);

        ListOf<ValueThenName> backwards;
        Convert(old, backwards, flags);
        ASSERT_EQ(3u, backwards.m_List.size());
        EXPECT_EQ("first", backwards.m_List[0].m_Name);
        EXPECT_EQ(2, backwards.m_List[1].m_Value);
        EXPECT_EQ("third one", backwards.m_List[2].m_Name);
        EXPECT_EQ(3, backwards.m_List[2].m_Value);
        EXPECT_EQ(99, backwards.m_After);
    }
}

// Containers whose stored layout is not the plain one the runtime type
// expects go element by element, through the converters.
TEST_F(SafeBinaryReadTest, ValueVectorsOfAnotherElementType_AreConvertedElementByElement)
{
    for (uint32_t flags : {0u, (uint32_t)kSwapEndianess})
    {
        ListOf<int16_t> old;
        old.m_List = {-3, 7, 300};
        old.m_After = 5;
        ListOf<int32_t> wider;
        Convert(old, wider, flags);
        EXPECT_EQ((std::vector<int32_t>{-3, 7, 300}), wider.m_List);
        EXPECT_EQ(5, wider.m_After);

        ListOf<float> floats;
        Convert(old, floats, flags);
        EXPECT_EQ((std::vector<float>{0, 0, 0}), floats.m_List) << "no converter from SInt16 to float: new elements stay zero";
        EXPECT_EQ(5, floats.m_After);

        std::vector<int32_t> rootInts = {1, -2, 3};
        std::vector<int32_t> readRoot;
        Convert(rootInts, readRoot, flags);
        EXPECT_EQ(rootInts, readRoot);
    }
}

// A reader remembers, per stored node, whether a field can be read by the
// streamed reader. Reused over a tree that stores the same field type at the
// same node in another order, over a tree changed in place, and over the
// first tree again, it reads each by its own layout.
TEST_F(SafeBinaryReadTest, ReaderReusedWithAnotherOrChangedTree_ReadsEachByItsOwnLayout)
{
    ListOf<NamedValue> exact;
    exact.m_List = {NamedValue{ZuvevStr("first"), 1}, NamedValue{ZuvevStr("second"), 2}};
    exact.m_After = 99;
    const std::vector<uint8_t> exactBytes = WriteToBytes(exact);
    TypeTree exactTree;
    GenerateTypeTreeOf(exact, exactTree);

    ListOf<ValueThenName> reordered;
    reordered.m_List = {ValueThenName{ZuvevStr("third"), 3}};
    reordered.m_After = 98;
    const std::vector<uint8_t> reorderedBytes = WriteToBytes(reordered);
    TypeTree reorderedTree;
    GenerateTypeTreeOf(reordered, reorderedTree);

    // The same bytes described with the elements' m_Value renamed: it is no longer stored.
    TypeTree renamedTree = exactTree;
    const TypeTreeIterator value = FindAttributeInTypeTreeNoArrays(renamedTree.Root(), "m_List.Array.data.m_Value");
    ASSERT_FALSE(value.IsNull());

    SafeBinaryRead reader;
    auto expectList = [](const ListOf<NamedValue>& read, std::vector<std::pair<std::string, int> > expected, int after) {
        ASSERT_EQ(expected.size(), read.m_List.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(expected[i].first, read.m_List[i].m_Name.c_str()) << i;
            EXPECT_EQ(expected[i].second, read.m_List[i].m_Value) << i;
        }
        EXPECT_EQ(after, read.m_After);
    };
    for (int round = 0; round < 2; ++round)
    {
        ListOf<NamedValue> fromExact;
        SafeReadFromBytes(reader, exactBytes, exactTree, fromExact);
        expectList(fromExact, {{"first", 1}, {"second", 2}}, 99);

        ListOf<NamedValue> fromReordered;
        SafeReadFromBytes(reader, reorderedBytes, reorderedTree, fromReordered);
        expectList(fromReordered, {{"third", 3}}, 98);
    }
    ListOf<NamedValue> fromExact;
    SafeReadFromBytes(reader, exactBytes, renamedTree, fromExact);
    expectList(fromExact, {{"first", 1}, {"second", 2}}, 99);
    renamedTree.AssignNameString(value, "m_Gone");
    ListOf<NamedValue> fromRenamed;
    SafeReadFromBytes(reader, exactBytes, renamedTree, fromRenamed);
    expectList(fromRenamed, {{"first", 0}, {"second", 0}}, 99);
}

namespace
{
// After the stored fields in order, asks through one reused buffer for a
// field the data lacks, for the first field again, and for the missing one
// once more, as a class building names with snprintf would.
struct NamesInOneBuffer
{
    int32_t m_A = 0;
    ZuvevStr m_Text;
    float m_B = 0;
    int32_t m_Missing = -1;
    int32_t m_AAgain = 0;
    int32_t m_MissingAgain = -1;
    static const char* GetTypeString() { return "Repeat"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_B, "m_B");
        char name[16];
        std::snprintf(name, sizeof(name), "m_X");
        transfer.Transfer(m_Missing, name);
        std::snprintf(name, sizeof(name), "m_A");
        transfer.Transfer(m_AAgain, name);
        std::snprintf(name, sizeof(name), "m_X");
        transfer.Transfer(m_MissingAgain, name);
    }
};

// The same fields with "m_X" stored first.
struct XStoredFirst
{
    int32_t m_X = 0;
    int32_t m_A = 0;
    ZuvevStr m_Text;
    float m_B = 0;
    static const char* GetTypeString() { return "Repeat"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_B, "m_B");
    }
};
}

// A reader remembers searches by name: the same buffer holding another
// name, the same name under another tree, and a reader used twice all give
// what a full search gives.
TEST_F(SafeBinaryReadTest, SearchesThroughAReusedNameBuffer_GiveWhatAFullSearchGives)
{
    RepeatStored old = MakeRepeatStored();
    const std::vector<uint8_t> bytes = WriteToBytes(old);
    TypeTree tree;
    GenerateTypeTreeOf(old, tree);
    XStoredFirst withX;
    withX.m_X = 7;
    withX.m_A = 12;
    const std::vector<uint8_t> bytesWithX = WriteToBytes(withX);
    TypeTree treeWithX;
    GenerateTypeTreeOf(withX, treeWithX);

    SafeBinaryRead reader;
    for (int round = 0; round < 2; ++round)
    {
        NamesInOneBuffer read;
        SafeReadFromBytes(reader, bytes, tree, read);
        EXPECT_EQ(11, read.m_A);
        EXPECT_EQ("some text", read.m_Text);
        EXPECT_EQ(4.5F, read.m_B);
        EXPECT_EQ(-1, read.m_Missing);
        EXPECT_EQ(11, read.m_AAgain);
        EXPECT_EQ(-1, read.m_MissingAgain);

        NamesInOneBuffer present;
        SafeReadFromBytes(reader, bytesWithX, treeWithX, present);
        EXPECT_EQ(12, present.m_A);
        EXPECT_EQ(7, present.m_Missing);
        EXPECT_EQ(12, present.m_AAgain);
        EXPECT_EQ(7, present.m_MissingAgain);
    }
}
