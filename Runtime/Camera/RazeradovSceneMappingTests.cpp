#include "Runtime/Camera/RazeradovSceneMapping.h"

#include <gtest/gtest.h>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
Hash128 HashOf(uint64_t value)
{
    return Hash128(value, 0);
}

// A mapping of systems in order: each system i owns renderersPerSystem[i]
// renderers (instance IDs from firstID on, in steps of 2) and atlas
// atlasOfSystem[i]; input hashes are hashBase + i.
RazeradovSceneMapping MakeMapping(std::initializer_list<int> renderersPerSystem, std::initializer_list<int> atlasOfSystem, int atlasCount,
                                  int firstID, uint64_t hashBase)
{
    RazeradovSceneMapping mapping;
    auto atlas = atlasOfSystem.begin();
    int id = firstID;
    int system = 0;
    for (int count : renderersPerSystem)
    {
        RazeradovSystemInformation info;
        info.rendererIndex = (uint32_t)mapping.GetRenderers().size();
        info.rendererSize = (uint32_t)count;
        info.atlasIndex = *atlas++;
        info.inputSystemHash = HashOf(hashBase + (uint64_t)system);
        info.radiositySystemHash = HashOf(hashBase + 1000 + (uint64_t)system);
        mapping.GetSystemsForWriting().push_back(info);
        for (int r = 0; r < count; ++r, id += 2)
        {
            RazeradovRendererInformation renderer;
            renderer.renderer = PPtr<Object>(id);
            renderer.systemId = system;
            mapping.GetRenderersForWriting().push_back(renderer);
        }
        ++system;
    }
    for (int a = 0; a < atlasCount; ++a)
    {
        RazeradovSystemAtlasInformation info;
        info.atlasSize = 256;
        for (size_t s = 0; s < mapping.GetSystems().size(); ++s)
            if (mapping.GetSystems()[s].atlasIndex == a)
            {
                info.firstSystemId = (int)s;
                break;
            }
        mapping.GetSystemAtlasesForWriting().push_back(info);
    }
    mapping.BuildRemapTables();
    return mapping;
}

std::vector<int> SystemIDs(const RazeradovSceneMapping& m)
{
    std::vector<int> out;
    for (const RazeradovRendererInformation& r : m.GetRenderers())
        out.push_back(r.systemId);
    return out;
}

std::vector<std::pair<uint32_t, int>> SystemRuns(const RazeradovSceneMapping& m)
{
    std::vector<std::pair<uint32_t, int>> out;
    for (const RazeradovSystemInformation& s : m.GetSystems())
        out.push_back({ s.rendererIndex, s.atlasIndex });
    return out;
}

std::vector<int> AtlasFirstSystems(const RazeradovSceneMapping& m)
{
    std::vector<int> out;
    for (const RazeradovSystemAtlasInformation& a : m.GetSystemAtlases())
        out.push_back(a.firstSystemId);
    return out;
}

std::vector<int> TerrainFirstSystems(const RazeradovSceneMapping& m)
{
    std::vector<int> out;
    for (const RazeradovTerrainChunksInformation& t : m.GetTerrainChunks())
        out.push_back(t.firstSystemId);
    return out;
}
}

TEST(RazeradovSceneMapping, Lookups_FirstEntryOfADuplicate_ZeroHashWhenUnmapped_NothingOutsideTheSystems)
{
    RazeradovSceneMapping mapping = MakeMapping({ 2, 2 }, { 0, 0 }, 1, 10, 100);
    // The object of entry 0 listed again in the second system.
    mapping.GetRenderersForWriting()[3].renderer = PPtr<Object>(10);
    mapping.BuildRemapTables();

    ASSERT_NE(nullptr, mapping.GetRendererInformation(10));
    EXPECT_EQ(&mapping.GetRenderers()[0], mapping.GetRendererInformation(10));
    EXPECT_EQ(&mapping.GetRenderers()[2], mapping.GetRendererInformation(14));
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(11));
    EXPECT_EQ(HashOf(101), mapping.GetInputSystemHash(14));
    EXPECT_EQ(Hash128(), mapping.GetInputSystemHash(11));
    EXPECT_EQ(nullptr, mapping.GetRenderersBegin(-1));
    EXPECT_EQ(nullptr, mapping.GetRenderersBegin(2));
    EXPECT_EQ(0, mapping.GetRenderersSize(2));
    EXPECT_EQ(2, mapping.GetRenderersSize(1));
    EXPECT_EQ(1, mapping.GetSystemIdFromInputSystemHash(HashOf(101)));
    EXPECT_EQ(-1, mapping.GetSystemIdFromInputSystemHash(HashOf(7)));
    EXPECT_EQ(&mapping.GetSystemAtlases()[0], mapping.GetSystemAtlasForInputSystemHash(HashOf(100)));
    EXPECT_EQ(nullptr, mapping.GetSystemAtlasForInputSystemHash(HashOf(7)));
    dynamic_array<Hash128> radiosity(kMemTempAlloc);
    mapping.GetRadiositySystemHashes(radiosity);
    ASSERT_EQ(2u, radiosity.size());
    EXPECT_EQ(HashOf(1101), radiosity[1]);
}

TEST(RazeradovSceneMapping, AppendOffsetsEveryCrossIndex_AndErasingTheSceneRestoresTheArrays)
{
    RazeradovSceneMapping mapping = MakeMapping({ 3, 3, 2, 2 }, { 0, 0, 1, 1 }, 2, 10, 100);
    mapping.SetSceneHandle(1);
    const RazeradovSceneMapping before = mapping;
    RazeradovSceneMapping other = MakeMapping({ 1, 2 }, { 0, 0 }, 1, 100, 200);

    mapping.Append(2, other);

    ASSERT_EQ(2u, mapping.GetSceneRanges().size());
    const SceneRange added = mapping.GetSceneRanges()[1];
    EXPECT_EQ(2, added.sceneHandle);
    EXPECT_EQ(4, added.firstIndex);
    EXPECT_EQ(2, added.count);
    EXPECT_EQ((std::vector<std::pair<uint32_t, int>>{ { 0, 0 }, { 3, 0 }, { 6, 1 }, { 8, 1 }, { 10, 2 }, { 11, 2 } }), SystemRuns(mapping));
    EXPECT_EQ((std::vector<int>{ 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5 }), SystemIDs(mapping));
    EXPECT_EQ((std::vector<int>{ 0, 2, 4 }), AtlasFirstSystems(mapping));
    EXPECT_EQ(&mapping.GetRenderers()[11], mapping.GetRendererInformation(102));
    EXPECT_EQ(HashOf(201), mapping.GetInputSystemHash(104));

    const IndexShift shift = mapping.Erase(mapping.FindSceneIndex(2));

    EXPECT_EQ(-1, shift.firstIndex);
    EXPECT_EQ(0, shift.shift);
    EXPECT_EQ(SystemRuns(before), SystemRuns(mapping));
    EXPECT_EQ(SystemIDs(before), SystemIDs(mapping));
    EXPECT_EQ(AtlasFirstSystems(before), AtlasFirstSystems(mapping));
    ASSERT_EQ(1u, mapping.GetSceneRanges().size());
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(102));
}

TEST(RazeradovSceneMapping, ErasingTheFirstSceneLowersTheSecondsRecords_AndAnswersTheAtlasShift)
{
    RazeradovSceneMapping mapping = MakeMapping({ 2, 1 }, { 0, 1 }, 2, 10, 100);
    RazeradovTerrainChunksInformation firstTerrain = { 1, 1, 1 };
    mapping.GetTerrainChunksForWriting().push_back(firstTerrain);
    mapping.SetSceneHandle(1);
    RazeradovSceneMapping other = MakeMapping({ 1, 1 }, { 0, 0 }, 1, 100, 200);
    RazeradovTerrainChunksInformation terrain = { 0, 2, 1 };
    other.GetTerrainChunksForWriting().push_back(terrain);
    mapping.Append(2, other);
    ASSERT_EQ((std::vector<int>{ 1, 2 }), TerrainFirstSystems(mapping));

    const IndexShift shift = mapping.Erase(0);

    // The first scene's atlases 0 and 1 are gone: indices from 2 on move down by 2.
    EXPECT_EQ(2, shift.firstIndex);
    EXPECT_EQ(-2, shift.shift);
    ASSERT_EQ(1u, mapping.GetSceneRanges().size());
    EXPECT_EQ(2, mapping.GetSceneRanges()[0].sceneHandle);
    EXPECT_EQ(0, mapping.GetSceneRanges()[0].firstIndex);
    EXPECT_EQ((std::vector<std::pair<uint32_t, int>>{ { 0, 0 }, { 1, 0 } }), SystemRuns(mapping));
    EXPECT_EQ((std::vector<int>{ 0, 1 }), SystemIDs(mapping));
    EXPECT_EQ((std::vector<int>{ 0 }), AtlasFirstSystems(mapping));
    EXPECT_EQ((std::vector<int>{ 0 }), TerrainFirstSystems(mapping));
    EXPECT_EQ(&mapping.GetRenderers()[1], mapping.GetRendererInformation(102));
}

TEST(RazeradovSceneMapping, TerrainChunks_UVOfTheChunkAndTheGridOfItsFirstSystem)
{
    // System 0 is another object's; systems 1 to 8 are the 4 x 2 chunks of terrain 50.
    RazeradovSceneMapping mapping = MakeMapping({ 1, 1, 1, 1, 1, 1, 1, 1, 1 }, { 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 1, 10, 100);
    for (size_t i = 1; i < mapping.GetRenderers().size(); ++i)
        mapping.GetRenderersForWriting()[i].renderer = PPtr<Object>(50);
    RazeradovTerrainChunksInformation empty = { 0, 0, 3 };
    RazeradovTerrainChunksInformation terrain = { 1, 4, 2 };
    mapping.GetTerrainChunksForWriting().push_back(empty);
    mapping.GetTerrainChunksForWriting().push_back(terrain);
    mapping.BuildRemapTables();

    Vector4f uvst;
    ASSERT_TRUE(mapping.GetTerrainChunkUVST(uvst, 50, HashOf(106)));  // j = 5
    EXPECT_EQ(Vector4f(0.25F, 0.5F, 0.25F, 0.5F), uvst);
    EXPECT_FALSE(mapping.GetTerrainChunkUVST(uvst, 50, HashOf(100)));
    EXPECT_FALSE(mapping.GetTerrainChunkUVST(uvst, 12, HashOf(106)));
    int system = -1, x = 0, y = 0;
    ASSERT_TRUE(mapping.GetTerrainMainChunkSystemId(system, 50, &x, &y));
    EXPECT_EQ(1, system);
    EXPECT_EQ(4, x);
    EXPECT_EQ(2, y);
    ASSERT_TRUE(mapping.GetTerrainNumChunks(x, y, HashOf(101)));
    EXPECT_FALSE(mapping.GetTerrainNumChunks(x, y, HashOf(102)));
}

namespace
{
class BatchedRenderer : public CountingRenderer
{
public:
    int GetStaticBatchIndex() const override { return m_BatchIndex; }
    int m_BatchIndex = 0;
};
}

TEST(RazeradovSceneMapping, DynamicLightmapST_TakesABatchedRenderersOwnScaleAndOffsetOut)
{
    RazeradovRendererInformation entry;
    entry.dynamicLightmapSTInSystem = Vector4f(1.0F, 1.0F, 0.0F, 0.0F);
    BatchedRenderer renderer;
    renderer.m_LightmapSTDynamic = Vector4f(2.0F, 2.0F, 0.5F, 0.5F);

    EXPECT_EQ(entry.dynamicLightmapSTInSystem, RazeradovSceneMapping::GetDynamicLightmapSTInSystem(nullptr, entry));
    EXPECT_EQ(entry.dynamicLightmapSTInSystem, RazeradovSceneMapping::GetDynamicLightmapSTInSystem(&renderer, entry));
    renderer.m_BatchIndex = 1;
    EXPECT_EQ(Vector4f(0.5F, 0.5F, -0.25F, -0.25F), RazeradovSceneMapping::GetDynamicLightmapSTInSystem(&renderer, entry));
}

namespace
{
template<bool kSwap>
void ExpectReadBuildsTheRemapTable()
{
    RazeradovSceneMapping written = MakeMapping({ 1, 2 }, { 0, 1 }, 2, 10, 100);
    const std::vector<uint8_t> bytes = WriteInByteOrder<kSwap>(written);
    RazeradovSceneMapping read;
    EXPECT_EQ(bytes.size(), ReadFromBytes<kSwap>(bytes, read));
    ASSERT_EQ(3u, read.GetRenderers().size());
    EXPECT_EQ(&read.GetRenderers()[2], read.GetRendererInformation(14));
    EXPECT_EQ(HashOf(101), read.GetInputSystemHash(14));
}
}

TEST(RazeradovSceneMapping, EveryReadBuildsTheRemapTable)
{
    ExpectReadBuildsTheRemapTable<false>();
    ExpectReadBuildsTheRemapTable<true>();

    RazeradovSceneMapping written = MakeMapping({ 2 }, { 0 }, 1, 20, 100);
    TypeTree tree;
    GenerateTypeTreeOf(written, tree);
    const std::vector<uint8_t> bytes = WriteToBytes(written);
    RazeradovSceneMapping read;
    SafeReadFromBytes(bytes, tree, read);
    EXPECT_EQ(&read.GetRenderers()[1], read.GetRendererInformation(22));
}

TEST(RazeradovSceneMapping, AStoredIndexOutsideItsArrayEmptiesTheMappingWithAnError)
{
    struct Case
    {
        const char* name;
        void (*corrupt)(RazeradovSceneMapping&);
    };
    const Case cases[] = {
        { "renderer's system", [](RazeradovSceneMapping& m) { m.GetRenderersForWriting()[0].systemId = 2; } },
        { "system's renderer run", [](RazeradovSceneMapping& m) { m.GetSystemsForWriting()[1].rendererSize = 5; } },
        { "runs out of order", [](RazeradovSceneMapping& m) { m.GetSystemsForWriting()[1].rendererIndex = 0; } },
        { "system's atlas", [](RazeradovSceneMapping& m) { m.GetSystemsForWriting()[1].atlasIndex = 2; } },
        { "negative atlas", [](RazeradovSceneMapping& m) { m.GetSystemsForWriting()[0].atlasIndex = -1; } },
        { "atlas's first system", [](RazeradovSceneMapping& m) { m.GetSystemAtlasesForWriting()[0].firstSystemId = -3; } },
        { "terrain past the systems", [](RazeradovSceneMapping& m) { m.GetTerrainChunksForWriting().push_back({ 1, 2, 1 }); } },
        { "terrain's huge grid", [](RazeradovSceneMapping& m) { m.GetTerrainChunksForWriting().push_back({ 0, 0x10000, 0x10000 }); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RazeradovSceneMapping written = MakeMapping({ 1, 2 }, { 0, 1 }, 2, 10, 100);
        c.corrupt(written);
        const std::vector<uint8_t> bytes = WriteToBytes(written);
        RazeradovSceneMapping read;
        LogCapture log;
        ReadFromBytes<false>(bytes, read);
        EXPECT_EQ(1u, log.Count("Corrupt realtime GI scene mapping"));
        EXPECT_TRUE(read.GetRenderers().empty());
        EXPECT_TRUE(read.GetSystems().empty());
        EXPECT_TRUE(read.GetSystemAtlases().empty());
        EXPECT_TRUE(read.GetTerrainChunks().empty());
        EXPECT_EQ(nullptr, read.GetRendererInformation(10));
    }
}
