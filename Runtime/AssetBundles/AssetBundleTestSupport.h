#pragma once
// For tests (header only): a started file system with the read thread and a
// persistent manager over a temporary folder, bundle objects, the older
// layouts of the bundle object, and bundle archives made with the archive
// creator over serialized files from the data writer; the managed classes
// that loading by type compares against.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

// The bundle object as the first bundle builders stored it: a container of
// plain references and a plain main asset.
class AssetBundleVersion1 : public NamedObject
{
public:
    AssetBundleVersion1(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtualInternal() const override { return AssetBundle::GetClassIDStatic(); }
    DECLARE_OBJECT_SERIALIZE()

    std::multimap<ZuvevStr, PPtr<Object> > m_Container;
    PPtr<Object> m_MainAsset;
};

template<class TransferFunction>
void AssetBundleVersion1::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
}

// Version 2: today's fields without the runtime compatibility.
class AssetBundleVersion2 : public NamedObject
{
public:
    AssetBundleVersion2(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtualInternal() const override { return AssetBundle::GetClassIDStatic(); }
    DECLARE_OBJECT_SERIALIZE()

    dynamic_array<PPtr<Object> > m_PreloadTable{ kMemDynamicArray };
    AssetBundle::AssetMap m_Container;
    AssetBundle::AssetInfo m_MainAsset;
    std::string m_AssetBundleName;
    std::vector<std::string> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;
};

template<class TransferFunction>
void AssetBundleVersion2::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
}

// The class-ID table as open engine assemblies give it: the persistent test
// record has a managed class of its own (ZuvevEngine.ScriptableObject stands
// for it here); every other class maps to ZuvevEngine.Object, the class of
// its nearest native ancestor that has one.
class AssetBundleTestClasses : public ScriptingManagerInterface
{
public:
    static ScriptingClassPtr Record() { return EngineClass("ScriptableObject"); }
    static ScriptingClassPtr AnyObject() { return EngineClass("Object"); }
    static ScriptingClassPtr EngineClass(const char* name)
    {
        Vu2RidAssembly* assembly = vu2rid_domain_assembly_open(vu2rid_domain_get(), "ZuvevEngine.dll");
        return assembly != nullptr ? vu2rid_class_from_name(vu2rid_assembly_get_image(assembly), "ZuvevEngine", name) : nullptr;
    }

    ScriptingClassPtr GetScriptingClass(const char*, const char*) override { return nullptr; }
    ScriptingImagePtr GetEngineImage() override { return nullptr; }
    ScriptingClassPtr ClassIDToScriptingClass(int classID) override
    {
        return classID == PersistentTestObject::GetClassIDStatic() ? Record() : AnyObject();
    }
};

class AssetBundleTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        Vu2Rid::StartRuntimeForTests();
        SetScriptingManagerInterface(&m_Classes);
        InitializeAsyncReadManager();
        EnsurePersistentTestClassesRegistered();
        m_Persistent.reset(new PathNamePersistentManager(0, 2));
    }

    void TearDown() override
    {
        for (Object* object : m_Made)
            DestroySingleObject(object);
        m_Made.clear();
        UnloadObjectsLoadedBy(*m_Persistent);
        m_Persistent.reset();
        CleanupAsyncReadManager();
        SetScriptingManagerInterface(nullptr);
        FileSystemTestFixture::TearDown();
    }

    // A registered object destroyed by TearDown.
    template<class T>
    T* Make()
    {
        T* object = MakeRegistered<T>();
        m_Made.push_back(object);
        return object;
    }

    AssetBundleTestClasses m_Classes;

    AssetBundle* MakeBundle()
    {
        AssetBundle* bundle = static_cast<AssetBundle*>(
            Object::Produce(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(bundle);
        return bundle;
    }

    static AssetBundle::AssetInfo Info(int instanceID, int32_t preloadIndex = 0, int32_t preloadSize = 0)
    {
        AssetBundle::AssetInfo info;
        info.preloadIndex = preloadIndex;
        info.preloadSize = preloadSize;
        info.asset = PPtr<Object>(instanceID);
        return info;
    }

    static void Add(AssetBundle& bundle, const char* key, const AssetBundle::AssetInfo& info)
    {
        bundle.m_Container.insert(AssetBundle::AssetMap::value_type(ZuvevStr(key), info));
    }

    // An archive of serialized-file nodes (flag 4) and plain nodes in LZ4
    // blocks of blockSize bytes; false when the creator failed.
    static bool WriteArchive(const std::string& path, const std::vector<std::pair<std::string, std::vector<uint8_t> > >& nodes,
                             bool serialized = true, uint32_t blockSize = 0x20000)
    {
        ArchiveStorageCreator creator;
        if (!creator.Initialize(path.c_str(), true, false) || !creator.BeginBlock(kCompressionLz4, 1, blockSize))
            return false;
        uint64_t offset = 0;
        for (const auto& node : nodes)
        {
            if (!creator.AppendData(node.second.data(), node.second.size()) ||
                !creator.AppendRawNode(node.first.c_str(), serialized ? ArchiveStorageHeader::kNodeSerializedFile : 0, offset, node.second.size()))
                return false;
            offset += node.second.size();
        }
        uint32_t crc = 0;
        return creator.Finalize(crc);
    }

    std::unique_ptr<PathNamePersistentManager> m_Persistent;
    std::vector<Object*> m_Made;
};
