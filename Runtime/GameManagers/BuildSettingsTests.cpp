#include "Runtime/GameManagers/BuildSettings.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The two hash maps as a file stores them, in any order.
struct StoredHashes
{
    std::vector<std::pair<int, Hash128> > classes;
    std::vector<std::pair<Hash128, Hash128> > scripts;
    static const char* GetTypeString() { return "BuildSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(classes, "runtimeClassHashes");
        transfer.Transfer(scripts, "scriptHashes");
    }
};

class BuildSettingsTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        settings = MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
    }
    void SetScenes(const std::vector<std::string>& scenes)
    {
        settings->scenes = scenes;
        settings->AwakeFromLoad(kDidLoadFromDisk);
    }

    BuildSettings* settings = nullptr;
};
}

TEST_F(BuildSettingsTest, GetSceneIndex_MatchesTheShortOrTheRelativeNameIgnoringCase)
{
    SetScenes({"Assets/Scenes/Main.zuvev", "Assets/Menu.zuvev", "Other/Main.zuvev", "Loose.zuvev"});
    const struct { const char* name; int index; } cases[] = {
        {"main", 0},             // the short name; the lower of two equal short names
        {"SCENES/MAIN", 0},      // the path without extension and first component
        {"Menu", 1},
        {"Assets/Menu", -1},     // the first component is not part of the relative name
        {"Loose", 3},
        {"Loose.zuvev", -1},
        {"", -1},                // a path without '/' has no relative name to match the empty name
        {"Nowhere", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, settings->GetSceneIndex(c.name)) << c.name;
    SetScenes({});
    EXPECT_EQ(-1, settings->GetSceneIndex("main"));
}

TEST_F(BuildSettingsTest, EveryAwake_RebuildsTheLevelsAndTheNumericVersion)
{
    SetScenes({"a", "b", "c"});
    EXPECT_EQ("", settings->GetScenePathName(-1));
    EXPECT_EQ("", settings->GetScenePathName(3));
    EXPECT_EQ("level2", settings->GetScenePathName(2));
    EXPECT_EQ(GetNumericVersion("1.6.0"), settings->GetNumericVersion());

    settings->scenes.pop_back();
    settings->m_Version = "5.3.2p4";
    settings->AwakeFromLoad(kActivateAwakeFromLoad);
    EXPECT_EQ(2, settings->GetLevelCount());
    EXPECT_EQ("", settings->GetScenePathName(2));
    EXPECT_EQ(GetNumericVersion("5.3.2p4"), settings->GetNumericVersion());
    EXPECT_LT(GetNumericVersion("2.6.1f3"), settings->GetNumericVersion());
}

TEST_F(BuildSettingsTest, Hashes_AreFoundByKeyInTheStoredOrderAndAbsentOnesAreZero)
{
    // Stored unsorted, with a duplicate: the read sorts by signed class ID and
    // by the hash's words compared unsigned, keeping the first of equal keys.
    StoredHashes stored;
    const Hash128 high(0x8000000000000000ull, 1);
    const Hash128 low(1, 0xFFFFFFFFFFFFFFFFull);
    stored.classes = {{141, Hash128(1, 41)}, {-5, Hash128(1, 5)}, {7, Hash128(1, 7)}, {141, Hash128(9, 9)}};
    stored.scripts = {{high, Hash128(2, 2)}, {low, Hash128(3, 3)}};
    ReadStoredLayout(stored, *settings);

    ASSERT_EQ(3u, settings->runtimeClassHashes.size());
    EXPECT_EQ(-5, settings->runtimeClassHashes.begin()->first) << "signed order";
    EXPECT_EQ(Hash128(1, 41), settings->GetHashOfClass(141));
    EXPECT_EQ(Hash128(1, 5), settings->GetHashOfClass(-5));
    EXPECT_EQ(Hash128(), settings->GetHashOfClass(8));
    EXPECT_EQ(low, settings->scriptHashes.begin()->first) << "unsigned word order";
    EXPECT_EQ(Hash128(2, 2), settings->GetHashOfScript(high));
    EXPECT_EQ(Hash128(3, 3), settings->GetHashOfScript(low));
    EXPECT_EQ(Hash128(), settings->GetHashOfScript(Hash128(1, 1)));
}

TEST_F(BuildSettingsTest, ThePreloadedPluginsCallback_IsRegisteredOnceAndRunsWithItsList)
{
    CallbackArray<>& preloaded = GlobalCallbacks::Get().initializedPreloadedPlugins;
    const uint32_t registered = preloaded.GetNumRegistered();
    ASSERT_GE(registered, 1u);
    MakeManager<BuildSettings>();
    EXPECT_EQ(registered, preloaded.GetNumRegistered()) << "a second object registers nothing more";
    preloaded.Invoke();
}

TEST_F(BuildSettingsTest, AWrittenObject_ReadsBackEqualThroughBothReaders)
{
    settings->scenes = {"Assets/Main.zuvev", "Assets/Levels/Two.zuvev"};
    settings->preloadedPlugins = {"native"};
    settings->hasSoftShadows = false;
    settings->usesOnMouseEvents = false;
    settings->hasClusterRendering = true;
    settings->m_Version = "5.3.2p4";
    settings->m_AuthToken = "token";
    settings->runtimeClassHashes.insert_one(5, Hash128(5, 5));
    settings->scriptHashes.insert_one(Hash128(6, 6), Hash128(7, 7));
    settings->m_GraphicsAPIs = {16, 8};

    BuildSettings* streamed = MakeManager<BuildSettings>();
    BuildSettings* safe = MakeManager<BuildSettings>();
    ReadBackThroughBothReaders(*settings, *streamed, *safe);
    const std::vector<uint8_t> bytes = WriteToBytes(*settings);
    for (BuildSettings* read : {streamed, safe})
    {
        EXPECT_EQ(bytes, WriteToBytes(*read)) << (read == safe ? "safe" : "streamed");
        EXPECT_EQ("level1", read->GetScenePathName(1));
        EXPECT_EQ(Hash128(7, 7), read->GetHashOfScript(Hash128(6, 6)));
    }
}
