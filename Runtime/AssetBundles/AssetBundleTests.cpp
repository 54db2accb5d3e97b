#include "Runtime/AssetBundles/AssetBundle.h"

#include <gtest/gtest.h>

#include "Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(UnproducibleTestObject)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourTestObject)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundleVersion1)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundleVersion2)

namespace
{
std::vector<int> Assets(AssetBundle::range range)
{
    std::vector<int> ids;
    for (auto it = range.first; it != range.second; ++it)
        ids.push_back(it->second.asset.GetInstanceID());
    return ids;
}

class AssetBundleObjectTest : public AssetBundleTest
{
};
}

TEST_F(AssetBundleObjectTest, Construction_IsCompatibleHiddenAndEmpty)
{
    AssetBundle* bundle = MakeBundle();
    EXPECT_EQ(1u, bundle->m_RuntimeCompatibility);
    EXPECT_EQ(61, bundle->GetHideFlags());
    EXPECT_TRUE(bundle->m_Container.empty());
    EXPECT_EQ(nullptr, bundle->GetArchiveReader());
    EXPECT_TRUE(bundle->GetFolderPath().empty());
    EXPECT_TRUE(bundle->ShouldIgnoreInGarbageDependencyTracking());
    EXPECT_TRUE(Object::IsDerivedFromClassID(142, 130));
}

TEST_F(AssetBundleObjectTest, GetPathRange_FindsByWholePathExtensionScanAndBareName)
{
    AssetBundle* bundle = MakeBundle();
    Add(*bundle, "assets/ui/button.png", Info(10));
    Add(*bundle, "assets/ui/panel.png", Info(12));
    bundle->BuildNameContainerFromPathContainer();
    struct Case
    {
        const char* path;
        std::vector<int> found;
    } cases[] = {
        { "Assets\\UI\\Button.PNG", { 10 } },
        { "assets/ui/button.png", { 10 } },
        { "button.png", { 10 } },
        { "BUTTON", { 10 } },
        { "panel", { 12 } },
        { "ui/button.png", {} },
        { "button.jpg", {} },
        { "missing", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, Assets(bundle->GetPathRange(c.path))) << c.path;
}

TEST_F(AssetBundleObjectTest, EntriesUnderOneKey_ComeBackInInsertionOrder)
{
    AssetBundle* bundle = MakeBundle();
    Add(*bundle, "assets/a.prefab", Info(30));
    Add(*bundle, "assets/a.prefab", Info(20));
    Add(*bundle, "assets/a.prefab", Info(40));
    bundle->BuildNameContainerFromPathContainer();
    EXPECT_EQ((std::vector<int>{ 30, 20, 40 }), Assets(bundle->GetPathRange("assets/a.prefab")));
    EXPECT_EQ((std::vector<int>{ 30, 20, 40 }), Assets(bundle->GetPathRange("a")));
}

TEST_F(AssetBundleObjectTest, GetPreloadData_AppendsTheSlicesOfMatchingEntries_AndSkipsSlicesOutsideTheTable)
{
    AssetBundle* bundle = MakeBundle();
    for (int id : { 100, 102, 104, 106 })
        bundle->m_PreloadTable.push_back(PPtr<Object>(id));
    Add(*bundle, "assets/a", Info(10, 0, 2));
    Add(*bundle, "assets/b", Info(10, 3, 1));
    Add(*bundle, "assets/c", Info(12, -1, 2));
    Add(*bundle, "assets/d", Info(12, 2, 3));
    Add(*bundle, "assets/e", Info(12, 1, -1));
    Add(*bundle, "assets/f", Info(12, 0x7FFFFFFF, 0x7FFFFFFF));

    dynamic_array<int> output;
    output.push_back(7);
    EXPECT_TRUE(bundle->GetPreloadData(10, output));
    EXPECT_EQ((std::vector<int>{ 7, 100, 102, 106 }), std::vector<int>(output.begin(), output.end()));

    output.clear();
    EXPECT_TRUE(bundle->GetPreloadData(12, output)) << "the entries match even though their slices are refused";
    EXPECT_TRUE(output.empty());

    output.push_back(5);
    EXPECT_FALSE(bundle->GetPreloadData(99, output));
    EXPECT_EQ((std::vector<int>{ 5 }), std::vector<int>(output.begin(), output.end()));
}

TEST_F(AssetBundleObjectTest, RemapWalk_VisitsPreloadTableContainerAssetsAndMainAsset)
{
    AssetBundle* bundle = MakeBundle();
    bundle->m_PreloadTable.push_back(PPtr<Object>(2));
    bundle->m_PreloadTable.push_back(PPtr<Object>(4));
    Add(*bundle, "assets/a", Info(6));
    Add(*bundle, "assets/b", Info(8));
    bundle->m_MainAsset = Info(10);

    struct Recorder : GenerateIDFunctor
    {
        std::vector<int> seen;
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            seen.push_back(oldInstanceID);
            return oldInstanceID + 1000;
        }
    } recorder;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    bundle->VirtualRedirectTransfer(remap);
    EXPECT_EQ((std::vector<int>{ 2, 4, 6, 8, 10 }), recorder.seen);
    EXPECT_EQ(1010, bundle->m_MainAsset.asset.GetInstanceID());
    EXPECT_EQ((std::vector<int>{ 1006 }), Assets(bundle->GetPathRange("a"))) << "the name index follows the remapped container";
}

TEST_F(AssetBundleObjectTest, CurrentLayout_RoundTripsThroughAFile)
{
    PersistentTestObject* asset = Make<PersistentTestObject>();
    AssetBundle* written = MakeBundle();
    written->SetName("bundle");
    written->m_PreloadTable.push_back(PPtr<Object>(asset->GetInstanceID()));
    Add(*written, "assets/ui/button.png", Info(asset->GetInstanceID(), 0, 1));
    written->m_MainAsset = Info(asset->GetInstanceID(), 0, 1);
    written->m_RuntimeCompatibility = 7;
    written->m_AssetBundleName.assign("ui", kMemDefault);
    written->m_Dependencies.resize(1);
    written->m_Dependencies[0].assign("shared", kMemDefault);
    written->m_IsStreamedSceneAssetBundle = true;

    SerializedFileWriter writer;
    writer.AddObject(*written, 1);
    writer.AddObject(*asset, 2);
    const std::string path = PathIn("current");
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
    AssetBundle* read = dynamic_pptr_cast<AssetBundle*>(static_cast<Object*>(PPtr<Object>(m_Persistent->GetInstanceIDFromPathAndFileID(path, 1))));
    ASSERT_NE(nullptr, read);

    const int assetID = m_Persistent->GetInstanceIDFromPathAndFileID(path, 2);
    EXPECT_EQ(7u, read->m_RuntimeCompatibility);
    EXPECT_STREQ("ui", read->m_AssetBundleName.c_str());
    ASSERT_EQ(1u, read->m_Dependencies.size());
    EXPECT_STREQ("shared", read->m_Dependencies[0].c_str());
    EXPECT_TRUE(read->m_IsStreamedSceneAssetBundle);
    EXPECT_EQ((std::vector<int>{ assetID }), Assets(read->GetPathRange("button")));
    EXPECT_EQ(assetID, read->m_MainAsset.asset.GetInstanceID());
    dynamic_array<int> preload;
    EXPECT_TRUE(read->GetPreloadData(assetID, preload));
    EXPECT_EQ((std::vector<int>{ assetID }), std::vector<int>(preload.begin(), preload.end()));
}

TEST_F(AssetBundleObjectTest, Version1Data_LoadsPlainReferencesWithEmptySlicesAndIsIncompatible)
{
    PersistentTestObject* asset = Make<PersistentTestObject>();
    AssetBundleVersion1 old(kMemBaseObject, kCreateObjectDefault);
    old.m_Container.insert(std::make_pair(ZuvevStr("assets/old.prefab"), PPtr<Object>(asset->GetInstanceID())));
    old.m_MainAsset = PPtr<Object>(asset->GetInstanceID());

    SerializedFileWriter writer;
    SerializedFileWriter::ObjectOptions options;
    options.classID = AssetBundle::GetClassIDStatic();
    writer.AddObject(old, 1, options);
    writer.AddObject(*asset, 2);
    const std::string path = PathIn("version1");
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
    AssetBundle* read = dynamic_pptr_cast<AssetBundle*>(static_cast<Object*>(PPtr<Object>(m_Persistent->GetInstanceIDFromPathAndFileID(path, 1))));
    ASSERT_NE(nullptr, read);

    const int assetID = m_Persistent->GetInstanceIDFromPathAndFileID(path, 2);
    EXPECT_EQ(0u, read->m_RuntimeCompatibility);
    EXPECT_STREQ("", read->m_AssetBundleName.c_str());
    EXPECT_TRUE(read->m_Dependencies.empty());
    EXPECT_EQ((std::vector<int>{ assetID }), Assets(read->GetPathRange("old")));
    const AssetBundle::AssetInfo& entry = read->m_Container.begin()->second;
    EXPECT_EQ(0, entry.preloadIndex);
    EXPECT_EQ(0, entry.preloadSize);
    EXPECT_EQ(assetID, read->m_MainAsset.asset.GetInstanceID());
    EXPECT_EQ(0, read->m_MainAsset.preloadSize);
}

TEST_F(AssetBundleObjectTest, Version2Data_LoadsTheOtherFieldsAndIsIncompatible)
{
    AssetBundleVersion2 old(kMemBaseObject, kCreateObjectDefault);
    old.m_Container.insert(AssetBundle::AssetMap::value_type(ZuvevStr("assets/levels/level1.zuvev"), AssetBundle::AssetInfo()));
    old.m_AssetBundleName = "levels";
    old.m_Dependencies.push_back("shared");
    old.m_IsStreamedSceneAssetBundle = true;

    SerializedFileWriter writer;
    SerializedFileWriter::ObjectOptions options;
    options.classID = AssetBundle::GetClassIDStatic();
    writer.AddObject(old, 1, options);
    const std::string path = PathIn("version2");
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
    AssetBundle* read = dynamic_pptr_cast<AssetBundle*>(static_cast<Object*>(PPtr<Object>(m_Persistent->GetInstanceIDFromPathAndFileID(path, 1))));
    ASSERT_NE(nullptr, read);

    EXPECT_EQ(0u, read->m_RuntimeCompatibility);
    EXPECT_STREQ("levels", read->m_AssetBundleName.c_str());
    ASSERT_EQ(1u, read->m_Dependencies.size());
    EXPECT_STREQ("shared", read->m_Dependencies[0].c_str());
    EXPECT_TRUE(read->m_IsStreamedSceneAssetBundle);
    EXPECT_EQ(1u, Assets(read->GetPathRange("level1")).size());
}
