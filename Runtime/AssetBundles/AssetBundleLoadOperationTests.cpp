#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <sys/xattr.h>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleStreamTestSupport.h"
#include "Runtime/AssetBundles/AssetBundleUtility.h"
#include "Runtime/AssetBundles/UnloadAssetBundle.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestUtilities.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"

namespace
{
const char* const kURL = "https://host.example/bundles/ui.rodov3i?v=2";

class AssetBundleLoadTest : public AssetBundleStreamTest
{
protected:
    struct Outcome
    {
        int result;
        std::string text;
        AssetBundle* bundle;
    };

    // Feeds the bytes in chunks, finishes the stream and completes the load on this thread.
    Outcome Load(const std::vector<uint8_t>& bytes, size_t chunk,
                 const std::function<void(AssetBundleLoadFromStreamAsyncOperation&)>& setup = nullptr)
    {
        AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation(kURL);
        operation->SetThreadedConversion(true);
        if (setup)
            setup(*operation);
        for (size_t done = 0; done < bytes.size(); done += chunk)
            if (!operation->FeedStream(bytes.data() + done, std::min(chunk, bytes.size() - done)))
                break;
        operation->FinalizeStream();
        operation->IntegrateMainThread();
        Outcome outcome{ operation->GetResult(), operation->GetResultStr(),
                         dynamic_instanceID_cast_object<AssetBundle>(Object::IDToPointer(operation->GetAssetBundleInstanceID())) };
        if (outcome.bundle != nullptr)
            m_Loaded.push_back(outcome.bundle);
        operation->Release();
        operation->Release();
        return outcome;
    }
};
}

TEST_F(AssetBundleLoadTest, StreamFixtures_GiveTheirResultCodeAndText)
{
    const std::string url = kURL;
    struct Case
    {
        const char* name;
        Content content;
        size_t chunk;
        std::function<void(AssetBundleLoadFromStreamAsyncOperation&)> setup;
        int result;
        std::string text;
    } cases[] = {
        { "1-byte chunks", kBundle, 1, nullptr, 0, "" },
        { "64 KiB chunks", kBundle, 65536, nullptr, 0, "" },
        { "no serialized file", kNoSerializedFile, 65536, nullptr, 4, "The '" + url + "' file is not a valid AssetBundle." },
        { "no bundle object", kNoBundleObject, 4096, nullptr, 6,
          "The AssetBundle '" + url + "' could not be loaded because it is not compatible with this newer version of the Zuvev runtime. "
                                      "Rebuild the AssetBundle to fix this error." },
        { "no bundle object, checks off", kNoBundleObject, 4096,
          [](AssetBundleLoadFromStreamAsyncOperation& operation) { operation.SetCompatibilityChecks(false); }, 0, "" },
        { "CRC 0", kBundle, 65536, [](AssetBundleLoadFromStreamAsyncOperation& operation) { operation.SetExpectedCRC(0); }, 0, "" },
        { "wrong CRC", kBundle, 65536, [](AssetBundleLoadFromStreamAsyncOperation& operation) { operation.SetExpectedCRC(0x1234abcd); }, 2,
          "CRC Mismatch. Provided 1234abcd, calculated %x from data. Will not load AssetBundle '" + url + "'" },
        { "cancelled", kBundle, 65536, [](AssetBundleLoadFromStreamAsyncOperation& operation) { operation.SetResult(1); }, 1,
          "Cancelled loading AssetBundle '" + url + "'." },
        { "first failure wins", kBundle, 65536,
          [](AssetBundleLoadFromStreamAsyncOperation& operation) {
              operation.SetResult(8);
              operation.SetResult(9, "later");
          },
          8, "Failed to read data for the AssetBundle '" + url + "'." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = BundleBytes(c.content);
        std::string expected = c.text;
        const size_t calculated = expected.find("%x");
        if (calculated != std::string::npos)
            expected.replace(calculated, 2, Format("%x", m_LastCrc));
        LogCapture log;
        const Outcome outcome = Load(bytes, c.chunk, c.setup);
        EXPECT_EQ(c.result, outcome.result);
        EXPECT_EQ(expected, outcome.text);
        const size_t errors = c.result == 0 || c.result == 1 ? 0 : 1;
        EXPECT_EQ(errors, log.Entries().size()) << log.Text();
        if (c.result == 0)
        {
            ASSERT_NE(nullptr, outcome.bundle);
            EXPECT_EQ(0u, outcome.bundle->GetFolderPath().find("mem:/CAB-1234")) << outcome.bundle->GetFolderPath();
            EXPECT_FALSE(outcome.bundle->IsFolderCached());
            if (c.content == kBundle)
            {
                EXPECT_EQ(outcome.bundle, GetAssetBundleManager().FindAssetBundle("bundle CAB-1234"));
                EXPECT_EQ(7, ButtonValue(*outcome.bundle));
            }
            else
                EXPECT_EQ(0u, outcome.bundle->m_RuntimeCompatibility);
            UnloadAssetBundle(outcome.bundle, true);
            m_Loaded.clear();
            EXPECT_FALSE(GetAssetBundleFileSystem().IsMounted());
        }
        else
        {
            EXPECT_EQ(nullptr, outcome.bundle);
            EXPECT_FALSE(GetAssetBundleFileSystem().IsMounted());
        }
    }
}

TEST_F(AssetBundleLoadTest, TheRightCRC_Loads)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    const std::vector<uint8_t> data = [&] {
        // The CRC of the archive's uncompressed data, read back through a reader.
        archivetest::WriteFile(PathIn("probe"), bytes);
        ArchiveStorageReader* reader = new (kMemFile, 16, __FILE__, __LINE__) ArchiveStorageReader();
        EXPECT_EQ(0, reader->Initialize(PathIn("probe").c_str()));
        std::vector<uint8_t> out((size_t)reader->GetUncompressedSize());
        uint64_t read = 0;
        reader->Read(0, out.size(), out.data(), read);
        reader->MakeStorageUnused();
        reader->Release(kMemFile);
        return out;
    }();
    const uint32_t crc = CRCDone(CRCFeed(CRCBegin(), data.data(), data.size()));
    const Outcome outcome = Load(bytes, 65536, [&](AssetBundleLoadFromStreamAsyncOperation& operation) { operation.SetExpectedCRC(crc); });
    EXPECT_EQ(0, outcome.result) << outcome.text;
    ASSERT_NE(nullptr, outcome.bundle);
}

TEST_F(AssetBundleLoadTest, TheSameFilesTwice_FailTheSecondLoadWhileTheFirstIsLoaded)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle, "CAB-1234", 11);
    const Outcome first = Load(bytes, 65536);
    ASSERT_NE(nullptr, first.bundle) << first.text;
    LogCapture log;
    const Outcome second = Load(bytes, 65536);
    EXPECT_EQ(7, second.result);
    EXPECT_EQ("The AssetBundle '" + std::string(kURL) + "' can't be loaded because another AssetBundle with the same files is already loaded.",
              second.text);
    EXPECT_EQ(1u, log.Entries().size());
    EXPECT_EQ(11, ButtonValue(*first.bundle)) << "the first bundle still reads";

    const Outcome other = Load(BundleBytes(kBundle, "CAB-5678", 12), 65536);
    ASSERT_NE(nullptr, other.bundle) << other.text;
    EXPECT_EQ(12, ButtonValue(*other.bundle));
    EXPECT_EQ(11, ButtonValue(*first.bundle));
}

TEST_F(AssetBundleLoadTest, StreamCompressedArchives_AreNotUsableDirectly)
{
    archivetest::WriteFile(PathIn("web.rodov3i"), archivetest::LegacyArchive(true, { { "CAB-1", archivetest::TextBytes(5000) } }));
    AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation(kURL);
    EXPECT_EQ(1, operation->InitializeAssetBundleStorage(PathIn("web.rodov3i")));
    EXPECT_EQ(-1, operation->InitializeAssetBundleStorage(PathIn("missing.rodov3i")));
    operation->Release();
    operation->Release();
}

TEST_F(AssetBundleLoadTest, NodeNames_NameTheMemoryFolderOnlyByTheirLastComponent)
{
    for (const char* node : { "../../escape", "CAB-9/..", "a:b" })
    {
        SCOPED_TRACE(node);
        AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation(kURL);
        const std::vector<uint8_t> bytes = BundleBytes(kBundle, node);
        operation->FeedStream(bytes.data(), bytes.size());
        const std::string folder = operation->GetFolderPath();
        EXPECT_TRUE(folder.rfind("mem:/escape", 0) == 0 || folder.rfind("mem:/ZuvevAssetBundle", 0) == 0) << folder;
        EXPECT_EQ(std::string::npos, folder.find("..")) << folder;
        operation->Release();
        operation->Release();
        EXPECT_FALSE(IsDirectoryCreated(folder)) << "an operation destroyed before its bundle exists deletes its folder";
    }
}

TEST_F(AssetBundleLoadTest, AStreamWhoseDirectoryComesLater_GetsTheDefaultFolderName)
{
    const std::vector<uint8_t> bytes = archivetest::LegacyArchive(true, { { "CAB-1", archivetest::TextBytes(5000) } });
    AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation(kURL);
    operation->FeedStream(bytes.data(), bytes.size());
    EXPECT_EQ(0u, operation->GetFolderPath().find("mem:/ZuvevAssetBundle")) << operation->GetFolderPath();
    operation->Release();
    operation->Release();
}

TEST_F(AssetBundleLoadTest, ADiskCacheKey_WritesTheItemIntoTheCache)
{
    const std::string key = Cache::URLToPath(kURL, Hash128(1, 2));
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    std::string temporary;
    bool lockSeen = false;
    AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation(kURL);
    operation->SetDiskCacheKey(key);
    operation->FeedStream(bytes.data(), 100000);
    temporary = operation->GetFolderPath();
    lockSeen = IsFileCreated(temporary + "/__lock");
    operation->FeedStream(bytes.data() + 100000, bytes.size() - 100000);
    EXPECT_TRUE(operation->FinalizeStream()) << operation->GetResultStr();
    EXPECT_TRUE(operation->IsFolderCached());
    EXPECT_EQ(0u, temporary.find(m_Root + "/Library/ZuvevCache/Temp/")) << temporary;
    EXPECT_TRUE(lockSeen);

    const std::string item = m_Root + "/Library/ZuvevCache/Shared/" + key;
    EXPECT_EQ(item, operation->GetFolderPath());
    EXPECT_FALSE(IsDirectoryCreated(temporary));
    EXPECT_TRUE(IsFileCreated(item + "/__data"));
    EXPECT_FALSE(IsFileCreated(item + "/__lock"));
    std::vector<std::string> names;
    EXPECT_TRUE(CachingManager::ReadInfoFile(item, nullptr, &names));
    EXPECT_EQ(std::vector<std::string>{ "__data" }, names);
    const std::string probe = PathIn("probe");
    WriteText(probe, "");
    if (ZuvevUpdateNoBackupFlag(probe.c_str(), 1) == 1)
    {
        EXPECT_GE(getxattr((item + "/__data").c_str(), kNoBackupAttributeName, nullptr, 0), 0);
    }
    Cache& cache = GetCachingManager().GetCurrentCache();
    ASSERT_EQ(1u, cache.GetCachedFiles().size());
    EXPECT_EQ(item, cache.GetCachedFiles()[0].path);
    EXPECT_EQ((int64_t)(GetFileLength(item + "/__data") + GetFileLength(item + "/__info")), cache.GetUsedBytes());
    EXPECT_FALSE(cache.FreeSpace((uint64_t)INT64_MAX)) << "a loaded item is never freed";
    EXPECT_TRUE(IsDirectoryCreated(item));

    operation->IntegrateMainThread();
    AssetBundle* bundle = dynamic_instanceID_cast_object<AssetBundle>(Object::IDToPointer(operation->GetAssetBundleInstanceID()));
    operation->Release();
    operation->Release();
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(7, ButtonValue(*bundle));
    EXPECT_TRUE(bundle->IsFolderCached());
    UnloadAssetBundle(bundle, true);
    EXPECT_TRUE(IsDirectoryCreated(item)) << "the item stays cached";
    EXPECT_TRUE(cache.FreeSpace((uint64_t)INT64_MAX));
    EXPECT_FALSE(IsDirectoryCreated(item));
}

TEST_F(AssetBundleLoadTest, ACachedOperationDestroyedBeforeItsBundleExists_GivesItsItemBackToTheCache)
{
    const std::string key = Cache::URLToPath(kURL, Hash128(3, 4));
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation(kURL);
    operation->SetDiskCacheKey(key);
    operation->FeedStream(bytes.data(), bytes.size());
    ASSERT_TRUE(operation->FinalizeStream()) << operation->GetResultStr();
    const std::string item = operation->GetFolderPath();
    Cache& cache = GetCachingManager().GetCurrentCache();
    EXPECT_FALSE(cache.FreeSpace((uint64_t)INT64_MAX)) << "loaded while the operation holds it";
    operation->Release();
    operation->Release();
    EXPECT_TRUE(IsDirectoryCreated(item)) << "the item stays cached";
    EXPECT_TRUE(cache.FreeSpace((uint64_t)INT64_MAX));
    EXPECT_FALSE(IsDirectoryCreated(item));
}

TEST_F(AssetBundleLoadTest, Progress_MayBeReadWhileTheConversionRuns)
{
    // An LZ4 stream is copied as it is: the copy sets its own progress total.
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation(kURL);
    operation->SetThreadedConversion(true);
    std::atomic<bool> finished(false);
    std::thread poller([&] {
        while (!finished.load())
        {
            const float progress = operation->GetProgress();
            EXPECT_TRUE(progress >= 0.0F && progress <= 1.0F) << progress;
            std::this_thread::yield();
        }
    });
    for (size_t done = 0; done < bytes.size(); done += 4096)
        operation->FeedStream(bytes.data() + done, std::min<size_t>(4096, bytes.size() - done));
    EXPECT_TRUE(operation->FinalizeStream()) << operation->GetResultStr();
    finished.store(true);
    poller.join();
    operation->Release();
    operation->Release();
}

// Without the unload-all flag the objects already loaded outlive the bundle,
// detached from its file; the folder the stream was converted into is gone.
// A bundle whose archive is gone already only logs.
TEST_F(AssetBundleLoadTest, UnloadWithoutItsObjects_KeepsThemAlive_AndAnUnloadedBundleOnlyLogs)
{
    const Outcome outcome = Load(BundleBytes(kBundle), 65536);
    ASSERT_NE(nullptr, outcome.bundle);
    m_Loaded.clear();
    Object* record = LoadNamedObjectFromAssetBundle(*outcome.bundle, "button", AssetBundleTestClasses::Record());
    ASSERT_NE(nullptr, record);
    const int recordID = record->GetInstanceID();
    const std::string folder = outcome.bundle->GetFolderPath();
    ASSERT_TRUE(IsDirectoryCreated(folder)) << folder;

    UnloadAssetBundle(outcome.bundle, false);
    Object* kept = Object::IDToPointer(recordID);
    ASSERT_EQ(record, kept);
    EXPECT_EQ(std::vector<int32_t>{ 7 }, dynamic_cast<PersistentTestObject*>(kept)->Values());
    EXPECT_EQ(nullptr, GetAssetBundleManager().FindAssetBundle("bundle CAB-1234"));
    EXPECT_FALSE(GetAssetBundleFileSystem().IsMounted());
    EXPECT_FALSE(IsDirectoryCreated(folder));
    DestroySingleObject(kept);

    AssetBundle* unloaded = MakeBundle();
    LogCapture log;
    UnloadAssetBundle(unloaded, true);
    ASSERT_EQ(1u, log.Entries().size()) << log.Text();
    EXPECT_EQ(LogType_Error, log.Entries()[0].type);
    EXPECT_EQ(0u, log.Entries()[0].text.find("Resource file has already been unloaded.\n")) << log.Text();
    EXPECT_NE(nullptr, Object::IDToPointer(unloaded->GetInstanceID())) << "nothing else happens";
}

// Only folders the engine made for one bundle are deleted: a bundle pointing
// at any other folder keeps it.
TEST_F(AssetBundleLoadTest, Unload_DeletesOnlyFoldersMadeForBundles)
{
    const std::string temp = m_Root + "/Library/ZuvevCache/Temp";
    const struct { const char* folder; bool deletable; } cases[] = {
        { "mem:/CAB-1234", true },
        { "mem:/CAB-1234/inner", true },
        { "mem:/", false },
        { "mem:", false },
        { "mem:/../etc", false },
        { "/tmp", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.deletable, IsDeletableAssetBundleFolder(c.folder)) << c.folder;
    EXPECT_TRUE(IsDeletableAssetBundleFolder(temp + "/abc"));
    EXPECT_FALSE(IsDeletableAssetBundleFolder(temp));
    EXPECT_FALSE(IsDeletableAssetBundleFolder(temp + "/../Shared"));
    EXPECT_FALSE(IsDeletableAssetBundleFolder(m_Root));

    const Outcome outcome = Load(BundleBytes(kBundle), 65536);
    ASSERT_NE(nullptr, outcome.bundle);
    m_Loaded.clear();
    const std::string made = outcome.bundle->GetFolderPath();
    const std::string own = PathIn("game-data");
    ASSERT_TRUE(CreateDirectory(own));
    WriteText(own + "/save.txt", "progress");
    outcome.bundle->SetFolder(own, false);
    UnloadAssetBundle(outcome.bundle, true);
    EXPECT_TRUE(IsFileCreated(own + "/save.txt"));
    DeleteFileOrDirectory(made);
}
