#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "Runtime/File/File.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Threads/ThreadHelper.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
    int s_SleepCalls = 0;
    double s_SleptSeconds = 0;

    int RecordingSleep(const timespec* duration, timespec*)
    {
        ++s_SleepCalls;
        s_SleptSeconds += duration->tv_sec + duration->tv_nsec / 1e9;
        return 0;
    }

    // Counts the opens it is asked for.
    class CountingHandler : public PrefixLocalHandler
    {
    public:
        using PrefixLocalHandler::PrefixLocalHandler;
        bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override
        {
            ++opens;
            return PrefixLocalHandler::Open(entry, permission, behavior);
        }
        int opens = 0;
    };
}

class FileTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        s_SleepCalls = 0;
        s_SleptSeconds = 0;
        ThreadHelper::SetSleepFunction(&RecordingSleep);
    }
    void TearDown() override
    {
        ThreadHelper::SetSleepFunction(nullptr);
        FileSystemTestFixture::TearDown();
    }
};

TEST_F(FileTest, OpenWithRetries_MakesFiveAttemptsOverPointEightSeconds_AndStaysClosed)
{
    CountingHandler handler(PathIn("never"));
    GetFileSystem()->MountHandler(&handler);
    File file;
    EXPECT_FALSE(file.Open(PathIn("never/opens").c_str(), File::kReadPermission, File::kRetryOnOpenFail));
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(5, handler.opens);
    EXPECT_EQ(4, s_SleepCalls);
    EXPECT_NEAR(0.8, s_SleptSeconds, 1e-6);

    handler.opens = 0;
    EXPECT_FALSE(file.Open(PathIn("never/opens").c_str(), File::kReadPermission, 1));  // bit 0: no effect
    EXPECT_EQ(1, handler.opens);
    EXPECT_EQ(4, s_SleepCalls);
    GetFileSystem()->UnmountHandler(&handler);
}

TEST_F(FileTest, ReadsAndWrites_TrackThePosition)
{
    const std::string path = PathIn("data");
    File file;
    ASSERT_TRUE(file.Open(path.c_str(), File::kWritePermission));
    EXPECT_TRUE(file.Write("hello world", 11));
    EXPECT_EQ(11u, file.GetPosition());
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.Close());  // nothing open

    ASSERT_TRUE(file.Open(path.c_str(), File::kReadPermission));
    EXPECT_EQ(11u, file.GetFileLength());
    char buffer[16] = {};
    EXPECT_EQ(5u, file.Read(6, buffer, 16));
    EXPECT_EQ("world", std::string(buffer, 5));
    EXPECT_EQ(11u, file.GetPosition());
    EXPECT_EQ(5u, file.Read(0, buffer, 5));
    EXPECT_EQ(3u, file.Read(buffer, 3));  // the stream's position, after the positional read
    EXPECT_EQ(" wo", std::string(buffer, 3));
    EXPECT_EQ(8u, file.GetPosition());
    EXPECT_FALSE(file.Write("x", 1));  // opened for reading
}

TEST_F(FileTest, LockThenUnlock_ReleasesTheFile)
{
    const std::string path = PathIn("locked");
    WriteText(path, "x");
    File file;
    ASSERT_TRUE(file.Open(path.c_str(), File::kReadPermission));
    FileSystemEntry probe(path.c_str());
    EXPECT_FALSE(probe.IsLocked());
    EXPECT_TRUE(file.Lock(File::kExclusiveLock, false));
    EXPECT_TRUE(probe.IsLocked());
    EXPECT_TRUE(file.Lock(File::kUnlock, false));
    EXPECT_FALSE(probe.IsLocked());

    EXPECT_TRUE(file.Lock(File::kExclusiveLock, false));
    EXPECT_TRUE(file.Close());  // a lock still held goes with the file
    EXPECT_FALSE(probe.IsLocked());
}

TEST_F(FileTest, CurrentDirectory_ResolvesRelativeOpens_CleanupClearsIt)
{
    File::SetCurrentDirectory(m_Root.c_str());
    File file;
    ASSERT_TRUE(file.Open("relative", File::kWritePermission));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(ExistsOnDisk(PathIn("relative")));
    File::CleanupClass();
    EXPECT_EQ("", GetFileSystem()->CurrentDirectory());
}
