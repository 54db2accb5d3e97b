#include "Runtime/Misc/PreloadData.h"

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"

namespace
{
class PreloadDataTest : public ManagerContextTest
{
protected:
    PreloadData* MakePreloadData()
    {
        return static_cast<PreloadData*>(Object::Produce(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
};
}

TEST_F(PreloadDataTest, GetInstanceIDArray_ReplacesTheOutputWithTheAssetsInOrder)
{
    PreloadData* preload = MakePreloadData();
    dynamic_array<int> ids;
    ids.push_back(99);
    preload->GetInstanceIDArray(ids);
    EXPECT_TRUE(ids.empty());

    preload->m_Assets.push_back(PPtr<Object>(8));
    preload->m_Assets.push_back(PPtr<Object>(0));
    preload->m_Assets.push_back(PPtr<Object>(4));
    preload->GetInstanceIDArray(ids);
    EXPECT_EQ((std::vector<int>{8, 0, 4}), std::vector<int>(ids.begin(), ids.end()));
    EXPECT_TRUE(preload->ShouldIgnoreInGarbageDependencyTracking());
    DestroySingleObject(preload);
}

TEST_F(PreloadDataTest, TypeTree_HoldsNameAssetsAndDependencies)
{
    PreloadData* preload = MakePreloadData();
    TypeTree tree;
    GenerateTypeTree(*preload, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ("PreloadData", root.Type());
    const TypeTreeIterator name = root.Children();
    EXPECT_EQ("m_Name", name.Name());
    const TypeTreeIterator assets = name.Next();
    EXPECT_EQ("m_Assets", assets.Name());
    EXPECT_EQ("vector", assets.Type());
    EXPECT_EQ("PPtr<Object>", assets.Children().Children().Next().Type());
    const TypeTreeIterator dependencies = assets.Next();
    EXPECT_EQ("m_Dependencies", dependencies.Name());
    const TypeTreeIterator text = dependencies.Children().Children().Next();
    EXPECT_EQ("string", text.Type());
    EXPECT_EQ("char", text.Children().Children().Next().Type());
    EXPECT_TRUE(assets.Next().Next().IsNull());
    DestroySingleObject(preload);
}

TEST_F(PreloadDataTest, StreamedRoundTrip_KeepsNameAssetsAndDependencies)
{
    PreloadData* written = MakePreloadData();
    written->SetName("preload");
    written->m_Assets.push_back(PPtr<Object>(6));
    written->m_Dependencies.resize(2);
    written->m_Dependencies[0].assign("bundle a", kMemDefault);
    written->m_Dependencies[1].assign("bundle b", kMemDefault);

    BlockMemoryCacheWriter back(kMemDefault);
    StreamedBinaryWrite<false> writer;
    writer.Init(0, BuildTargetSelection()).InitWrite(back);
    written->VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    MemoryCacherReadBlocks blocks(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
    PreloadData* read = MakePreloadData();
    StreamedBinaryRead<false> reader;
    reader.Init(0).InitRead(blocks, 0, back.GetFileLength());
    read->VirtualRedirectTransfer(reader);

    EXPECT_STREQ("preload", read->GetName());
    ASSERT_EQ(1u, read->m_Assets.size());
    EXPECT_EQ(6, read->m_Assets[0].GetInstanceID());
    ASSERT_EQ(2u, read->m_Dependencies.size());
    EXPECT_STREQ("bundle b", read->m_Dependencies[1].c_str());
    DestroySingleObject(written);
    DestroySingleObject(read);
}
