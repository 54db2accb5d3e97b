#include "Runtime/Misc/CachingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/File/File.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
class CachingManagerTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        SetPlatformFoldersRoot(m_Root.c_str());
        GetCachingManager().Reset();
        WaitUntilIndexed();
    }

    void TearDown() override
    {
        WaitUntilIndexed();
        SetPlatformFoldersRoot(nullptr);
        GetCachingManager().Reset();
        WaitUntilIndexed();
        FileSystemTestFixture::TearDown();
    }

    static void WaitUntilIndexed()
    {
        while (!GetCachingManager().GetCurrentCache().IsReady())
            Thread::Sleep(0.001);
    }

    std::string Shared() const { return m_Root + "/Library/ZuvevCache/Shared"; }

    // An item folder of the shared cache with an info file (time: written as given) and a data file.
    std::string MakeItem(const std::string& name, std::optional<int64_t> time, uint64_t dataSize = 10)
    {
        const std::string folder = Shared() + "/" + name;
        std::filesystem::create_directories(folder);
        if (time)
        {
            EXPECT_NE(0u, CachingManager::WriteInfoFile(folder, { "__data" }, *time));
        }
        std::ofstream(folder + "/__data").close();
        std::filesystem::resize_file(folder + "/__data", dataSize);
        return folder;
    }

    static std::vector<std::string> IndexedFolders()
    {
        std::vector<std::string> folders;
        for (const Cache::CachedFile& file : GetCachingManager().GetCurrentCache().GetCachedFiles())
            folders.push_back(GetLastPathNameComponentForTest(file.path));
        return folders;
    }

    static std::string GetLastPathNameComponentForTest(const std::string& path) { return path.substr(path.rfind('/') + 1); }
};

// Leaves the manager's first use to the test (ctest runs each test in a process of its own).
class CachingManagerFirstUseTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        SetPlatformFoldersRoot(m_Root.c_str());
    }

    void TearDown() override
    {
        while (!GetCachingManager().GetCurrentCache().IsReady())
            Thread::Sleep(0.001);
        SetPlatformFoldersRoot(nullptr);
        GetCachingManager().Reset();
        while (!GetCachingManager().GetCurrentCache().IsReady())
            Thread::Sleep(0.001);
        FileSystemTestFixture::TearDown();
    }
};
}

TEST_F(CachingManagerFirstUseTest, ConcurrentFirstUses_MakeOneManager)
{
    // Two downloads' conversion threads may be the first to ask for the manager.
    std::atomic<bool> go(false);
    CachingManager* seen[2] = { nullptr, nullptr };
    std::vector<std::thread> threads;
    for (CachingManager*& manager : seen)
        threads.emplace_back([&go, &manager] {
            while (!go.load())
                std::this_thread::yield();
            manager = &GetCachingManager();
        });
    go.store(true);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &GetCachingManager());
}

TEST_F(CachingManagerTest, URLToPath_HashesTheLastComponentWithoutItsQuery_AndTheVersionText)
{
    const std::string url = "https://host.example/files/bundle.rodov3i?token=12&v=3";
    EXPECT_EQ("3bd58d5fa4ca7be48835b0e5a29583ee21eb8f81", Cache::URLToPath(url, Hash128()));
    EXPECT_EQ("3bd58d5fa4ca7be48835b0e5a29583ee21eb8f81", Cache::URLToPath("bundle.rodov3i", Hash128()));
    EXPECT_EQ("fa7d5a715f0c721256624afe3296e36730acd402", Cache::URLToPath(url, StringToHash128("0123456789abcdef00112233445566ff")));
}

TEST_F(CachingManagerTest, Folders_StayBelowTheCacheRoot)
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    EXPECT_EQ(m_Root + "/Library/ZuvevCache", GetPlatformCachePath());
    EXPECT_EQ(Shared() + "/abc", cache.GetFolder("abc", false));
    for (const char* name : { "..", ".", "a/b", "../Shared", "a\\b", "mem:/x" })
        EXPECT_EQ("", cache.GetFolder(name, true)) << name;
    EXPECT_FALSE(ExistsOnDisk(m_Root + "/Library/a"));

    const std::string temp = GetCachingManager().GetTempFolder();
    EXPECT_EQ(0u, temp.find(m_Root + "/Library/ZuvevCache/Temp/")) << temp;
    EXPECT_TRUE(IsDirectoryCreated(temp));
}

TEST_F(CachingManagerTest, Index_DeletesExpiredItems_KeepsTimelessOnes_ReadsVersionsAndLargeSizes)
{
    const int64_t now = CachingManager::GenerateTimeStamp();
    const std::string expired = MakeItem("expired", now - 151 * 86400);
    MakeItem("timeless", 0);
    MakeItem("noinfo", std::nullopt);
    MakeItem("item@12", now - 10);
    MakeItem("large", now - 5, 3ull << 30);
    std::ofstream(Shared() + "/plainfile").close();

    GetCachingManager().Reset();
    WaitUntilIndexed();
    EXPECT_FALSE(ExistsOnDisk(expired));
    EXPECT_EQ((std::vector<std::string>{ "noinfo", "timeless", "item@12", "large" }), IndexedFolders()) << "ordered by last use";
    for (const Cache::CachedFile& file : GetCachingManager().GetCurrentCache().GetCachedFiles())
        EXPECT_EQ(GetLastPathNameComponentForTest(file.path) == "item@12" ? 12 : 0, file.version) << file.path;
    int64_t infoBytes = 0;
    for (const char* item : { "timeless", "item@12", "large" })
        infoBytes += (int64_t)GetFileLength(Shared() + "/" + item + "/__info");
    EXPECT_EQ((int64_t)(3ull << 30) + 30 + infoBytes, GetCachingManager().GetCurrentCache().GetUsedBytes());

    std::string info;
    ASSERT_TRUE(ReadStringFromFile(&info, Shared() + "/__info"));
    EXPECT_NE(std::string::npos, info.find("\n1\n0\n")) << info << ": expiry, format 1, the oldest use (0)";
}

TEST_F(CachingManagerTest, FreeSpace_SkipsLoadedAndLockedItems_EvenWhenLeastRecentlyUsed)
{
    const int64_t now = CachingManager::GenerateTimeStamp();
    const std::string loaded = MakeItem("loaded", now - 300, 100);
    const std::string locked = MakeItem("locked", now - 200, 100);
    const std::string free = MakeItem("free", now - 100, 100);
    const std::string newest = MakeItem("newest", now, 100);
    GetCachingManager().Reset();
    WaitUntilIndexed();
    Cache& cache = GetCachingManager().GetCurrentCache();
    const int64_t used = cache.GetUsedBytes();
    cache.SetMaximumBytes(used);
    cache.DidLoadAssetBundle(loaded);
    File lock;
    ASSERT_TRUE(lock.Open((locked + "/__data").c_str(), File::kReadWritePermission));
    ASSERT_TRUE(lock.Lock(File::kExclusiveLock, false));

    EXPECT_TRUE(cache.FreeSpace(0));
    EXPECT_TRUE(cache.FreeSpace(50));
    EXPECT_TRUE(ExistsOnDisk(loaded));
    EXPECT_TRUE(ExistsOnDisk(locked));
    EXPECT_FALSE(ExistsOnDisk(free));
    EXPECT_TRUE(ExistsOnDisk(newest));
    EXPECT_FALSE(cache.FreeSpace((uint64_t)used * 10)) << "newest goes, the rest cannot";
    EXPECT_FALSE(ExistsOnDisk(newest));
    EXPECT_EQ((std::vector<std::string>{ "loaded", "locked" }), IndexedFolders());
    lock.Lock(File::kUnlock, false);
    lock.Close();
    cache.DidUnloadAssetBundle(loaded);
    EXPECT_TRUE(cache.FreeSpace((uint64_t)used));
    EXPECT_EQ(0, cache.GetUsedBytes());
}

TEST_F(CachingManagerTest, InfoFiles_RoundTripAndRefuseWhatIsMalformed)
{
    const std::string folder = m_Root + "/item";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(std::string("-1\n77\n2\na\nb\n").size(), CachingManager::WriteInfoFile(folder, { "a", "b" }, 77));
    int64_t time = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(CachingManager::ReadInfoFile(folder, &time, &names));
    EXPECT_EQ(77, time);
    EXPECT_EQ((std::vector<std::string>{ "a", "b" }), names);

    struct Case
    {
        const char* text;
        bool withNames;
        bool valid;
    } cases[] = {
        { "-1\n5\n1\n__data\n", true, true },
        { "1\n5\n1\n__data\n", true, false },
        { "0\n5\n0\n", false, false },
        { "x\n5\n0\n", false, false },
        { "-1\n5\n", false, false },
        { "-1\n5\n3\na\nb\n", true, false },
        { "-1\n5\n3\na\nb\n", false, true },
        { "-1\n5\n-2\n", true, false },
        { "-1\n5\n99999999999\n", false, false },
        { "-1\n\n5\n\n0\n", true, true },
        { "", false, false },
    };
    for (const Case& c : cases)
    {
        WriteText(folder + "/__info", c.text);
        std::vector<std::string> list{ "kept" };
        EXPECT_EQ(c.valid, CachingManager::ReadInfoFile(folder, nullptr, c.withNames ? &list : nullptr)) << c.text;
    }
    EXPECT_FALSE(CachingManager::ReadInfoFile(m_Root + "/missing", &time, &names));
}

TEST_F(CachingManagerTest, TempFolders_MoveIntoPlaceOnce_AndClearingKeepsThoseInUse)
{
    const std::string first = GetCachingManager().GetTempFolder();
    const std::string second = GetCachingManager().GetTempFolder();
    ASSERT_NE(first, second);
    WriteText(first + "/__data", "data");
    const std::string target = GetCachingManager().GetCurrentCache().GetFolder("item", false);
    ASSERT_FALSE(target.empty());
    ASSERT_FALSE(GetCachingManager().GetCurrentCache().GetFolder("", true).empty());
    EXPECT_TRUE(GetCachingManager().MoveTempFolder(first, target));
    EXPECT_EQ("data", ReadText(target + "/__data"));

    LogCapture log;
    EXPECT_FALSE(GetCachingManager().MoveTempFolder(second, target));
    EXPECT_TRUE(log.Contains("Unable to move cache folder '" + second + "' to '" + target + "': destination exists"));

    File lock;
    ASSERT_TRUE(lock.Open((second + "/__lock").c_str(), File::kWritePermission));
    ASSERT_TRUE(lock.Lock(File::kExclusiveLock, false));
    const std::string stale = GetCachingManager().GetTempFolder();
    WriteText(stale + "/__lock", "");
    GetCachingManager().ClearTempFolder();
    EXPECT_TRUE(ExistsOnDisk(second));
    EXPECT_FALSE(ExistsOnDisk(stale));
    lock.Lock(File::kUnlock, false);
    lock.Close();
}
