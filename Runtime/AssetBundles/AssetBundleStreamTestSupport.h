#pragma once
// For tests (header only): the stream load fixture over AssetBundleTest: the
// platform folders and the caching manager over the test's folder, bundle
// archives of a chosen content, and the bundles the test loaded, unloaded at
// the end.

#include <string>
#include <vector>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "Runtime/AssetBundles/AssetBundleUtility.h"
#include "Runtime/AssetBundles/UnloadAssetBundle.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestUtilities.h"

class AssetBundleStreamTest : public AssetBundleTest
{
protected:
    void SetUp() override
    {
        AssetBundleTest::SetUp();
        SetPlatformFoldersRoot(m_Root.c_str());
        GetCachingManager().Reset();
        WaitUntilIndexed();
    }

    void TearDown() override
    {
        for (AssetBundle* bundle : m_Loaded)
            UnloadAssetBundle(bundle, true);
        m_Loaded.clear();
        WaitUntilIndexed();
        SetPlatformFoldersRoot(nullptr);
        GetCachingManager().Reset();
        WaitUntilIndexed();
        AssetBundleTest::TearDown();
    }

    static void WaitUntilIndexed()
    {
        while (!GetCachingManager().GetCurrentCache().IsReady())
            Thread::Sleep(0.001);
    }

    enum Content
    {
        kBundle,           // an AssetBundle object at local ID 1 offering the record at local ID 2
        kNoBundleObject,   // the record alone
        kNoSerializedFile, // the same nodes without the serialized-file flag
    };

    // The archive bytes of a bundle whose first node is named node, with a
    // second node of noise so that the stream spans several blocks.
    std::vector<uint8_t> BundleBytes(Content content, const std::string& node = "CAB-1234", int32_t value = 7)
    {
        PersistentTestObject* record = Make<PersistentTestObject>();
        record->m_Values.push_back(value);
        AssetBundle* bundle = MakeBundle();
        bundle->m_AssetBundleName.assign(("bundle " + node).c_str(), kMemDefault);
        Add(*bundle, "assets/ui/button.prefab", Info(record->GetInstanceID()));
        SerializedFileWriter writer;
        if (content != kNoBundleObject)
            writer.AddObject(*bundle, 1);
        writer.AddObject(*record, 2);
        std::vector<uint8_t> file;
        EXPECT_TRUE(writer.WriteToMemory(file)) << writer.GetError();
        const std::string path = PathIn("bundle" + std::to_string(m_Archives++) + ".rodov3i");
        ArchiveStorageCreator creator;
        uint32_t crc = 0;
        const std::vector<uint8_t> noise = archivetest::NoiseBytes(300000);
        EXPECT_TRUE(creator.Initialize(path.c_str(), true, false) && creator.BeginBlock(kCompressionLz4, 1, 0x20000) &&
                    creator.AppendData(file.data(), file.size()) && creator.AppendData(noise.data(), noise.size()) &&
                    creator.AppendRawNode(node.c_str(), content == kNoSerializedFile ? 0 : ArchiveStorageHeader::kNodeSerializedFile, 0,
                                          file.size()) &&
                    creator.AppendRawNode((node + ".resS").c_str(), 0, file.size(), noise.size()) && creator.Finalize(crc));
        m_LastCrc = crc;
        return archivetest::ReadFile(path);
    }

    int32_t ButtonValue(AssetBundle& bundle)
    {
        Object* object = LoadNamedObjectFromAssetBundle(bundle, "button", AssetBundleTestClasses::Record());
        PersistentTestObject* record = dynamic_cast<PersistentTestObject*>(object);
        return record != nullptr && record->m_Values.size() == 1 ? record->m_Values[0] : -1;
    }

    std::vector<AssetBundle*> m_Loaded;
    uint32_t m_LastCrc = 0;
    int m_Archives = 0;
};
