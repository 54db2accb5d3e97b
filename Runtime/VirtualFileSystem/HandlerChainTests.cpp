#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/HandlerChain.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Runtime/VirtualFileSystem/Testing/UnsupportedFileSystemHandler.h"

namespace
{
    // Plays the data archive: holds a fixed set of paths, each 42 bytes long.
    class HoldingHandler : public UnsupportedFileSystemHandler
    {
    public:
        explicit HoldingHandler(std::set<std::string> held) : UnsupportedFileSystemHandler(nullptr), m_Held(std::move(held)) {}
        const char* Name() override { return "Holding"; }
        bool Exists(FileEntryData& entry) override { return m_Held.count(entry.m_Path) != 0; }
        uint64_t Size(FileEntryData& entry) override { return Exists(entry) ? 42 : 0; }
        bool Open(FileEntryData& entry, FilePermission, FileAutoBehavior) override
        {
            if (!Exists(entry))
                return false;
            entry.m_Handler = this;
            entry.m_FileHandler = this;
            return true;
        }
        bool Read(FileEntryData&, uint64_t count, void*, uint64_t& bytesRead) override
        {
            bytesRead = count;
            return true;
        }

    private:
        std::set<std::string> m_Held;
    };
}

class HandlerChainTest : public FileSystemTestFixture {};

TEST_F(HandlerChainTest, LastPushedMemberAnswersFirst_OthersFallThroughToTheLocalHandler)
{
    const std::string inArchive = PathIn("held.bin");
    const std::string loose = PathIn("loose.bin");
    WriteText(inArchive, "loose copy");
    WriteText(loose, "12345");

    HoldingHandler archive({inArchive});
    HandlerChain chain;
    chain.PushHandler(GetFileSystem()->LocalFileSystem());
    chain.PushHandler(&archive);
    EXPECT_STREQ("Chain", chain.Name());

    FileEntryData held;
    held.SetPathText(inArchive.c_str());
    chain.InitializeFileEntry(held);
    EXPECT_EQ(&chain, held.m_Handler);
    EXPECT_EQ(42u, chain.Size(held));
    EXPECT_TRUE(chain.Open(held, kFilePermissionRead, kFileAutoBehaviorNone));
    EXPECT_EQ(&archive, held.m_FileHandler);  // the member serves the open file

    FileEntryData fallThrough;
    fallThrough.SetPathText(loose.c_str());
    chain.InitializeFileEntry(fallThrough);
    EXPECT_EQ(5u, chain.Size(fallThrough));
    EXPECT_FALSE(chain.IsDir(fallThrough));
    ASSERT_TRUE(chain.Open(fallThrough, kFilePermissionRead, kFileAutoBehaviorNone));
    EXPECT_EQ(GetFileSystem()->LocalFileSystem(), fallThrough.m_FileHandler);
    EXPECT_TRUE(fallThrough.m_FileHandler->Close(fallThrough));

    FileEntryData missing;
    missing.SetPathText(PathIn("missing").c_str());
    chain.InitializeFileEntry(missing);
    EXPECT_FALSE(chain.Exists(missing));
    EXPECT_EQ(0u, chain.Size(missing));
    EXPECT_FALSE(chain.Open(missing, kFilePermissionRead, kFileAutoBehaviorNone));
    uint64_t bytes = 7;
    EXPECT_FALSE(chain.Read(missing, 4, nullptr, bytes));
    EXPECT_EQ(0u, bytes);
    EXPECT_TRUE(chain.Close(missing));
}

TEST_F(HandlerChainTest, ToAbsolute_FirstChangedAnswerElseTheInput)
{
    HoldingHandler archive({});
    HandlerChain chain;
    chain.PushHandler(&archive);
    EXPECT_EQ("rel", chain.ToAbsolute("rel"));
    chain.PushHandler(GetFileSystem()->LocalFileSystem());
    const std::string previous = GetFileSystem()->SetCurrentDirectory("/cwd");
    EXPECT_EQ("/cwd/rel", chain.ToAbsolute("rel"));
    GetFileSystem()->SetCurrentDirectory(previous.c_str());
}
