#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/Misc/ResourceManagerTestSupport.h"
#include "Runtime/Misc/ResourcesTestSupport.h"

namespace
{
ResourceManager::Dependency Depends(int object, std::vector<int> dependencies)
{
    ResourceManager::Dependency dependency;
    dependency.m_Object.SetInstanceID(object);
    for (int id : dependencies)
        dependency.m_Dependencies.push_back(PPtr<Object>(id));
    return dependency;
}

class ResourceManagerTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        // The context's clean-up destroys it.
        m_Manager = static_cast<ResourceManager*>(
            Object::Produce(ResourceManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kResourceManager, m_Manager);
    }

    void Read(ResourceManagerData& data) { EXPECT_TRUE(ReadResourceManagerData(*m_Manager, data)); }

    static std::vector<int> IDsIn(ResourceManager::range range)
    {
        std::vector<int> ids;
        for (ResourceManager::Container::const_iterator it = range.first; it != range.second; ++it)
            ids.push_back(it->second.GetInstanceID());
        return ids;
    }

    ResourceManager* m_Manager = nullptr;
};
}

TEST_F(ResourceManagerTest, GetPathRange_LowersOnlyAsciiLettersAndKeepsEntriesOfOnePathInOrder)
{
    ResourceManagerData data;
    data.container.insert(std::make_pair(ZuvevStr("levels/road"), PPtr<Object>(20)));
    data.container.insert(std::make_pair(ZuvevStr("sounds/\xc3\x89t\xc3\xa9"), PPtr<Object>(30)));
    data.container.insert(std::make_pair(ZuvevStr("levels/road"), PPtr<Object>(10)));
    data.container.insert(std::make_pair(ZuvevStr("levels/roads"), PPtr<Object>(40)));
    Read(data);

    EXPECT_EQ((std::vector<int>{20, 10}), IDsIn(m_Manager->GetPathRange("Levels/ROAD")));
    EXPECT_EQ((std::vector<int>{30}), IDsIn(m_Manager->GetPathRange("Sounds/\xc3\x89t\xc3\xa9")));
    EXPECT_TRUE(IDsIn(m_Manager->GetPathRange("sounds/\xc3\xa9t\xc3\xa9")).empty()) << "UTF-8 bytes are not lowered";
    EXPECT_TRUE(IDsIn(m_Manager->GetPathRange("levels")).empty());
    EXPECT_EQ(m_Manager, &GetResourceManager());
}

TEST_F(ResourceManagerTest, Read_SortsDependentAssetsByObjectID)
{
    ResourceManagerData data;
    data.dependentAssets = {Depends(30, {2}), Depends(-4, {}), Depends(10, {6, 8})};
    Read(data);

    std::vector<int> order;
    for (const ResourceManager::Dependency& dependency : m_Manager->GetDependentAssets())
        order.push_back(dependency.m_Object.GetInstanceID());
    EXPECT_EQ((std::vector<int>{-4, 10, 30}), order);
    EXPECT_EQ(2u, m_Manager->GetDependentAssets()[1].m_Dependencies.size());
}

TEST_F(ResourceManagerTest, TypeTree_DescribesContainerAndDependencies)
{
    TypeTree tree;
    GenerateTypeTree(*m_Manager, tree, 0);
    const TypeTreeIterator container = tree.Root().Children();
    EXPECT_EQ("m_Container", container.Name());
    EXPECT_EQ("map", container.Type());
    const TypeTreeIterator pair = container.Children().Children().Next();
    EXPECT_EQ("pair", pair.Type());
    EXPECT_EQ("string", pair.Children().Type());
    EXPECT_EQ("PPtr<Object>", pair.Children().Next().Type());
    const TypeTreeIterator dependencies = container.Next();
    EXPECT_EQ("m_DependentAssets", dependencies.Name());
    const TypeTreeIterator element = dependencies.Children().Children().Next();
    EXPECT_EQ("ResourceManager_Dependency", element.Type());
    EXPECT_EQ("m_Object", element.Children().Name());
    EXPECT_EQ("m_Dependencies", element.Children().Next().Name());
}

TEST_F(ResourceManagerTest, PreloadDependencies_LoadsReachableScriptsFirstAndEndsOnCycles)
{
    const std::string path = FilePath("sharedassets");
    SerializedFileWriter writer;
    writer.AddObject(*Make<TestMesh>("asset"), 1);
    writer.AddObject(*Make<TestMesh>("material"), 2);
    writer.AddObject(*MakeScript("listedScript"), 3);
    writer.AddObject(*MakeScript("nestedScript"), 4);
    writer.AddObject(*Make<TestMesh>("unrelated"), 5);
    WriteAndForget(writer, path);
    const int asset = IDOf(path, 1), material = IDOf(path, 2), listedScript = IDOf(path, 3);
    const int nestedScript = IDOf(path, 4), unrelated = IDOf(path, 5);
    ScriptLoadIDs() = {{"listedScript", listedScript}, {"nestedScript", nestedScript}};

    // The asset lists itself and a material before its script; the material
    // depends on a script and back on the asset.
    ResourceManagerData data;
    data.dependentAssets = {Depends(asset, {material, listedScript, asset}), Depends(material, {nestedScript, asset})};
    Read(data);
    m_Manager->PreloadDependencies(asset);

    EXPECT_EQ((std::vector<int>{nestedScript, listedScript, material, asset}), LoadLog());
    EXPECT_EQ(nullptr, Object::IDToPointer(unrelated));

    LoadLog().clear();
    m_Manager->PreloadDependencies(unrelated);  // no entry
    m_Manager->PreloadDependencies(material);   // everything already loaded
    EXPECT_TRUE(LoadLog().empty());
}
