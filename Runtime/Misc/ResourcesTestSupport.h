#pragma once
// Shared by the resource and manager-loading tests: a file system in a
// temporary folder with the player's persistent manager, the manager classes
// registered, and stand-ins for the shader and script classes (which have no
// implementation here) that record when they are loaded.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

// The instance IDs of loaded test assets, in load order.
inline std::vector<int>& LoadLog()
{
    static std::vector<int> log;
    return log;
}

// A named asset of any class ID of the class table, loaded with its name.
template<int ClassID>
class TestAsset : public NamedObject
{
public:
    TestAsset(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    static int GetClassIDStatic() { return ClassID; }
    int GetClassIDVirtualInternal() const override { return ClassID; }
    void AwakeFromLoad(AwakeFromLoadMode) override { LoadLog().push_back(GetInstanceID()); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<TestAsset>(label, mode); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { NamedObject::Transfer(transfer); }
    void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(ProxyTransfer& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(StreamedBinaryWrite<true>&) override {}

private:
    template<class TransferFunction>
    void Root(TransferFunction& transfer) { TransferObjectRoot(*this, transfer, Object::ClassIDToString(ClassID)); }
};

// The mesh row is a table row only: a test asset can take it (the shader row is the real class).
typedef TestAsset<43> TestMesh;

// Script assets are the real class. Their awake looks their class up by
// name; this assembly manager logs each lookup of a name the test gave an
// instance ID (ScriptLoadIDs) in LoadLog, so that their load order shows.
inline std::map<std::string, int>& ScriptLoadIDs()
{
    static std::map<std::string, int> ids;
    return ids;
}

class ScriptLoadRecorder : public ScriptingManagerInterface
{
public:
    ScriptingClassPtr GetScriptingClass(const char*, const char* name) override
    {
        auto found = ScriptLoadIDs().find(name);
        if (found != ScriptLoadIDs().end())
            LoadLog().push_back(found->second);
        return nullptr;
    }
    ScriptingImagePtr GetEngineImage() override { return nullptr; }
    ScriptingClassPtr ClassIDToScriptingClass(int) override { return nullptr; }
};

// Gives the mesh row of the class table the stand-in above;
// runs during static construction, before the classes are registered.
inline bool RegisterTestAssetStandIns()
{
    SetClassTableStandIn(TestMesh::GetClassIDStatic(), &TestMesh::PRODUCE, (int)sizeof(TestMesh));
    return true;
}
inline const bool kTestAssetStandInsRegistered = RegisterTestAssetStandIns();

class ResourcesTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        InitializeAsyncReadManager();
        EnsureManagerClassesRegistered();
        DestroyManagersInContext();
        LoadLog().clear();
        ScriptLoadIDs().clear();
        SetScriptingManagerInterface(&m_ScriptLoadRecorder);
        m_Persistent.reset(new PathNamePersistentManager(0, 2));
    }

    void TearDown() override
    {
        if (GetScriptingManagerInterface() == &m_ScriptLoadRecorder)
            SetScriptingManagerInterface(nullptr);
        DestroyManagersInContext();
        DestroyLoadedObjects();
        m_Persistent.reset();
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    PersistentManager& Persistent() { return *m_Persistent; }
    ScriptLoadRecorder m_ScriptLoadRecorder;

    // A registered object of a producible class.
    template<class T>
    T* Make(const char* name = nullptr)
    {
        T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        if (name != nullptr)
            object->SetName(name);
        m_Made.push_back(object);
        return object;
    }

    // A script asset naming a class of its own name.
    MonoScript* MakeScript(const char* name)
    {
        MonoScript* script = Make<MonoScript>(name);
        script->InitializeAndRegisterScript("", name, "", "", false);
        return script;
    }

    // Writes the file and destroys the objects written, so that they load from it.
    void WriteAndForget(SerializedFileWriter& writer, const std::string& path)
    {
        ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
        for (Object* object : m_Made)
            DestroySingleObject(object);
        m_Made.clear();
    }

    int IDOf(const std::string& path, int64_t localID) { return Persistent().GetInstanceIDFromPathAndFileID(path, localID); }

    // Destroys what the test loaded from its files.
    void DestroyLoadedObjects()
    {
        for (Object* object : m_Made)
            DestroySingleObject(object);
        m_Made.clear();
        for (const std::string& path : m_Paths)
        {
            std::set<int> loaded;
            Persistent().GetLoadedInstanceIDsAtPath(path, &loaded);
            for (int id : loaded)
            {
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            }
        }
    }

    // A path in the temporary folder whose loaded objects are destroyed after the test.
    std::string FilePath(const std::string& name)
    {
        m_Paths.push_back(PathIn(name));
        return m_Paths.back();
    }

    std::unique_ptr<PathNamePersistentManager> m_Persistent;
    std::vector<Object*> m_Made;
    std::vector<std::string> m_Paths;
};
