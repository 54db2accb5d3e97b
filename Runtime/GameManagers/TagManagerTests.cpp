#include "Runtime/GameManagers/TagManager.h"

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TagManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
// The old layout: one field per layer, some of them left out.
struct TagManagerDataVersion1
{
    std::vector<std::string> tags;
    std::map<int, std::string> layers;  // layer -> stored name; absent layers have no field
    std::vector<SortingLayerEntry> sortingLayers;
    static const char* GetTypeString() { return "TagManager"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(tags, "tags", 0x800);
        for (std::pair<const int, std::string>& layer : layers)
        {
            char name[32];
            std::snprintf(name, sizeof(name), layer.first < 8 ? "Builtin Layer %d" : "User Layer %d", layer.first);
            transfer.Transfer(layer.second, name);
        }
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};

// A stored layout with only the sorting layers.
struct OnlySortingLayers
{
    std::vector<SortingLayerEntry> sortingLayers;
    static const char* GetTypeString() { return "TagManager"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};

SortingLayerEntry Entry(const char* name, uint32_t id) { return MakeSortingLayerEntry(name, id); }

class TagManagerTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        m_Manager = MakeManager<TagManager>(ManagerContext::kTagManager);
        m_Manager->Reset();
    }

    void ReadStreamed(TagManagerData& data) { EXPECT_TRUE(ReadStoredTagManager(*m_Manager, data)); }

    template<class Data>
    void ReadSafe(Data& data)
    {
        TypeTree stored;
        GenerateTypeTreeOf(data, stored);
        const std::vector<uint8_t> bytes = WriteToBytes(data);
        BlockedBytes memory(bytes);
        MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
        SafeBinaryRead reader;
        reader.Init(stored.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
        m_Manager->VirtualRedirectTransfer(reader);
        EXPECT_EQ(0u, reader.GetStackDepth());
    }

    static std::vector<std::string> Layers(std::initializer_list<std::pair<int, const char*> > named, size_t count = 32)
    {
        std::vector<std::string> layers(count);
        for (const auto& layer : named)
            layers[(size_t)layer.first] = layer.second;
        return layers;
    }

    TagManager* m_Manager = nullptr;
};
}

TEST_F(TagManagerTest, Reset_RegistersTheBuiltInTagsLayersAndDefaultSortingLayer)
{
    const struct { uint32_t tag; const char* name; } tags[] = {
        {0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"}, {5, "MainCamera"}, {6, "Player"}, {7, "GameController"},
    };
    for (const auto& c : tags)
    {
        EXPECT_EQ(c.tag, m_Manager->StringToTag(c.name));
        EXPECT_EQ(c.name, m_Manager->TagToString(c.tag));
    }
    EXPECT_EQ(TagManager::kUndefinedTag, m_Manager->StringToTag("Enemy"));
    EXPECT_EQ("", m_Manager->TagToString(4));

    const char* const layers[8] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", ""};
    for (uint32_t layer = 0; layer < 8; ++layer)
        EXPECT_EQ(layers[layer], m_Manager->LayerToString(layer)) << layer;
    EXPECT_EQ("", m_Manager->LayerToString(31));

    ASSERT_EQ(1u, m_Manager->GetSortingLayers().size());
    EXPECT_EQ("Default", m_Manager->GetSortingLayers()[0].name);
    EXPECT_EQ(0u, m_Manager->GetSortingLayers()[0].uniqueID);
    EXPECT_EQ(m_Manager, &GetTagManager());
}

TEST_F(TagManagerTest, LayerToString_IndexOf32OrMore_LogsAnErrorAndGivesEmpty)
{
    LogCapture log;
    EXPECT_EQ("", m_Manager->LayerToString(32));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(LogType_Error, log.Entries()[0].type);
    EXPECT_TRUE(log.Contains("Layer index out of bounds"));
}

TEST_F(TagManagerTest, RegisterDuplicates_KeepTheFirstAndLogEachClash)
{
    LogCapture log;
    m_Manager->RegisterTag(20000, "Player");
    m_Manager->RegisterTag(20000, "Enemy");
    m_Manager->RegisterLayer(4, "Lava");
    m_Manager->RegisterLayer(9, "Water");

    EXPECT_EQ(6u, m_Manager->StringToTag("Player"));
    EXPECT_EQ("Player", m_Manager->TagToString(20000));
    EXPECT_EQ(20000u, m_Manager->StringToTag("Enemy"));
    EXPECT_EQ("Water", m_Manager->LayerToString(4));
    EXPECT_EQ("Water", m_Manager->LayerToString(9));

    const std::vector<std::string> expected = {
        "Default GameObject Tag: Player already registered",
        "Default GameObject Tag for name: Enemy already registered",
        "Default GameObject BitMask for name: Lava already registered",
        "Default GameObject BitMask: Water already registered",
    };
    ASSERT_EQ(expected.size(), log.Entries().size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(LogType_Log, log.Entries()[i].type);
        EXPECT_NE(std::string::npos, log.Entries()[i].text.find(expected[i])) << log.Entries()[i].text;
    }
}

TEST_F(TagManagerTest, Read_NumbersNonEmptyUserTagsFrom20000AndKeepsBuiltInsFirst)
{
    TagManagerData data;
    data.tags = {"Enemy", "", "Coin", "Player"};
    LogCapture log;
    ReadStreamed(data);

    EXPECT_EQ(20000u, m_Manager->StringToTag("Enemy"));
    EXPECT_EQ(20001u, m_Manager->StringToTag("Coin"));
    EXPECT_EQ("Player", m_Manager->TagToString(20002));
    EXPECT_EQ(6u, m_Manager->StringToTag("Player"));
    EXPECT_EQ(1u, log.Count("Default GameObject Tag: Player already registered"));
}

TEST_F(TagManagerTest, Read_LayersTakeOnlyEntries8To31)
{
    TagManagerData data;
    data.layers = Layers({{0, "Ground"}, {3, "Hidden"}, {8, "Road"}, {31, "Last"}, {35, "Beyond"}}, 40);
    ReadStreamed(data);

    EXPECT_EQ("Default", m_Manager->LayerToString(0));
    EXPECT_EQ("", m_Manager->LayerToString(3));
    EXPECT_EQ("Road", m_Manager->LayerToString(8));
    EXPECT_EQ("Last", m_Manager->LayerToString(31));
}

TEST_F(TagManagerTest, Read_ReplacesTheVocabulariesOfAnEarlierRead)
{
    TagManagerData first;
    first.tags = {"Enemy"};
    first.layers = Layers({{8, "Road"}});
    ReadStreamed(first);
    TagManagerData second;
    second.layers = Layers({{9, "Sky"}});
    ReadStreamed(second);

    EXPECT_EQ(TagManager::kUndefinedTag, m_Manager->StringToTag("Enemy"));
    EXPECT_EQ("", m_Manager->LayerToString(8));
    EXPECT_EQ("Sky", m_Manager->LayerToString(9));
}

TEST_F(TagManagerTest, Read_SortingLayerValuesCountFromDefault)
{
    const struct
    {
        std::vector<SortingLayerEntry> stored;
        std::vector<uint32_t> ids;      // expected order of unique IDs after the read
        int defaultIndex;
    } cases[] = {
        {{Entry("A", 5), Entry("Default", 0), Entry("B", 9)}, {5, 0, 9}, 1},
        {{}, {0}, 0},
        {{Entry("A", 5), Entry("B", 9)}, {0, 5, 9}, 0},
    };
    for (const auto& c : cases)
    {
        TagManagerData data;
        data.sortingLayers = c.stored;
        ReadStreamed(data);
        std::vector<uint32_t> ids;
        for (const SortingLayerEntry& entry : m_Manager->GetSortingLayers())
            ids.push_back(entry.uniqueID);
        EXPECT_EQ(c.ids, ids);
        EXPECT_EQ(c.defaultIndex, m_Manager->GetDefaultSortingLayerIndex());
    }

    TagManagerData data;
    data.sortingLayers = {Entry("A", 5), Entry("Default", 0), Entry("B", 9)};
    ReadStreamed(data);
    EXPECT_EQ(-1, m_Manager->GetSortingLayerValueFromUniqueID(5));
    EXPECT_EQ(0, m_Manager->GetSortingLayerValueFromUniqueID(0));
    EXPECT_EQ(1, m_Manager->GetSortingLayerValueFromUniqueID(9));
    EXPECT_EQ(0, m_Manager->GetSortingLayerValueFromUniqueID(7));
    EXPECT_TRUE(m_Manager->IsSortingLayerUniqueIDValid(0));
    EXPECT_TRUE(m_Manager->IsSortingLayerUniqueIDValid(9));
    EXPECT_FALSE(m_Manager->IsSortingLayerUniqueIDValid(7));
}

TEST_F(TagManagerTest, Write_StoresUserTags20000To30000AllLayersAndSortingLayers)
{
    TagManagerData data;
    data.sortingLayers = {Entry("Back", 3)};
    ReadStreamed(data);
    m_Manager->RegisterTag(20001, "Coin");
    m_Manager->RegisterTag(20000, "Enemy");
    m_Manager->RegisterTag(30001, "TooHigh");
    m_Manager->RegisterLayer(8, "Road");

    BlockMemoryCacheWriter back(kMemDefault);
    StreamedBinaryWrite<false> writer;
    writer.Init(0, BuildTargetSelection()).InitWrite(back);
    m_Manager->VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes(back.GetFileLength());
    MemoryCacherReadBlocks reader(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());

    TagManagerData written;
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, written));
    EXPECT_EQ((std::vector<std::string>{"Enemy", "Coin"}), written.tags);
    ASSERT_EQ(32u, written.layers.size());
    EXPECT_EQ("Ignore Raycast", written.layers[2]);
    EXPECT_EQ("Road", written.layers[8]);
    ASSERT_EQ(2u, written.sortingLayers.size());
    EXPECT_EQ("Default", written.sortingLayers[0].name);
    EXPECT_EQ(3u, written.sortingLayers[1].uniqueID);
}

TEST_F(TagManagerTest, TypeTree_DescribesTheStoredLayout)
{
    TypeTree tree;
    GenerateTypeTree(*m_Manager, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ("TagManager", root.Type());
    EXPECT_EQ(2, root.GetNode()->m_Version);
    const TypeTreeIterator tags = root.Children();
    EXPECT_EQ("tags", tags.Name());
    EXPECT_EQ(0x800, tags.GetNode()->m_MetaFlag & 0x800);
    const TypeTreeIterator layers = tags.Next();
    EXPECT_EQ("layers", layers.Name());
    const TypeTreeIterator sorting = layers.Next();
    EXPECT_EQ("m_SortingLayers", sorting.Name());
    const TypeTreeIterator entry = sorting.Children().Children().Next();
    EXPECT_EQ("data", entry.Name());
    EXPECT_EQ("SortingLayerEntry", entry.Type());
    EXPECT_EQ("name", entry.Children().Name());
    EXPECT_EQ("uniqueID", entry.Children().Next().Name());
    EXPECT_EQ("unsigned int", entry.Children().Next().Type());
}

TEST_F(TagManagerTest, SafeRead_Version1_RegistersOnlyStoredUserLayerFields)
{
    TagManagerDataVersion1 data;
    data.tags = {"Enemy"};
    data.layers = {{0, "Ground"}, {8, "Road"}, {12, ""}, {31, "Last"}};
    data.sortingLayers = {Entry("Back", 3), Entry("Default", 0)};
    ReadSafe(data);

    EXPECT_EQ(20000u, m_Manager->StringToTag("Enemy"));
    EXPECT_EQ("Default", m_Manager->LayerToString(0));
    EXPECT_EQ("Road", m_Manager->LayerToString(8));
    EXPECT_EQ("Last", m_Manager->LayerToString(31));
    EXPECT_EQ(-1, m_Manager->GetSortingLayerValueFromUniqueID(3));
}

TEST_F(TagManagerTest, SafeRead_MissingFields_LeaveTheBuiltIns)
{
    OnlySortingLayers data;
    data.sortingLayers = {Entry("Front", 4)};
    LogCapture log;
    ReadSafe(data);

    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_EQ("UI", m_Manager->LayerToString(5));
    EXPECT_EQ("", m_Manager->LayerToString(8));
    EXPECT_EQ(1, m_Manager->GetSortingLayerValueFromUniqueID(4));

    TagManagerData current;
    current.tags = {"Coin"};
    current.layers = Layers({{8, "Road"}});
    ReadSafe(current);
    EXPECT_EQ(20000u, m_Manager->StringToTag("Coin"));
    EXPECT_EQ("Road", m_Manager->LayerToString(8));
}
