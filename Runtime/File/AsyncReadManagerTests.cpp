#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Threads/EventCount.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

class AsyncReadTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        InitializeAsyncReadManager();
    }
    void TearDown() override
    {
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    // Reads size bytes at offset and waits; returns the status.
    int ReadAndWait(const std::string& path, void* buffer, uint64_t size, uint64_t offset = 0)
    {
        AsyncReadCommand command;
        command.fileName = path;
        command.buffer = buffer;
        command.size = size;
        command.offset = offset;
        AsyncReadRequest(&command);
        AsyncReadWaitDone(&command);
        return command.status;
    }

    // Files "f0".."f<count-1>", each holding its own name.
    std::vector<std::string> MakeFiles(int count)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i)
        {
            paths.push_back(PathIn("f" + std::to_string(i)));
            WriteText(paths.back(), "f" + std::to_string(i));
        }
        return paths;
    }
};

TEST_F(AsyncReadTest, Read_FillsTheBufferAtTheOffset)
{
    WriteText(PathIn("data"), "0123456789");
    char buffer[4] = {};
    EXPECT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(PathIn("data"), buffer, 4, 3));
    EXPECT_EQ("3456", std::string(buffer, 4));
}

// The read thread sleeps on what a request signals: each read requested
// while it is idle wakes it exactly once, and nothing waits on a timer.
TEST_F(AsyncReadTest, AReadRequestedWhileTheThreadIsIdle_WakesItOnce_AndNoWaitTimesOut)
{
    WriteText(PathIn("data"), "0123456789");
    const uint64_t timedOut = EventCount::GetTimedOutWaitCount();
    for (int round = 0; round < 5; ++round)
    {
        while (!AsyncReadManagerThreaded::IsReadThreadIdle())
            std::this_thread::yield();
        const uint64_t wakes = AsyncReadManagerThreaded::GetWakeCount();
        char buffer[2] = {};
        EXPECT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(PathIn("data"), buffer, 2, (uint64_t)round));
        EXPECT_EQ(std::string(1, (char)('0' + round)) + (char)('1' + round), std::string(buffer, 2));
        EXPECT_EQ(wakes + 1, AsyncReadManagerThreaded::GetWakeCount());
    }
    EXPECT_EQ(timedOut, EventCount::GetTimedOutWaitCount());
}

// A file deleted while the cache holds it stays readable; one evicted must be
// reopened, which then fails. That tells which handle was evicted.
TEST_F(AsyncReadTest, SixFilesInTurn_EvictTheLeastRecentlyUsedHandle)
{
    const std::vector<std::string> files = MakeFiles(6);
    char buffer[2];
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(files[i], buffer, 2));
    ASSERT_EQ(0, unlink(files[1].c_str()));
    EXPECT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(files[1], buffer, 2));  // cached: f1 is now recent
    EXPECT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(files[5], buffer, 2));  // evicts f0

    ASSERT_EQ(0, unlink(files[0].c_str()));
    ASSERT_EQ(0, unlink(files[2].c_str()));
    EXPECT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(files[2], buffer, 2));
    LogCapture log;
    EXPECT_EQ(AsyncReadCommand::kFailed, ReadAndWait(files[0], buffer, 2));
    EXPECT_TRUE(log.Contains("Could not open file " + files[0] + " for read"));

    // Re-created, the first file opens again.
    WriteText(files[0], "f0");
    EXPECT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(files[0], buffer, 2));
}

TEST_F(AsyncReadTest, ShortRead_FailsAndKeepsTheBytesRead)
{
    WriteText(PathIn("short"), "abc");
    char buffer[8];
    memset(buffer, '-', sizeof(buffer));
    EXPECT_EQ(AsyncReadCommand::kFailed, ReadAndWait(PathIn("short"), buffer, 8));
    EXPECT_EQ("abc-----", std::string(buffer, 8));
    EXPECT_EQ(AsyncReadCommand::kFailed, ReadAndWait(PathIn("short"), buffer, 1, 10));  // past the end
}

TEST_F(AsyncReadTest, WaitOnNeverRequestedOrCompletedCommand_ReturnsAtOnce)
{
    AsyncReadCommand never;
    AsyncReadWaitDone(&never);
    EXPECT_EQ(AsyncReadCommand::kNotStarted, never.status);

    WriteText(PathIn("data"), "x");
    char buffer[1];
    AsyncReadCommand command;
    command.fileName = PathIn("data");
    command.buffer = buffer;
    command.size = 1;
    AsyncReadRequest(&command);
    AsyncReadWaitDone(&command);
    AsyncReadWaitDone(&command);
    EXPECT_EQ(AsyncReadCommand::kCompleted, command.status);
    AsyncReadRequest(&command);  // a completed command may be requested again
    AsyncReadWaitDone(&command);
    EXPECT_EQ(AsyncReadCommand::kCompleted, command.status);
}

TEST_F(AsyncReadTest, CloseRequests_CompleteAndReleaseCachedFiles)
{
    AsyncReadForceCloseFile(PathIn("never-cached").c_str());  // completes, does not block

    const std::vector<std::string> files = MakeFiles(2);
    char buffer[2];
    ASSERT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(files[0], buffer, 2));
    ASSERT_EQ(AsyncReadCommand::kCompleted, ReadAndWait(files[1], buffer, 2));
    ASSERT_EQ(0, unlink(files[0].c_str()));
    AsyncReadForceCloseFile(files[0].c_str());
    LogCapture log;
    EXPECT_EQ(AsyncReadCommand::kFailed, ReadAndWait(files[0], buffer, 2));  // had to reopen

    ASSERT_EQ(0, unlink(files[1].c_str()));
    AsyncReadCommand closeAll;
    closeAll.requestKind = AsyncReadCommand::kCloseAllFiles;
    AsyncReadRequest(&closeAll);
    AsyncReadWaitDone(&closeAll);
    EXPECT_EQ(AsyncReadCommand::kCompleted, closeAll.status);
    EXPECT_EQ(AsyncReadCommand::kFailed, ReadAndWait(files[1], buffer, 2));

    AsyncReadCommand unknown;
    unknown.requestKind = 7;
    AsyncReadRequest(&unknown);
    AsyncReadWaitDone(&unknown);
    EXPECT_EQ(AsyncReadCommand::kFailed, unknown.status);
}

TEST_F(AsyncReadTest, ManyQueuedReadsFromSeveralThreads_AllComplete)
{
    const std::vector<std::string> files = MakeFiles(8);
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&, t] {
            std::vector<AsyncReadCommand> commands(50);
            std::vector<char> buffers(commands.size() * 2);
            for (size_t i = 0; i < commands.size(); ++i)
            {
                commands[i].fileName = files[(i + t) % files.size()];
                commands[i].buffer = &buffers[i * 2];
                commands[i].size = 2;
                AsyncReadRequest(&commands[i]);
            }
            for (size_t i = 0; i < commands.size(); ++i)
            {
                AsyncReadWaitDone(&commands[i]);
                if (commands[i].status != AsyncReadCommand::kCompleted ||
                    std::string(&buffers[i * 2], 2) != "f" + std::to_string((i + t) % files.size()))
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::vector<int>(4, 0), failures);
}

namespace
{
    // Holds the read thread inside its first read until released.
    class BlockingHandler : public PrefixLocalHandler
    {
    public:
        using PrefixLocalHandler::PrefixLocalHandler;
        bool Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) override
        {
            entered.Signal();
            release.WaitForSignal();
            return PrefixLocalHandler::Read(entry, position, count, buffer, bytesRead);
        }
        Semaphore entered;
        Semaphore release;
    };
}

// Commands queued while the thread serves its last pass are never served; the
// shutdown fails them, so nobody waits on them forever.
TEST_F(AsyncReadTest, Shutdown_FailsCommandsNeverServed_AndWakesTheirWaiters)
{
    const std::vector<std::string> files = MakeFiles(2);
    BlockingHandler blocking(files[0]);
    GetFileSystem()->MountHandler(&blocking);

    char buffer[4];
    AsyncReadCommand first;
    first.fileName = files[0];
    first.buffer = buffer;
    first.size = 2;
    AsyncReadRequest(&first);
    blocking.entered.WaitForSignal();  // the thread is inside its pass

    std::vector<AsyncReadCommand> late(3);
    for (AsyncReadCommand& command : late)
    {
        command.fileName = files[1];
        command.buffer = buffer + 2;
        command.size = 2;
        AsyncReadRequest(&command);
    }
    std::thread waiter([&] { AsyncReadWaitDone(&late[0]); });
    std::thread cleanup([] { CleanupAsyncReadManager(); });
    blocking.release.Signal();
    cleanup.join();
    waiter.join();

    EXPECT_EQ(AsyncReadCommand::kCompleted, first.status);
    for (AsyncReadCommand& command : late)
        EXPECT_NE(AsyncReadCommand::kInProgress, command.status);

    // Without a manager a request fails at once and a wait returns.
    AsyncReadCommand afterShutdown;
    afterShutdown.fileName = files[1];
    AsyncReadRequest(&afterShutdown);
    AsyncReadWaitDone(&afterShutdown);
    EXPECT_EQ(AsyncReadCommand::kFailed, afterShutdown.status);
    GetFileSystem()->UnmountHandler(&blocking);
}
