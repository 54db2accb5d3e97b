#include "Runtime/Misc/BuiltinResourceManager.h"

#include <cstring>

#include "Runtime/Misc/ResourcesTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
class BuiltinResourceManagerTest : public ResourcesTest
{
protected:
    // The built-in resource file: meshes where the table expects them, and a
    // script where it expects the cylinder.
    void WriteDefaultResources()
    {
        const std::string path = FilePath("default resources");
        SerializedFileWriter writer;
        writer.AddObject(*Make<TestMesh>("Cube"), 10202);
        writer.AddObject(*Make<TestMesh>("Sphere"), 10200);
        writer.AddObject(*Make<MonoScript>("NotAMesh"), 10203);
        WriteAndForget(writer, path);
        Persistent().SetPathRemap(kResourcePath, path);
        // Its objects load under the resource path: destroyed after the test
        // from there, or the next test's manager meets them under its own IDs.
        m_Paths.push_back(kResourcePath);
    }

    static std::string ErrorFor(const char* name)
    {
        return std::string("The resource ") + name + " could not be loaded from the resource file!";
    }
};
}

TEST_F(BuiltinResourceManagerTest, InitializeResources_RegistersTheTableSortedByNameThenClass)
{
    BuiltinResourceManager manager;
    manager.InitializeResources();
    const std::vector<BuiltinResourceManager::Resource>& resources = manager.GetResources();

    EXPECT_EQ(68u, resources.size());
    EXPECT_EQ(kResourcePath, manager.GetResourcePath());
    for (size_t i = 1; i < resources.size(); ++i)
    {
        const int order = std::strcmp(resources[i - 1].name, resources[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && resources[i - 1].classID < resources[i].classID)) << resources[i].name;
    }
    // One name under three classes, each with its own file ID and reserved instance ID.
    const struct { int classID; int64_t fileID; } arial[] = {{21, 10100}, {28, 10103}, {128, 10102}};
    for (const auto& c : arial)
    {
        const int instanceID = manager.GetResourceInstanceID(c.classID, "Arial.ttf");
        EXPECT_EQ(IDOf(kResourcePath, c.fileID), instanceID) << c.classID;
        EXPECT_NE(0, instanceID);
    }
    EXPECT_EQ(0, manager.GetResourceInstanceID(48, "Arial.ttf"));
    EXPECT_EQ(0, manager.GetResourceInstanceID(43, "Missing.fbx"));
    EXPECT_TRUE(LoadLog().empty()) << "registering loads nothing";

    manager.InitializeResources();
    EXPECT_EQ(68u, manager.GetResources().size()) << "a second call replaces the table";
}

TEST_F(BuiltinResourceManagerTest, GetResource_LoadsFromTheResourceFileOnlyWhenTheClassFits)
{
    WriteDefaultResources();
    BuiltinResourceManager manager;
    manager.InitializeResources();
    LogCapture log;

    Object* cube = manager.GetResource(43, "Cube.fbx");
    ASSERT_NE(nullptr, cube);
    EXPECT_STREQ("Cube", cube->GetName());
    EXPECT_EQ(43, cube->GetClassID());
    EXPECT_EQ(cube, manager.GetResource(43, "Cube.fbx"));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();

    const struct { int classID; const char* name; } failing[] = {
        {28, "Cube.fbx"},      // registered under another class
        {43, "Cylinder.fbx"},  // the file holds an object of another class there
        {43, "Plane.fbx"},     // registered, but not in the file
        {43, "Unknown.fbx"},
    };
    for (const auto& c : failing)
    {
        log.Clear();
        EXPECT_EQ(nullptr, manager.GetResource(c.classID, c.name)) << c.name;
        ASSERT_EQ(1u, log.Entries().size()) << c.name;
        EXPECT_EQ(LogType_Error, log.Entries()[0].type);
        EXPECT_NE(std::string::npos, log.Entries()[0].text.find(ErrorFor(c.name))) << log.Entries()[0].text;
    }
}

TEST_F(BuiltinResourceManagerTest, GetResource_BeforeInitialization_LooksUpOnlyTheEarlyNames)
{
    WriteDefaultResources();
    BuiltinResourceManager manager;
    LogCapture log;

    EXPECT_EQ(nullptr, manager.GetResource(43, "Cube.fbx"));
    EXPECT_EQ(nullptr, manager.GetResource(48, "Internal-Clear.shader"));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();

    EXPECT_EQ(nullptr, manager.GetResource(28, "Soft.psd"));
    EXPECT_TRUE(log.Contains(ErrorFor("Soft.psd")));
}

TEST_F(BuiltinResourceManagerTest, DestroyAllResources_DestroysTheLoadedOnesAndEmptiesTheTable)
{
    WriteDefaultResources();
    BuiltinResourceManager manager;
    manager.InitializeResources();
    Object* cube = manager.GetResource(43, "Cube.fbx");
    ASSERT_NE(nullptr, cube);
    const int cubeID = cube->GetInstanceID();

    manager.DestroyAllResources();

    EXPECT_EQ(nullptr, Object::IDToPointer(cubeID));
    EXPECT_TRUE(manager.GetResources().empty());
    EXPECT_EQ(0, manager.GetResourceInstanceID(43, "Cube.fbx"));
}

TEST_F(BuiltinResourceManagerTest, GlobalInstance_IsEmptyUntilInitializeAllResources)
{
    EXPECT_TRUE(GetBuiltinResourceManager().GetResources().empty());
    EXPECT_FALSE(AreBuiltinResourcesInitialized());
}
