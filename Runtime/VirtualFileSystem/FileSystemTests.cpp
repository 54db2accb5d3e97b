#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemHandler.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

class FileSystemHandlerChoice : public FileSystemTestFixture {};

TEST_F(FileSystemHandlerChoice, UnmountedPath_GoesToRootHandler)
{
    FileSystem* fileSystem = GetFileSystem();
    ASSERT_NE(nullptr, fileSystem);
    EXPECT_EQ(fileSystem->LocalFileSystem(), fileSystem->RootHandler());
    EXPECT_EQ(fileSystem->RootHandler(), fileSystem->GetHandlerForPath("/anything/at/all"));
    FileSystemEntry entry("relative/path");
    EXPECT_EQ(fileSystem->RootHandler(), entry.m_Handler);
    EXPECT_EQ(entry.m_Handler, entry.m_FileHandler);
}

TEST_F(FileSystemHandlerChoice, LaterMountedHandlerClaimingSamePath_Wins)
{
    FileSystem* fileSystem = GetFileSystem();
    PrefixLocalHandler first("/claimed/");
    PrefixLocalHandler second("/claimed/");
    fileSystem->MountHandler(&first);
    fileSystem->MountHandler(&second);
    fileSystem->MountHandler(nullptr);
    EXPECT_EQ(&second, fileSystem->GetHandlerForPath("/claimed/file"));
    EXPECT_EQ(fileSystem->RootHandler(), fileSystem->GetHandlerForPath("/elsewhere"));

    fileSystem->MountHandler(&second);
    fileSystem->UnmountHandler(&second);  // every occurrence goes
    EXPECT_EQ(&first, fileSystem->GetHandlerForPath("/claimed/file"));
    fileSystem->UnmountHandler(&first);
    EXPECT_EQ(fileSystem->RootHandler(), fileSystem->GetHandlerForPath("/claimed/file"));
}

TEST_F(FileSystemHandlerChoice, MountMemoryFileSystemTwice_MountsOnceAndCountsTwo)
{
    FileSystem* fileSystem = GetFileSystem();
    EXPECT_EQ(fileSystem->RootHandler(), fileSystem->GetHandlerForPath("mem:/a"));
    MemoryFileSystem* memory = fileSystem->MountMemoryFileSystem();
    EXPECT_EQ(memory, fileSystem->MountMemoryFileSystem());
    EXPECT_EQ(2, fileSystem->MemoryFileSystemMountCount());
    EXPECT_EQ(memory, fileSystem->GetHandlerForPath("mem:/a"));
    fileSystem->UnmountHandler(memory);
    EXPECT_EQ(fileSystem->RootHandler(), fileSystem->GetHandlerForPath("mem:/a"));
}

TEST_F(FileSystemHandlerChoice, MountDataFolder_MissingArchiveIsSilent_UnreadableArchivePrints)
{
    FileSystem* fileSystem = GetFileSystem();
    FileSystemHandler* root = fileSystem->RootHandler();
    {
        LogCapture log;
        fileSystem->MountDataFolderFileSystem(m_Root.c_str(), PathIn(kPlayerDataBundleFilename).c_str());
        EXPECT_TRUE(log.Entries().empty());
    }
    EXPECT_EQ(root, fileSystem->RootHandler());

    const std::string archive = PathIn(kPlayerDataBundleFilename);
    WriteText(archive, "not an archive");
    LogCapture log;
    fileSystem->MountDataFolderFileSystem(m_Root.c_str(), archive.c_str());
    EXPECT_TRUE(log.Contains("Failed to install Player data archive: " + archive + "!"));
    EXPECT_EQ(root, fileSystem->RootHandler());
}

TEST_F(FileSystemHandlerChoice, MountDataFolderTwice_MakesTheChainRootOnceAndPrintsTheSecondTime)
{
    const std::string archive = PathIn(kPlayerDataBundleFilename);
    {
        ArchiveStorageCreator creator;
        uint32_t crc = 0;
        const std::string level = "level";
        ASSERT_TRUE(creator.Initialize(archive.c_str(), true, false));
        ASSERT_TRUE(creator.BeginBlock(kCompressionLz4, 1, 65536));
        ASSERT_TRUE(creator.AppendData(level.data(), level.size()));
        ASSERT_TRUE(creator.AppendRawNode("level0", 0, 0, level.size()));
        ASSERT_TRUE(creator.Finalize(crc));
    }
    FileSystem* fileSystem = GetFileSystem();
    {
        LogCapture log;
        fileSystem->MountDataFolderFileSystem(m_Root.c_str(), archive.c_str());
        EXPECT_TRUE(log.Entries().empty());
    }
    FileSystemHandler* chain = fileSystem->RootHandler();
    EXPECT_STREQ("Chain", chain->Name());
    EXPECT_EQ(chain, fileSystem->GetHandlerForPath(PathIn("level0").c_str()));

    LogCapture log;
    fileSystem->MountDataFolderFileSystem(m_Root.c_str(), archive.c_str());
    EXPECT_TRUE(log.Contains("Player data archive is already mounted!"));
    EXPECT_EQ(chain, fileSystem->RootHandler());
}

TEST_F(FileSystemHandlerChoice, AbsolutePaths_AskMountedHandlersThenTheLocalHandler)
{
    FileSystem* fileSystem = GetFileSystem();
    fileSystem->MountMemoryFileSystem();
    EXPECT_TRUE(fileSystem->IsAbsoluteFilePath("mem:/x"));
    EXPECT_EQ("mem:/x", fileSystem->ToAbsolute("mem:/x"));
    EXPECT_TRUE(fileSystem->IsAbsoluteFilePath("/x"));
    EXPECT_FALSE(fileSystem->IsAbsoluteFilePath("x"));

    const std::string previous = fileSystem->SetCurrentDirectory("/base");
    EXPECT_EQ("/base/x/y", fileSystem->ToAbsolute("x/y"));
    EXPECT_EQ("/base", fileSystem->SetCurrentDirectory(previous.c_str()));
}

// Readers resolving paths while the main thread mounts and unmounts always see
// either the mounted handler or the root, never a half-changed list.
TEST_F(FileSystemHandlerChoice, LookupsDuringMountAndUnmount_SeeAWholeList)
{
    FileSystem* fileSystem = GetFileSystem();
    FileSystemHandler* root = fileSystem->RootHandler();
    std::vector<PrefixLocalHandler*> handlers;
    for (int i = 0; i < 8; ++i)
        handlers.push_back(new PrefixLocalHandler("/mounted/"));

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
    {
        readers.emplace_back([&] {
            for (int i = 0; i < 5000 && !stop.load(); ++i)
            {
                FileSystemHandler* handler = fileSystem->GetHandlerForPath("/mounted/file");
                bool known = handler == root;
                for (PrefixLocalHandler* candidate : handlers)
                    known = known || handler == candidate;
                if (!known)
                    wrong.fetch_add(1);
            }
        });
    }
    for (int round = 0; round < 200; ++round)
    {
        for (PrefixLocalHandler* handler : handlers)
            fileSystem->MountHandler(handler);
        for (PrefixLocalHandler* handler : handlers)
            fileSystem->UnmountHandler(handler);
    }
    stop.store(true);
    for (std::thread& reader : readers)
        reader.join();
    for (PrefixLocalHandler* handler : handlers)
        delete handler;
    EXPECT_EQ(0, wrong.load());
}
